// Reads arbitrary bytes as a served promotional-ad list: preprocessing, parsing, filtering and
// selection. Every selected ad must name a picture the feed may store, inside the writable folder,
// and the picture addresses must match the selection one for one.
#include <filesystem>
#include <string>

#include "FuzzTargets.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"
#include "shell/AdDownloader.h"
#include "support/TemporaryFolder.h"

namespace {

void useScratchFolders() {
  static const testsupport::TemporaryFolder scratch;
  static bool ready = false;
  if (ready) return;
  std::filesystem::create_directories(scratch / "writable");
  engine::FileUtils::getInstance()->setWritablePath(scratch / "writable");
  engine::Settings::getInstance()->setStorePath(scratch / "settings.plist");
  ready = true;
}

}  // namespace

int fuzzAdList(const std::uint8_t* data, std::size_t size) {
  engine::LogCapture::setEcho(false);
  useScratchFolders();
  const std::string body(reinterpret_cast<const char*>(data), size);
  const engine::ValueMap selection =
      AdDownloader::getInstance()->generateAdDictionary(AdDownloader::preprocessList(body));
  if (selection.empty()) return 0;
  const engine::ValueVector& urls = selection.at("urls").asValueVector();
  if (urls.size() + 1 != selection.size()) __builtin_trap();
  const std::string writable = engine::FileUtils::getInstance()->getWritablePath();
  for (std::size_t index = 0; index < urls.size(); ++index) {
    const engine::ValueMap& ad = selection.at(std::to_string(index)).asValueMap();
    const std::string picture = ad.at("pngPath").asString();
    const std::string name = AdDownloader::pictureName(urls[index].asString());
    if (picture != writable + name || !AdDownloader::isPlainPictureName(name)) __builtin_trap();
  }
  engine::LogCapture::clear();
  return 0;
}

MOSSBERRY_FUZZ_TARGET(fuzzAdList)
