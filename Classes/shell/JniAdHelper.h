#pragma once

#include <string>

// One static method of the host class "by/brimvale/MossberryPondPuzzle/Puzzle" per operation,
// called through the engine's JNI helper. A host that lacks the method (or no JVM at all) makes
// the call do nothing and the result take its fall-back. Screens use `NativeInterface`, which
// applies the ad settings first.
class JniAdHelper {
 public:
  // The JNI class path of the host class.
  static constexpr const char* kHostClassPath = "by/brimvale/MossberryPondPuzzle/Puzzle";

  // Ads.
  static void showFullScreenBanner();
  static void showAdMob();
  static void hideAdMob();
  static bool showChartboost(int type);  // false without a host
  static void hideChartboost();
  static bool isChartboostVisible();  // false without a host

  // Pages, phone, store, other apps.
  static void JniCallBrowser(const std::string& url);
  static void callPhone(const std::string& number);
  static bool checkCallPhonePermission();  // false without a host
  static void openMoreGameInMarket(int gameNumber);
  static void openLinkOrPackage(const std::string& packageOrLink);

  // Social plus-one button.
  static void showPlusOne();
  static void hidePlusOne();

  // Device state.
  static bool isNetworkAvailable();              // false without a host
  static std::string getImei();                  // "NoIMEI" without a host
  static int getDifferenceBetweenTimeZones();    // 2 without a host
  static std::string getStringResource(int id);  // "" without a host
};
