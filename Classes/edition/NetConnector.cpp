/*
 * Drives an edition update as a chain of HTTP completions, each step starting the next.
 * checkUpdate compares dates, while downLoadUpdate fetches the edition, writes the content file
 * and hands over to downloadPhoto. That sends one request, whose completion goes through
 * afterPhoto to the next number. A started download ends in finishDownload, which sets the flags
 * and settles the stored dates. The counters and info serve one download at a time, which
 * downloadRunning guards.
 */
#include "edition/NetConnector.h"

#include <cstdint>
#include <span>

#include "edition/EditionProtocol.h"
#include "edition/EditionStore.h"
#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/Settings.h"
#include "shell/NativeInterface.h"

namespace {

constexpr const char* kTag = "NetConnector";
// UpdateBrandVersionDialog writes this setting and the next one by literal name, so a changed
// spelling here must be changed there too.
constexpr const char* kUpdateTimeKey = "UpdateTime";
constexpr const char* kUpdateBrandContentKey = "UpdateBrandContent";
constexpr const char* kImeiKey = "device_imei";
constexpr const char* kNoNetworkMessage = "Please, check internet connection.";

engine::Settings& settings() {
  return *engine::Settings::getInstance();
}

// A view of the reply's bytes, not a copy: use it only while the response is alive.
std::span<const char> body(const engine::HttpResponse& response) {
  return {response.getResponseData().data(), response.getResponseData().size()};
}

int zoneShift() {
  return NativeInterface::getDifferenceBetweenTimeZones();
}

void showUnableToSave(const std::string& name) {
  engine::MessageBox::show("Unable to save " + name, "");
}

}  // namespace

// serverRoot is read once here, so a later change of the setting does not reach this connector.
// The timeout is set on the shared client, not on this connector's requests alone.
NetConnector::NetConnector() : serverRoot(settings().getStringForKey(kServerRootKey, "")) {
  engine::HttpClient::getInstance()->setTimeoutForConnect(kConnectTimeoutSeconds);
}

// The shared HTTP client stays: other users (the promotion feed) may have requests of their own
// under way, and ending the client would drop them.
NetConnector::~NetConnector() {
  engine::log(kTag, "NetConnector ~NetConnector");
  if (infoRetained) info.clear();
}

// Looks at the configuration only and sends nothing; callers ask isNetworkAvailable separately.
bool NetConnector::canReachServer() const {
  if (serverRoot.empty()) {
    engine::log(kTag, "no edition server configured (setting \"edition_server\"): nothing is asked");
    return false;
  }
  return true;
}

void NetConnector::post(const char* path, const std::string& requestBody, const std::string& tag,
                        void (NetConnector::*completion)(engine::HttpClient*, engine::HttpResponse*)) {
  auto* request = new engine::HttpRequest();
  request->setUrl(serverRoot + path);
  request->setRequestType(engine::HttpRequest::Type::Post);
  request->setHeaders({EditionProtocol::kContentType});
  request->setRequestData(requestBody.data(), requestBody.size());
  request->setTag(tag);
  request->setResponseCallback(this, completion);
  engine::HttpClient::getInstance()->send(request);
  // Gives up the reference held since new, so the request must not be used here after this.
  request->release();
}

// --- Update check ---------------------------------------------------------------------------------

void NetConnector::checkUpdate(const std::string& updateDate, const std::string& brandKey) {
  if (!canReachServer() || !NativeInterface::isNetworkAvailable()) {
    // No request goes out, so no completion would ever set updateChecked; the check has to end
    // here or a poller would wait forever.
    updateAvailable = false;
    updateChecked = true;
    return;
  }
  post(EditionProtocol::kCheckPath, EditionProtocol::updateCheckBody(updateDate, brandKey), "POST Request",
       &NetConnector::onUpdateHttpRequestCompleted);
}

