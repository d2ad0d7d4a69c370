#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The engine's log: tagged lines, written to standard error and kept in memory so tests and the
// `log FILE` script line can read them back.
//
//   engine::log("JniAdHelper", "showAdMob");
//   engine::logf("LoadScreen", "jobs done: %d", count);
struct LogLine {
  std::string tag;
  std::string text;
};

void log(std::string_view tag, std::string_view text);
void logf(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

class LogCapture {
 public:
  static std::vector<LogLine> lines();
  static void clear();
  // Whether any kept line holds `fragment` in its text (and has `tag`, when one is given).
  static bool contains(std::string_view fragment, std::string_view tag = {});
  static std::size_t count(std::string_view fragment, std::string_view tag = {});
  // Stops (or restarts) the copy to standard error; lines are kept either way.
  static void setEcho(bool echo);
};

}  // namespace engine
