#include "edition/NetConnector.h"

#include "engine/base/Log.h"

namespace {
constexpr const char* kTag = "NetConnector";
}

NetConnector::NetConnector() = default;

NetConnector::~NetConnector() {
  engine::log(kTag, "NetConnector ~NetConnector");
}

// No edition server is reached: the check ends as it does without a network, with nothing newer.
void NetConnector::checkUpdate(const std::string&, const std::string&) {
  updateAvailable = false;
  updateChecked = true;
}

// No edition server is reached: the download ends at once and nothing stored changes.
void NetConnector::downLoadUpdate() {
  silentMode = true;
  downloadSucceeded = false;
  downloadFinished = true;
}

void NetConnector::downloadPhoto() {}

void NetConnector::restoreToDefault() {}

void NetConnector::removeOldFiles() {}

void NetConnector::onUpdateHttpRequestCompleted(engine::HttpClient*, engine::HttpResponse*) {}

void NetConnector::onHttpRequestCompleted(engine::HttpClient*, engine::HttpResponse*) {}

void NetConnector::onFileHttpRequestCompleted(engine::HttpClient*, engine::HttpResponse*) {}
