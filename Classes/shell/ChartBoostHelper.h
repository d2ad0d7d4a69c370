#pragma once

// Stands where interstitial-ad network code would be; every operation does nothing.
class ChartBoostHelper {
 public:
  static void init();
  static void showAds();
  static void showGameOverAds();
  static void showDefaultAds();
  static void showMoreGamesAds();
};
