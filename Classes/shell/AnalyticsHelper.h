#pragma once

#include <string>

// Stands where analytics code would be; every operation does nothing.
class AnalyticsHelper {
 public:
  static void init();
  static void logEvent(const std::string& category, const std::string& action, const std::string& label,
                       int value);
  static void logTimer(const std::string& category, int milliseconds, const std::string& name,
                       const std::string& label);
  static void logScreen(const std::string& screen);
};
