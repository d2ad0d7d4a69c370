#include "shell/NativeInterface.h"

#include <cstdint>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"
#include "shell/JniAdHelper.h"

namespace {

constexpr const char* kShowAdvertisementKey = "showAdvertisement";
constexpr const char* kLastFullScreenAdKey = "appStartTime_fullSceen";
// A full-screen ad is asked for only when more than this many seconds passed since the last one.
constexpr std::int64_t kFullScreenAdPause = 60;

bool advertisementAllowed() {
  return engine::Settings::getInstance()->getBoolForKey(kShowAdvertisementKey, true);
}

// The language file of the device language; English for every language without a file of its own.
const char* languageFile() {
  engine::Application* application = engine::Application::getInstance();
  engine::LanguageType language =
      application ? application->getCurrentLanguage() : engine::LanguageType::English;
  switch (language) {
    case engine::LanguageType::French:
      return "lang/lang_fr.plist";
    case engine::LanguageType::German:
      return "lang/lang_de.plist";
    case engine::LanguageType::Spanish:
      return "lang/lang_es.plist";
    case engine::LanguageType::Russian:
      return "lang/lang_ru.plist";
    default:
      return "lang/lang_en.plist";
  }
}

}  // namespace

void NativeInterface::ShowFullScreenBanner() {
  if (!advertisementAllowed()) return;
  auto* settings = engine::Settings::getInstance();
  std::int64_t now = engine::Clock::unixSeconds();
  // 64 bits: a time kept in an int would wrap in 2038 and the pause would always be over.
  std::int64_t last = settings->getInteger64ForKey(kLastFullScreenAdKey, 0);
  // The first request after installation only starts the clock; a stored time in the future waits.
  bool firstRequest = last == 0;
  bool pauseOver = now - last > kFullScreenAdPause;
  if (!firstRequest && !pauseOver) return;
  settings->setInteger64ForKey(kLastFullScreenAdKey, now);
  settings->flush();
  if (!firstRequest) JniAdHelper::showFullScreenBanner();
}

void NativeInterface::ShowAdvertisement() {
  if (advertisementAllowed()) JniAdHelper::showAdMob();
}

void NativeInterface::HideAdvertisement() {
  JniAdHelper::hideAdMob();
}

bool NativeInterface::ShowChartboost(ChartboostAdType type) {
  if (!advertisementAllowed()) return false;
  return JniAdHelper::showChartboost(static_cast<int>(type));
}

void NativeInterface::HideChartboost() {
  JniAdHelper::hideChartboost();
}

int NativeInterface::ShowAdvertisementInt() {
  return -1;
}

void NativeInterface::ShowAllert() {}

void NativeInterface::callBrowser(const std::string& url) {
  JniAdHelper::JniCallBrowser(url);
}

void NativeInterface::callPhone(const std::string& number) {
  JniAdHelper::callPhone(number);
}

void NativeInterface::openMoreGameInMarket(int gameNumber) {
  JniAdHelper::openMoreGameInMarket(gameNumber);
}

void NativeInterface::openGameByPackage(const std::string& packageOrLink) {
  engine::log("NativeInterface", "NativeInterface::openGameByPackage");
  JniAdHelper::openLinkOrPackage(packageOrLink);
}

void NativeInterface::showPlusOne() {
  JniAdHelper::showPlusOne();
}

void NativeInterface::hidePlusOne() {
  JniAdHelper::hidePlusOne();
}

bool NativeInterface::isNetworkAvailable() {
  return JniAdHelper::isNetworkAvailable();
}

std::string NativeInterface::getImei() {
  return JniAdHelper::getImei();
}

int NativeInterface::getDifferenceBetweenTimeZones() {
  return JniAdHelper::getDifferenceBetweenTimeZones();
}

std::string NativeInterface::getStringResource(int id) {
  engine::ValueMap texts = engine::FileUtils::getInstance()->getValueMapFromFile(languageFile());
  const engine::Value* text = texts.find(std::to_string(id));
  return text ? text->asString() : std::string();
}
