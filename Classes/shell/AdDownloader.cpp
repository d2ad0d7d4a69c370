#include "shell/AdDownloader.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/platform/Settings.h"
#include "shell/NativeInterface.h"

namespace {

constexpr const char* kTag = "AdDownloader";
constexpr int kConnectTimeoutSeconds = 90;
constexpr const char* kJsonHeader = "Content-Type: application/json; charset=utf-8";
constexpr const char* kListTag = "POST Request";
// The stored edition's content file, whose photos share the writable directory with ad pictures.
constexpr const char* kEditionFile = "BrandVersionInfo.plist";

engine::Settings& settings() {
  return *engine::Settings::getInstance();
}

std::string writablePath() {
  return engine::FileUtils::getInstance()->getWritablePath();
}

engine::HttpRequest* newGetRequest(const std::string& url, const std::string& tag, std::size_t maxBytes) {
  auto* request = new engine::HttpRequest();
  request->setUrl(url);
  request->setRequestType(engine::HttpRequest::Type::Get);
  request->setHeaders({kJsonHeader});
  request->setTag(tag);
  request->setMaxResponseSize(maxBytes);
  return request;
}

bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The names of the stored edition's photos: an ad picture must never replace one of them.
bool isEditionPhotoName(std::string_view name) {
  // The content file is read afresh on each call, so photos stored in the meantime count too. A
  // missing file or a missing "Photos" map means that no name is taken.
  auto* files = engine::FileUtils::getInstance();
  const std::string contentFile = files->getWritablePath() + kEditionFile;
  if (!files->isFileExist(contentFile)) return false;
  const engine::ValueMap content = files->getValueMapFromFile(contentFile);
  const engine::Value* photos = content.find("Photos");
  if (!photos) return false;
  for (const auto& [key, photo] : photos->asValueMap()) {
    const engine::Value* photoName = photo.asValueMap().find("Name");
    if (photoName && photoName->asString() == name) return true;
  }
  return false;
}

// "from" and "to" hold Unix seconds in decimal; anything else is no time at all.
std::optional<std::int64_t> parseSeconds(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be consumed: "120" gives 120, while "120s", " 120", an empty text or a
  // number too large for 64 bits gives nullopt.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// One ad of the list, read member by member in the order the object holds them; nullopt as soon as
// a member rules it out for this device, game or time.
class AdFilter {
 public:
  // Language, platform, game name and time are taken once per filter, so all ads of one list are
  // judged against the same moment.
  AdFilter() : language_(AdDownloader::deviceLanguageCode()), platform_(AdDownloader::platformCode()) {
    gameName_ = settings().getStringForKey("gameName", "");
    now_ = engine::Clock::unixSeconds();
  }

  const std::string& language() const { return language_; }

  // The entry is filled as the members pass, and dropped whole when one of them fails. The caller
  // must pass a JSON object, since GetObject requires one.
  std::optional<engine::ValueMap> read(const rapidjson::Value& ad) const {
    engine::ValueMap entry;
    for (const auto& member : ad.GetObject()) {
      if (!readMember(member.name.GetString(), member.value, entry)) return std::nullopt;
    }
    // Without a picture there is nothing the main menu could show.
    if (!entry.find("urlPath")) return std::nullopt;
    return entry;
  }

 private:
  // False when the member rules the ad out. Members of other names are ignored; a known member of
  // the wrong type makes the ad unreadable, except "lang", which then simply matches no language.
  bool readMember(std::string_view name, const rapidjson::Value& value, engine::ValueMap& entry) const {
    if (name == "lang") {
      // A "lang" that is not an array leaves the key unset, and speaks then answers false for the
      // ad in every language.
      if (value.IsArray()) entry.set("lang", languages(value));
      return true;
    }
    if (name != "OS" && name != "gameName" && name != "imgUrl" && name != "actionUrl" && name != "from" &&
        name != "to") {
      return true;
    }
    if (!value.IsString()) return false;
    // The length comes from the JSON value, so a string with an embedded NUL is not cut short
    // before it is compared.
    const std::string text(value.GetString(), value.GetStringLength());
    // An empty "OS" fits every device. A device whose code is "win" takes the ads meant for
    // "android", so an ad marked "win" itself matches nowhere.
    if (name == "OS") return text.empty() || text == (platform_ == "win" ? "android" : platform_);
    if (name == "gameName") return text.empty() || text == gameName_;
    if (name == "imgUrl") return readPicture(text, entry);
    if (name == "actionUrl") {
      if (!text.empty()) entry.set("actionUrl", text);
      return true;
    }
    return readTime(name, text, entry);
  }

  // An ad whose picture could not be fetched or stored is dropped.
  static bool readPicture(const std::string& url, engine::ValueMap& entry) {
    if (url.empty()) return true;
    if (!engine::HttpRequest::isWebUrl(url)) return false;
    const std::string file = AdDownloader::pictureName(url);
    if (!AdDownloader::isPlainPictureName(file)) return false;
    entry.set("urlPath", url);
    entry.set("pngPath", writablePath() + file);
    return true;
  }

  bool readTime(std::string_view name, const std::string& text, engine::ValueMap& entry) const {
    if (text.empty()) {
      // -1 marks a limit that is not set, so that side of the period stays open.
      entry.set(std::string(name), -1);
      return true;
    }
    const std::optional<std::int64_t> seconds = parseSeconds(text);
    if (!seconds) return false;
    // Both ends are inclusive. At time 1000 a "from" of 1000 and a "to" of 1000 pass, while a
    // "from" of 1001 or a "to" of 999 rules the ad out.
    const bool open = name == "from" ? *seconds <= now_ : *seconds >= now_;
    if (open) entry.set(std::string(name), static_cast<long long>(*seconds));
    return open;
  }

  static engine::ValueVector languages(const rapidjson::Value& list) {
    engine::ValueVector codes;
    for (const auto& code : list.GetArray()) {
      // Codes that are empty or not strings are skipped without ruling out the ad; the remaining
      // ones still count.
      if (code.IsString() && code.GetStringLength() > 0) {
        codes.emplace_back(std::string(code.GetString(), code.GetStringLength()));
      }
    }
    return codes;
  }

  std::string language_;
  std::string platform_;
  std::string gameName_;
  std::int64_t now_ = 0;
};

// The place of one picture download among the kMaxPicturesAtOnce: given back when its completion
// runs, or when the request goes without one (the shared client was ended), so the feed never waits
// for a completion that will not come.
class PictureSlot {
 public:
  explicit PictureSlot(std::size_t& inFlight) : inFlight_(&inFlight) { ++*inFlight_; }
  ~PictureSlot() { giveBack(); }
  PictureSlot(const PictureSlot&) = delete;
  PictureSlot& operator=(const PictureSlot&) = delete;

  void giveBack() {
    if (inFlight_) --*std::exchange(inFlight_, nullptr);
  }

 private:
  std::size_t* inFlight_;
};

bool speaks(const engine::ValueMap& ad, const std::string& language) {
  const engine::Value* codes = ad.find("lang");
  if (!codes) return false;
  const engine::ValueVector& list = codes->asValueVector();
  return std::any_of(list.begin(), list.end(),
                     [&](const engine::Value& code) { return code.asString() == language; });
}

}  // namespace

AdDownloader* AdDownloader::instance = nullptr;

AdDownloader::AdDownloader() {
  engine::HttpClient::getInstance()->setTimeoutForConnect(kConnectTimeoutSeconds);
}

AdDownloader::~AdDownloader() {
  // The shared HTTP client goes down together with this object, so other users of the client
  // depend on its lifetime as well.
  engine::HttpClient::destroyInstance();
}

AdDownloader* AdDownloader::getInstance() {
  if (!instance) instance = new AdDownloader();
  return instance;
}

void AdDownloader::destroyInstance() {
  // The pointer is cleared before the release, so the static never refers to an object being
  // destroyed, and a later getInstance builds a new one.
  if (instance) std::exchange(instance, nullptr)->release();
}

void AdDownloader::downloadCustomAd() {
  engine::log(kTag, "downloadCustomAd");
  if (!NativeInterface::isNetworkAvailable()) return;
  const std::string server = settings().getStringForKey(kServerKey, "");
  if (server.empty()) return;
  engine::HttpRequest* request = newGetRequest(server + kListPath, kListTag, kMaxListBytes);
  request->setResponseCallback(this, &AdDownloader::onCustomAdDownload);
  engine::HttpClient::getInstance()->send(request);
  request->release();
  setShowLoaded(true);
}

void AdDownloader::onCustomAdDownload(engine::HttpClient*, engine::HttpResponse* response) {
  if (!response || !response->isSucceed() || response->getResponseData().size() > kMaxListBytes) {
    setShowLoaded(false);
    return;
  }
  const std::vector<char>& body = response->getResponseData();
  if (body.empty()) {
    clearOldData();
    return;
  }
  engine::ValueMap selection;
  if (readList(preprocessList(std::string(body.begin(), body.end())), selection) == Reading::Unusable) {
    // The selection stored before stays for the next start.
    setShowLoaded(false);
    return;
  }
  const engine::ValueVector urls = selection.at("urls").asValueVector();
  if (urls.empty()) {
    clearOldData();
    return;
  }
  // Pictures of an earlier selection still waiting are not needed any more: this one replaces it.
  waitingPictures_.clear();
  for (const auto& url : urls) loadCustomAdSource(url.asString());
  selection.erase("urls");
  if (!engine::FileUtils::getInstance()->writeValueMapToFile(selection, writablePath() + kSelectionFile)) {
    setShowLoaded(false);
    return;
  }
  setShowLoaded(true);
}

// Takes text that is already preprocessed. The reading result is dropped, so an unusable list and
// a list without a fitting ad both come back as an empty map.
engine::ValueMap AdDownloader::generateAdDictionary(const std::string& text) {
  engine::ValueMap selection;
  readList(text, selection);
  return selection;
}

AdDownloader::Reading AdDownloader::readList(const std::string& text, engine::ValueMap& selection) {
  selection = {};
  rapidjson::Document list;
  list.Parse(text.c_str(), text.size());
  if (list.HasParseError() || !list.IsArray()) return Reading::Unusable;

  const AdFilter filter;
  std::vector<engine::ValueMap> kept;
  for (const auto& ad : list.GetArray()) {
    if (!ad.IsObject()) continue;
    if (std::optional<engine::ValueMap> entry = filter.read(ad)) kept.push_back(std::move(*entry));
  }
  std::vector<const engine::ValueMap*> chosen;
  for (const std::string& language : {filter.language(), std::string("en")}) {
    for (const auto& ad : kept) {
      if (speaks(ad, language)) chosen.push_back(&ad);
    }
    if (!chosen.empty()) break;
  }
  if (chosen.empty()) return Reading::Read;
  if (chosen.size() > kMaxSelectedAds) {
    engine::logf(kTag, "the list selects %zu ads: only the first %zu are kept", chosen.size(),
                 kMaxSelectedAds);
    chosen.resize(kMaxSelectedAds);
  }

  engine::ValueVector urls;
  for (const engine::ValueMap* ad : chosen) {
    selection.set(std::to_string(urls.size()), *ad);
    urls.push_back(ad->at("urlPath"));
  }
  selection.set("urls", std::move(urls));
  return Reading::Read;
}

void AdDownloader::loadCustomAdSource(const std::string& url) {
  if (!NativeInterface::isNetworkAvailable()) return;
  waitingPictures_.push_back(url);
  sendWaitingPictures();
}

void AdDownloader::sendWaitingPictures() {
  while (picturesInFlight_ < kMaxPicturesAtOnce && !waitingPictures_.empty()) {
    const std::string url = std::move(waitingPictures_.front());
    waitingPictures_.pop_front();
    engine::HttpRequest* request = newGetRequest(url, pictureName(url), kMaxPictureBytes);
    // The request holds this instance as its target, so the slot never outlives the counter.
    auto slot = std::make_shared<PictureSlot>(picturesInFlight_);
    request->setResponseCallback(this,
                                 [this, slot](engine::HttpClient* client, engine::HttpResponse* response) {
                                   slot->giveBack();
                                   onCustomAdSourceDownload(client, response);
                                   sendWaitingPictures();
                                 });
    engine::HttpClient::getInstance()->send(request);
    request->release();
  }
}

void AdDownloader::onCustomAdSourceDownload(engine::HttpClient*, engine::HttpResponse* response) {
  if (!response || !response->isSucceed() || !response->getHttpRequest()) return;
  const std::string& name = response->getHttpRequest()->getTag();
  const std::vector<char>& body = response->getResponseData();
  // The name is tested again at the moment of writing, because the edition's photos may have
  // changed since the list was read.
  if (!isPlainPictureName(name) || body.size() > kMaxPictureBytes) return;
  const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size());
  // Only bytes that decode as an image reach the disk; otherwise a file already stored under that
  // name is left untouched.
  if (!engine::Image::decode(bytes, name)) return;
  engine::FileUtils::getInstance()->writeDataToFile(std::span<const char>(body), writablePath() + name);
}

