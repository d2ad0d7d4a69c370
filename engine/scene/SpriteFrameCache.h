#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Texture2D.h"

namespace engine {

// The shared store of named sprite frames, filled from sprite sheets (see SpriteSheet.h for the
// property-list layout).
//
// A sheet is known by the full path of its property list. Adding a sheet that is already loaded
// does nothing; a frame name that is already present keeps its frame (the first sheet wins). The
// sheet's texture is "metadata"/"textureFileName" (else the sheet's name with ".png"), looked up
// beside the property list first, then through the search paths, and loaded through TextureCache.
// Frames that reach outside their texture are skipped with a log line. After any removal that
// took frames of a sheet, adding the sheet again loads the missing frames again.
// Director::purgeCachedData drops the unused frames, then the unused textures.
//
//   auto* frames = SpriteFrameCache::getInstance();
//   frames->addSpriteFramesWithFile("hd/buttons/Buttons.plist", "hd/buttons/Buttons.png");
//   Sprite* arrow = Sprite::createWithSpriteFrameName("Right_0.png");
class SpriteFrameCache {
 public:
  static SpriteFrameCache* getInstance();

  // --- Sheets -----------------------------------------------------------------------------
  void addSpriteFramesWithFile(const std::string& plist);
  // With the texture named here instead of the one the sheet names.
  void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
  void addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
  // An already parsed sheet; `sheetKey` (usually its path) is what the sheet calls are keyed by.
  void addSpriteFramesWithDictionary(const ValueMap& sheet, Texture2D* texture, const std::string& sheetKey);
  bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
  // Removes the frames the sheet added (frames of the same name from elsewhere stay).
  void removeSpriteFramesFromFile(const std::string& plist);

  // --- Frames -----------------------------------------------------------------------------
  // Null when there is no such frame.
  SpriteFrame* getSpriteFrameByName(const std::string& name) const;
  void addSpriteFrame(SpriteFrame* frame, const std::string& name);
  void removeSpriteFrameByName(const std::string& name);
  // Drops every frame nothing but the cache holds.
  void removeUnusedSpriteFrames();
  // Drops every frame and forgets every sheet.
  void removeSpriteFrames();
  std::size_t getSpriteFrameCount() const { return frames_.size(); }

 private:
  SpriteFrameCache();
  struct Entry {
    RefPtr<SpriteFrame> frame;
    std::string sheet;  // "" for frames added one by one
  };
  // The key of a sheet: its full path, or the name as given when it cannot be found.
  static std::string sheetKeyFor(const std::string& plist);
  void addSheetFile(const std::string& plist, const std::string& textureFile, Texture2D* texture);
  void eraseFrame(const std::string& name);

  std::unordered_map<std::string, Entry> frames_;
  std::unordered_set<std::string> loadedSheets_;
};

}  // namespace engine
