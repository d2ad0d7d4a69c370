#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

// Keeps a stored personalised edition current: asks the edition server whether the content has
// changed, downloads it and its photos. It reports only through flags that its users poll every
// 0.5 s. This build talks to no edition server: every check ends at once with "nothing newer" and
// a download ends at once without success, so the screens that poll it never wait.
//
//   auto* connector = new NetConnector();   // the creator owns it
//   connector->silentMode = true;
//   connector->checkUpdate(updateDate, brandKey);
//   ... poll connector->updateChecked, then connector->updateAvailable ...
//   connector->release();
class NetConnector : public engine::Ref {
 public:
  NetConnector();
  ~NetConnector() override;

  // --- Operations -------------------------------------------------------------------------
  // Starts the update check for the stored content date and edition key.
  void checkUpdate(const std::string& updateDate, const std::string& brandKey);
  // Starts the edition download for the stored edition.
  void downLoadUpdate();
  // Requests the next photo of the edition.
  void downloadPhoto();
  // Removes the stored edition.
  void restoreToDefault();
  // Removes the edition's files.
  void removeOldFiles();

  // --- Request completions ----------------------------------------------------------------
  void onUpdateHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);
  void onHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);
  void onFileHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);

  // --- State its users read ---------------------------------------------------------------
  int photoCount = 0;
  int photoIndex = 0;
  int failedPhotos = 0;
  engine::ValueMap info;
  bool infoRetained = false;
  bool photoFailureReported = false;
  std::string serverRoot;
  bool silentMode = false;
  // The download (reply, content file and every photo) has ended, well or not.
  bool downloadFinished = false;
  // Meaningful once downloadFinished is set.
  bool downloadSucceeded = false;
  // The update check has ended (answered, failed, or no network).
  bool updateChecked = false;
  // Meaningful once updateChecked is set: the server holds newer content.
  bool updateAvailable = false;
};