void AdDownloader::clearOldData() {
  auto* files = engine::FileUtils::getInstance();
  const std::string path = files->getWritablePath() + kSelectionFile;
  if (files->isFileExist(path)) files->removeFile(path);
  // The flag is lowered even when there was no file to remove. Downloaded pictures stay in the
  // directory.
  setShowLoaded(false);
}

void AdDownloader::setShowLoaded(bool show) {
  settings().setBoolForKey(kShowLoadedKey, show);
  settings().flush();
}

std::string AdDownloader::preprocessList(std::string body) {
  // The first three bytes go whatever they hold, so the body has to carry a three-byte prefix
  // before the opening bracket; a shorter body is kept whole.
  if (body.size() >= 3) body.erase(0, 3);
  const std::size_t lastBracket = body.rfind(']');
  const std::size_t limit = lastBracket == std::string::npos ? body.size() : lastBracket;
  // The limit is taken once, before any removal: a line break that only follows the list stays.
  for (char space : {'\n', '\r', '\t'}) {
    const std::size_t first = body.find(space);
    if (first == std::string::npos) continue;
    // The position of the first occurrence decides for all of that character: in "[1,\n2]\n" both
    // line breaks go, in "[1]\n" the single one stays.
    if (first <= limit || lastBracket == std::string::npos) std::erase(body, space);
  }
  // Whatever follows the first NUL is cut off, so it does not reach the parser.
  if (const std::size_t nul = body.find('\0'); nul != std::string::npos) body.resize(nul);
  return body;
}

