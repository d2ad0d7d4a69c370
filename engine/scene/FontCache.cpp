/*
 * Looks up font faces by file and size, opening each on first request and sharing it afterwards.
 * faceFor turns a font name into a path and falls back to the bundled font, while faceAt does the
 * caching for both. failedFiles_ holds the paths that would not open and the names already warned
 * about.
 */
#include "engine/scene/FontCache.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Services.h"

namespace engine {

namespace {
constexpr const char* kTag = "FontCache";

bool endsWithCaseless(const std::string& text, const std::string& suffix) {
  if (text.size() < suffix.size()) return false;
  // Only the text is lowered, so the suffix must be given in lower case.
  return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}
}  // namespace

FontCache& FontCache::getInstance() {
  static FontCache cache;
  // Faces no label holds go when the game asks the engine to free memory.
  static const bool purgerAdded = [] {
    Services::addCachePurger([] { cache.removeUnused(); });
    return true;
  }();
  (void)purgerAdded;
  return cache;
}

std::string FontCache::bundledFontPath() {
  return std::string(MOSSBERRY_FONT_DIR) + "/DejaVuSans.ttf";
}

bool FontCache::isFontFileName(const std::string& fontName) {
  return endsWithCaseless(fontName, ".ttf") || endsWithCaseless(fontName, ".otf") ||
         endsWithCaseless(fontName, ".ttc");
}

FontCache::Key FontCache::keyFor(const std::string& path, float size) {
  // Size 24 gives 1536 and 53.3 gives 3411 (from 3411.2); sizes that round to the same number
  // share a face.
  return {path, std::lround(size * 64.f)};
}

std::shared_ptr<FontFace> FontCache::faceAt(const std::string& fullPath, float size) {
  const Key key = keyFor(fullPath, size);
  if (auto found = faces_.find(key); found != faces_.end()) return found->second;
  // A path that failed once is not tried again at any size until clear() runs.
  if (failedFiles_.count(fullPath)) return nullptr;
  auto face = FontFace::open(fullPath, size);
  if (!face) {
    failedFiles_.insert(fullPath);
    return nullptr;
  }
  faces_.emplace(key, face);
  return face;
}

std::shared_ptr<FontFace> FontCache::faceFor(const std::string& fontName, float size) {
  if (isFontFileName(fontName)) {
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(fontName);
    if (!fullPath.empty()) {
      if (auto face = faceAt(fullPath, size)) return face;
    }
    // The "name:" prefix keeps names apart from the paths in the same set; insert reports true
    // only the first time, which limits the warning to one per name.
    if (failedFiles_.insert("name:" + fontName).second) {
      warnf(kTag, "font \"%s\" cannot be used; the bundled font stands in", fontName.c_str());
    }
  }
  return faceAt(bundledFontPath(), size);
}

void FontCache::removeUnused() {
  // A count of 1 means that the map holds the last reference.
  std::erase_if(faces_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

void FontCache::clear() {
  faces_.clear();
  failedFiles_.clear();
}

}  // namespace engine
