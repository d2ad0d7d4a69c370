#pragma once

#include <string>

#include "shell/ChartboostAdType.h"

// What screens ask of the host (ads, browser, phone, store pages, other apps, network state, the
// device identifier, the time-zone difference) and the numbered texts of the device language.
// It applies the ad settings and hands the rest to `JniAdHelper`; without a host every call does
// nothing and results take their fall-backs (false, "NoIMEI", 2, "").
//
//   NativeInterface::ShowAdvertisement();        // banner, unless "showAdvertisement" is off
//   if (NativeInterface::isNetworkAvailable()) { ... }
class NativeInterface {
 public:
  NativeInterface() = default;
  virtual ~NativeInterface() = default;

  // Ads. A full-screen ad is shown at most once a minute; none while "showAdvertisement" is off.
  static void ShowFullScreenBanner();
  static void ShowAdvertisement();
  static void HideAdvertisement();
  static bool ShowChartboost(ChartboostAdType type);
  static void HideChartboost();
  static int ShowAdvertisementInt();  // always -1
  static void ShowAllert();           // does nothing

  // Pages, phone, store, other apps.
  static void callBrowser(const std::string& url);
  static void callPhone(const std::string& number);
  static void openMoreGameInMarket(int gameNumber);
  static void openGameByPackage(const std::string& packageOrLink);

  // Social plus-one button.
  static void showPlusOne();
  static void hidePlusOne();

  // Device state.
  static bool isNetworkAvailable();
  static std::string getImei();
  static int getDifferenceBetweenTimeZones();

  // The text of `id` in the language file of the device language ("" when the file or id is missing).
  static std::string getStringResource(int id);
};