// "pics/cat.png" gives "cat.png", and text without a slash is returned whole. An address ending in
// a slash gives an empty name, which isPlainPictureName refuses.
std::string AdDownloader::pictureName(std::string_view url) {
  const std::size_t slash = url.rfind('/');
  return std::string(slash == std::string_view::npos ? url : url.substr(slash + 1));
}

bool AdDownloader::isPlainPictureName(std::string_view name) {
  if (name.empty() || name.size() > NAME_MAX || name.front() == '.') return false;
  const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
  });
  if (!plain) return false;
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (!endsWith(lower, ".png") && !endsWith(lower, ".jpg") && !endsWith(lower, ".jpeg")) return false;
  return !isEditionPhotoName(name);
}

std::string AdDownloader::deviceLanguageCode() {
  using engine::LanguageType;
  engine::Application* application = engine::Application::getInstance();
  const LanguageType language = application ? application->getCurrentLanguage() : LanguageType::English;
  switch (language) {
    case LanguageType::Chinese:
      return "zh";
    case LanguageType::French:
      return "fr";
    case LanguageType::Italian:
      return "it";
    case LanguageType::German:
      return "de";
    case LanguageType::Spanish:
      return "es";
    case LanguageType::Dutch:
      return "nl";
    case LanguageType::Russian:
      return "ru";
    case LanguageType::Korean:
      return "ko";
    case LanguageType::Japanese:
      return "ja";
    case LanguageType::Hungarian:
      return "hu";
    case LanguageType::Portuguese:
      return "pt";
    case LanguageType::Arabic:
      return "ar";
    case LanguageType::Norwegian:
      return "no";
    case LanguageType::Polish:
      return "pl";
    default:
      // Languages without a case of their own are treated as English, which is also the fallback
      // list in readList.
      return "en";
  }
}

std::string AdDownloader::platformCode() {
  engine::Application* application = engine::Application::getInstance();
  // Without an Application the platform counts as Linux and so yields "win", the code for
  // everything that is neither Android nor iOS.
  const engine::Platform platform = application ? application->getTargetPlatform() : engine::Platform::Linux;
  switch (platform) {
    case engine::Platform::Android:
      return "android";
    case engine::Platform::IPhone:
    case engine::Platform::IPad:
      return "ios";
    default:
      return "win";
  }
}
