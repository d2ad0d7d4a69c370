#include "shell/AdDownloader.h"

#include <utility>

#include "engine/base/Log.h"

namespace {
constexpr const char* kTag = "AdDownloader";
}

AdDownloader* AdDownloader::instance = nullptr;

AdDownloader* AdDownloader::getInstance() {
  if (!instance) instance = new AdDownloader();
  return instance;
}

void AdDownloader::destroyInstance() {
  if (instance) std::exchange(instance, nullptr)->release();
}

void AdDownloader::downloadCustomAd() {
  engine::log(kTag, "downloadCustomAd: no promotion feed in this build");
}

void AdDownloader::onCustomAdDownload(engine::HttpClient*, engine::HttpResponse*) {}

engine::ValueMap AdDownloader::generateAdDictionary(const std::string&) {
  return {};
}

void AdDownloader::loadCustomAdSource(const std::string&) {}

void AdDownloader::onCustomAdSourceDownload(engine::HttpClient*, engine::HttpResponse*) {}

void AdDownloader::clearOldData() {}
