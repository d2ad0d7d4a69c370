#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

// The promotional-ad feed: fetches the list of promotions, keeps those meant for this game, stores
// their pictures and writes the selection to "CustomAdSettings.plist" for the main menu. One
// instance per process. This build fetches nothing: no promotion is ever stored, so the main menu
// shows its More Games card.
//
//   AdDownloader::getInstance()->downloadCustomAd();
class AdDownloader : public engine::Ref {
 public:
  // Made on first use.
  static AdDownloader* getInstance();
  // Releases the instance (the application's terminate hook); the next use makes a new one.
  static void destroyInstance();

  // Starts the list download.
  void downloadCustomAd();
  void onCustomAdDownload(engine::HttpClient* client, engine::HttpResponse* response);
  // The selected ads under "0", "1", ... and their picture addresses under "urls"; empty when the
  // text is not a usable list.
  engine::ValueMap generateAdDictionary(const std::string& text);
  void loadCustomAdSource(const std::string& url);
  void onCustomAdSourceDownload(engine::HttpClient* client, engine::HttpResponse* response);
  // Forgets the stored selection.
  void clearOldData();

 private:
  AdDownloader() = default;

  static AdDownloader* instance;
};
