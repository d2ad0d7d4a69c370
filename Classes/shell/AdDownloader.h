#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

// The promotional-ad feed: fetches the list of promotions from the content server, keeps those meant
// for this platform, this game, the present time and the device language (English as the fall-back),
// stores their pictures in the writable directory and writes the selection to
// "CustomAdSettings.plist" for the main menu. One instance per process, the target of every request
// it sends. The content server's address is the setting "content_server" (scheme and host, for
// example "http://127.0.0.1:8080"); while it is empty no request is sent.
//
//   AdDownloader::getInstance()->downloadCustomAd();   // each start, from the logo screen
//
// Every failure is silent (only a list cut short says so in the log): the main menu then shows its
// More Games card. A reply that cannot be read as a list keeps the selection stored before it;
// pictures are fetched only from http and https addresses, a few at a time, and saved only under
// plain picture names and only when they decode.
class AdDownloader : public engine::Ref {
 public:
  static constexpr const char* kSelectionFile = "CustomAdSettings.plist";
  static constexpr const char* kShowLoadedKey = "ShowLoadedCustomAd";
  static constexpr const char* kServerKey = "content_server";
  static constexpr const char* kListPath = "/content/ads/AdsList_test.json";
  // Larger replies are not promotions meant for a phone: a list is a few kilobytes, a picture a few
  // hundred. A download stops as soon as it passes its limit.
  static constexpr std::size_t kMaxListBytes = 1u << 20;
  static constexpr std::size_t kMaxPictureBytes = 8u << 20;
  // A list runs a handful of promotions; past this many selected ads the rest are left out (with a
  // log line), which bounds what one start stores.
  static constexpr std::size_t kMaxSelectedAds = 16;
  // Pictures downloading at the same time; the others wait their turn.
  static constexpr std::size_t kMaxPicturesAtOnce = 4;

  // Made on first use, which also gives the shared HTTP client a connect time-out of 90 s.
  static AdDownloader* getInstance();
  // Releases the instance (the application's terminate hook) and with it the shared HTTP client;
  // the next use makes a new one.
  static void destroyInstance();

  // Starts the list download when the network is there and a content server is configured.
  void downloadCustomAd();
  void onCustomAdDownload(engine::HttpClient* client, engine::HttpResponse* response);
  // The selected ads (the first kMaxSelectedAds) under "0", "1", ... and their picture addresses
  // under "urls"; empty when the text is not a usable list.
  engine::ValueMap generateAdDictionary(const std::string& text);
  // Downloads one picture, saved under the text after the address's last "/": at once, or when one
  // of the kMaxPicturesAtOnce downloads running ends.
  void loadCustomAdSource(const std::string& url);
  void onCustomAdSourceDownload(engine::HttpClient* client, engine::HttpResponse* response);
  // Forgets the stored selection (the pictures stay).
  void clearOldData();

  // --- Pieces of the reply handling, public for tests ----------------------------------------
  // The served text made ready for the JSON parser: its first three bytes (room for a byte-order
  // mark) dropped, line feeds, carriage returns and tabs removed where they occur inside the list,
  // and the text cut at its first NUL byte.
  static std::string preprocessList(std::string body);
  // The text after the last "/" of a picture address.
  static std::string pictureName(std::string_view url);
  // A name the feed may write a picture under: letters, digits, ".", "-", "_", not starting with a
  // dot, ending in ".png", ".jpg" or ".jpeg", no longer than a file name can be, and no file the
  // stored edition keeps.
  static bool isPlainPictureName(std::string_view name);
  // The device language and platform as the ad list spells them.
  static std::string deviceLanguageCode();
  static std::string platformCode();

 protected:
  ~AdDownloader() override;

 private:
  AdDownloader();

  enum class Reading { Unusable, Read };
  // Parses and filters the list into `selection`; Unusable when the text is not a list at all.
  Reading readList(const std::string& text, engine::ValueMap& selection);
  static void setShowLoaded(bool show);
  // Sends waiting pictures while fewer than kMaxPicturesAtOnce are downloading.
  void sendWaitingPictures();

  static AdDownloader* instance;
  std::deque<std::string> waitingPictures_;
  // Picture requests sent and neither completed nor dropped by an ended client.
  std::size_t picturesInFlight_ = 0;
};