void NetConnector::onUpdateHttpRequestCompleted(engine::HttpClient*, engine::HttpResponse* response) {
  updateAvailable = false;
  // A failed check leaves the settings as they were, including an "UpdateBrandContent" set by an
  // earlier check.
  if (!response || !response->isSucceed()) {
    updateChecked = true;
    return;
  }
  const std::string serverDate = EditionProtocol::checkedDate(body(*response));
  if (EditionProtocol::isNewerDate(serverDate, settings().getStringForKey(kUpdateTimeKey, ""))) {
    // Stored only once the download has brought the content in, so a failed update is offered again.
    checkedDate = serverDate;
    settings().setBoolForKey(kUpdateBrandContentKey, true);
    updateAvailable = true;
  } else {
    settings().setBoolForKey(kUpdateBrandContentKey, false);
  }
  settings().flush();
  // Raised last, so a poller that sees it finds updateAvailable already decided.
  updateChecked = true;
}

// --- Edition download -----------------------------------------------------------------------------

void NetConnector::downLoadUpdate() {
  // A second start would reset the flags and counters under the running photo chain.
  if (downloadRunning) {
    engine::log(kTag, "downLoadUpdate: a download is already running");
    return;
  }
  silentMode = true;
  // Reset before the first possible exit, so a poller cannot take the end of the previous download
  // for this one. The success set below is provisional until finishDownload overwrites it.
  downloadFinished = false;
  downloadSucceeded = true;
  downloadRunning = true;
  if (!canReachServer()) {
    finishDownload(false);
    return;
  }
  if (!NativeInterface::isNetworkAvailable()) {
    engine::MessageBox::show(kNoNetworkMessage, "");
    finishDownload(false);
    return;
  }
  const std::string brandKey = EditionStore::text(EditionStore::readContent(), EditionStore::kBrandKeyKey);
  post(EditionProtocol::kEditionPath,
       EditionProtocol::editionBody(settings().getStringForKey(kImeiKey, ""), brandKey), "POST Request",
       &NetConnector::onHttpRequestCompleted);
}

void NetConnector::onHttpRequestCompleted(engine::HttpClient*, engine::HttpResponse* response) {
  if (!response || !response->isSucceed()) {
    finishDownload(false);
    return;
  }
  // Parsed in full before anything is written, so an unusable reply leaves the stored content file
  // untouched.
  std::optional<EditionProtocol::Edition> edition = EditionProtocol::parseEdition(body(*response), zoneShift);
  if (!edition) {
    engine::log(kTag, "the edition reply carries no usable edition; the stored one stays");
    finishDownload(false);
    return;
  }
  if (!engine::FileUtils::getInstance()->writeValueMapToFile(
          edition->content, EditionStore::writablePath(EditionStore::kContentFile))) {
    // The old content file stays; its photos must not be replaced by the new edition's.
    finishDownload(false);
    return;
  }
  editionDate = edition->updateDate;
  photoCount = edition->photoCount;
  // Without photos no photo completion will come to end the download, so it ends here.
  if (photoCount == 0) {
    finishDownload(true);
    return;
  }
  // Moved only after the file has been written from it. downloadPhoto then looks up its records in
  // info by number.
  info = std::move(edition->content);
  infoRetained = true;
  photoIndex = 0;
  failedPhotos = 0;
  downloadPhoto();
}

void NetConnector::finishDownload(bool succeeded) {
  downloadRunning = false;
  downloadSucceeded = succeeded;
  downloadFinished = true;
  // A connector that made no check, such as one the dialog creates, has an empty checkedDate. The
  // date stored by an earlier failure then stays in place for Restore.
  if (!succeeded) {
    // Remembered for Restore, which declines this update until the server's date moves on.
    if (!checkedDate.empty()) settings().setStringForKey(kFailedUpdateTimeKey, checkedDate);
    settings().flush();
    return;
  }
  settings().setStringForKey(kFailedUpdateTimeKey, "");
  // The edition's own date wins over the checked one; with both empty, "UpdateTime" keeps its old
  // value.
  const std::string& date = !editionDate.empty() ? editionDate : checkedDate;
  if (!date.empty()) settings().setStringForKey(kUpdateTimeKey, date);
  settings().flush();
}

// --- Photo chain ----------------------------------------------------------------------------------

