#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/scene/FontFace.h"

namespace engine {

// Finds the face for a label's font name and size, and keeps the faces (with their glyphs) that
// labels share.
//
// A font name ending in ".ttf", ".otf" or ".ttc" is a file, found through FileUtils' search paths.
// Any other name ("Helvetica", "Arial", ...) is a system font and maps to the bundled DejaVu Sans.
// A font file that is missing or unreadable is logged once and replaced by the bundled font, so a
// label always gets a face unless the bundled font itself is gone.
//
//   auto face = FontCache::getInstance().faceFor("fonts/tahoma.ttf", 53.3f);
class FontCache {
 public:
  static FontCache& getInstance();

  // --- Faces ------------------------------------------------------------------------------
  // Null only when neither the named font nor the bundled one can be opened.
  std::shared_ptr<FontFace> faceFor(const std::string& fontName, float size);
  // The face of one font file at one size, opened on first use; null when it cannot be opened.
  std::shared_ptr<FontFace> faceAt(const std::string& fullPath, float size);
  static std::string bundledFontPath();
  static bool isFontFileName(const std::string& fontName);

  // --- Housekeeping -----------------------------------------------------------------------
  // Drops the faces no label holds any more (also run by Director::purgeCachedData).
  void removeUnused();
  // Drops every face (labels keep theirs) and forgets which files failed.
  void clear();
  std::size_t faceCount() const { return faces_.size(); }

 private:
  FontCache() = default;
  // Sizes are keyed to 1/64 pixel, the precision FreeType renders at.
  using Key = std::pair<std::string, long>;
  static Key keyFor(const std::string& path, float size);

  std::map<Key, std::shared_ptr<FontFace>> faces_;
  std::set<std::string> failedFiles_;  // each logged once
};

}  // namespace engine
