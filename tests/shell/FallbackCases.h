/*
 * Holds a table of named checks that call the native wrappers and expect the answer each gives
 * without a host. A parameterized suite can run the entries one by one and name each test after
 * its case.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "shell/CaseName.h"
#include "shell/JniAdHelper.h"
#include "shell/NativeInterface.h"

namespace shelltest {

// What each operation gives when the host cannot answer: no JVM, or a host class without the method.
struct FallbackCase {
  const char* name;
  // Runs the calls only when invoked, so building the table touches no wrapper and the suite can
  // set up its state first.
  std::function<void()> check;
};

inline std::vector<FallbackCase> fallbackCases() {
  return {
      {"Network", [] { EXPECT_FALSE(NativeInterface::isNetworkAvailable()); }},
      {"Identifier", [] { EXPECT_EQ(NativeInterface::getImei(), "NoIMEI"); }},
      {"TimeZones", [] { EXPECT_EQ(NativeInterface::getDifferenceBetweenTimeZones(), 2); }},
      {"Chartboost", [] { EXPECT_FALSE(NativeInterface::ShowChartboost(static_cast<ChartboostAdType>(0))); }},
      {"ChartboostVisible", [] { EXPECT_FALSE(JniAdHelper::isChartboostVisible()); }},
      {"PhonePermission", [] { EXPECT_FALSE(JniAdHelper::checkCallPhonePermission()); }},
      {"HostText", [] { EXPECT_EQ(JniAdHelper::getStringResource(1335), ""); }},
      {"Calls",
       [] {
         // These calls give nothing to compare: the case passes when each one returns without a
         // crash or an exception.
         NativeInterface::ShowAdvertisement();
         NativeInterface::HideAdvertisement();
         NativeInterface::HideChartboost();
         NativeInterface::callBrowser("https://example.org/");
         NativeInterface::callPhone("123");
         NativeInterface::openMoreGameInMarket(6);
         NativeInterface::openGameByPackage("by.brimvale.MossberryPuzzle");
         NativeInterface::showPlusOne();
         NativeInterface::hidePlusOne();
         JniAdHelper::showFullScreenBanner();
       }},
  };
}

}  // namespace shelltest