void NetConnector::downloadPhoto() {
  if (!infoRetained) return;
  // Advances to the next number that can be requested, counting each skipped one as failed. With
  // photoCount 3 and no Photo_2, the first call requests 1; the next skips 2, raises failedPhotos
  // to 1 and requests 3. The return after post matters: the loop must not go on until that reply
  // has arrived.
  while (photoIndex < photoCount) {
    ++photoIndex;
    const engine::ValueMap* record = EditionStore::photoRecord(info, photoIndex);
    const std::string name = record ? EditionStore::text(*record, "Name") : std::string();
    if (EditionStore::isPhotoFileName(name)) {
      const std::string body = EditionProtocol::photoBody(
          EditionStore::text(info, EditionStore::kBrandKeyKey), settings().getStringForKey(kImeiKey, ""),
          name, EditionStore::text(*record, "Type"));
      post(EditionProtocol::kPhotoPath, body, name, &NetConnector::onFileHttpRequestCompleted);
      return;
    }
    // Never requested: a name that is not a plain photo file name is never written.
    if (record) showUnableToSave(name);
    ++failedPhotos;
    if (photoIndex == photoCount) photoFailureReported = true;
  }
  // Reached when no remaining number could be requested, so no completion will end the download.
  // The downloadRunning test keeps a call made after the end from finishing it again.
  if (downloadRunning) finishDownload(failedPhotos == 0);
}

void NetConnector::onFileHttpRequestCompleted(engine::HttpClient*, engine::HttpResponse* response) {
  // The request's tag carries the file name from downloadPhoto to here. Without a response or
  // request the name is empty, which isPhotoFileName refuses.
  const std::string name = response && response->getHttpRequest() ? response->getHttpRequest()->getTag() : "";
  if (!response || !response->isSucceed()) {
    ++failedPhotos;
    if (photoIndex == photoCount) photoFailureReported = true;
  } else if (!EditionStore::isPhotoFileName(name)) {
    showUnableToSave(name);
    ++failedPhotos;
  } else if (!savePhoto(name, *response)) {
    ++failedPhotos;
  }
  afterPhoto();
}

// A failed photo does not stop the chain; the others are still fetched and the outcome is decided
// after the last. With 3 photos and the second one failed, the third is saved and the download
// then ends without success.
void NetConnector::afterPhoto() {
  if (photoIndex < photoCount) {
    downloadPhoto();
    return;
  }
  finishDownload(failedPhotos == 0);
}

bool NetConnector::savePhoto(const std::string& name, const engine::HttpResponse& response) {
  const std::vector<char>& data = response.getResponseData();
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
  // The size is tested first, so an oversized reply is not decoded. kMaxPhotoBytes is 8 << 20 =
  // 8388608, and a reply of exactly that size passes. Decoding serves only as a test: what gets
  // written is the received bytes.
  if (data.size() > kMaxPhotoBytes || !engine::Image::decode({bytes, data.size()}, name)) {
    engine::logf(kTag, "photo %s is not a picture of at most %zu bytes; the stored file stays", name.c_str(),
                 kMaxPhotoBytes);
    return false;
  }
  if (!engine::FileUtils::getInstance()->writeDataToFile(std::span<const char>(data),
                                                         EditionStore::writablePath(name))) {
    showUnableToSave(name);
    return false;
  }
  return true;
}

// --- Removing the edition -------------------------------------------------------------------------

void NetConnector::removeEditionFiles() {
  if (!EditionStore::contentExists()) return;
  auto* files = engine::FileUtils::getInstance();
  for (const std::string& name : EditionStore::photoFileNames(EditionStore::readContent())) {
    const std::string path = EditionStore::writablePath(name);
    // A name listed twice is already gone the second time, and a photo that was not saved has no
    // file.
    if (files->isFileExist(path)) files->removeFile(path);
  }
  // Removed last, because it is the only list of the photos: if the work stops earlier, a later
  // call can still find the rest.
  files->removeFile(EditionStore::writablePath(EditionStore::kContentFile));
}

void NetConnector::restoreToDefault() {
  removeEditionFiles();
  settings().setStringForKey("PhotoKey", "");
  settings().setStringForKey("ExpireDate", "");
  settings().setBoolForKey(kUpdateBrandContentKey, false);
  settings().flush();
}

// An "UpdateBrandContent" set by an update check survives this call, unlike in restoreToDefault.
// Neither of the two touches "UpdateTime".
void NetConnector::removeOldFiles() {
  removeEditionFiles();
  settings().setStringForKey("PhotoKey", "");
  settings().setStringForKey("ExpireDate", "");
  settings().flush();
}
