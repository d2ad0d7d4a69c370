#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

// Keeps a stored personalised edition current: asks the edition server whether the content has
// changed since the stored date, downloads the edition as one reply, rewrites the content file
// "BrandVersionInfo.plist" from it and then downloads the photos one at a time. It reports only
// through flags that its users poll every 0.5 s.
//
// The server's root URL is the setting "edition_server" (its path ends in "Rest/"); while it is not
// set no request is sent: a check finds nothing newer and a download ends without success.
//
//   auto* connector = new NetConnector();   // the creator owns it
//   connector->silentMode = true;
//   connector->checkUpdate(updateDate, brandKey);
//   ... poll connector->updateChecked, then connector->updateAvailable ...
//   connector->release();                   // a request in flight keeps it alive until it ends
class NetConnector : public engine::Ref {
 public:
  static constexpr const char* kServerRootKey = "edition_server";
  // The content date of the last update whose download failed ("" after a whole download).
  static constexpr const char* kFailedUpdateTimeKey = "FailedUpdateTime";
  static constexpr int kConnectTimeoutSeconds = 90;
  // A photo reply larger than this is refused before it is decoded.
  static constexpr std::size_t kMaxPhotoBytes = 8u << 20;

  NetConnector();
  ~NetConnector() override;

  // --- Operations -------------------------------------------------------------------------
  // Starts the update check for the stored content date and edition key.
  void checkUpdate(const std::string& updateDate, const std::string& brandKey);
  // Starts the edition download for the stored edition; the photo chain follows.
  void downLoadUpdate();
  // Requests the next photo of `info`.
  void downloadPhoto();
  // Removes the stored edition: its photos and content file, and the photo rotation settings.
  void restoreToDefault();
  // The same, leaving "UpdateBrandContent" alone.
  void removeOldFiles();

  // --- Request completions ----------------------------------------------------------------
  void onUpdateHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);
  void onHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);
  void onFileHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);

  // --- State its users read ---------------------------------------------------------------
  int photoCount = 0;     // photo records in the last edition reply
  int photoIndex = 0;     // number (from 1) of the photo requested last
  int failedPhotos = 0;   // photos of this download not downloaded or not saved
  engine::ValueMap info;  // the content just written: the source of the photo records
  bool infoRetained = false;
  bool photoFailureReported = false;  // the download ended because its last photo failed
  std::string serverRoot;
  bool silentMode = false;
  // The download (reply, content file and every photo) has ended, well or not.
  bool downloadFinished = false;
  // Meaningful once downloadFinished is set: the content file was written and every photo saved.
  bool downloadSucceeded = false;
  // The update check has ended (answered, failed, or no network).
  bool updateChecked = false;
  // Meaningful once updateChecked is set: the server holds newer content.
  bool updateAvailable = false;

 private:
  void post(const char* path, const std::string& body, const std::string& tag,
            void (NetConnector::*completion)(engine::HttpClient*, engine::HttpResponse*));
  bool canReachServer() const;
  void finishDownload(bool succeeded);
  // Saves a photo reply; false when it is not a picture or cannot be written.
  bool savePhoto(const std::string& name, const engine::HttpResponse& response);
  void afterPhoto();
  void removeEditionFiles();

  // The content date of a successful check, stored as "UpdateTime" only once a download has
  // brought that content in whole.
  std::string checkedDate;
  std::string editionDate;  // the "UpdateDate" of the edition being downloaded
  bool downloadRunning = false;
};
