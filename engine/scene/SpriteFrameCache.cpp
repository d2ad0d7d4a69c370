/*
 * Fills a map from frame name to frame and sheet key, beside a set of the sheet keys already
 * loaded. The file overloads meet in addSheetFile, which settles the path and texture and passes
 * the parsed sheet to addSpriteFramesWithDictionary. Removing a sheet's frames also drops its key
 * from the set, because a key left there makes addSheetFile return early.
 */
#include "engine/scene/SpriteFrameCache.h"

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Services.h"
#include "engine/scene/SpriteSheet.h"
#include "engine/scene/TextureCache.h"

namespace engine {

namespace {

constexpr const char* kLogTag = "SpriteFrameCache";

// The sheet's own texture: its name beside the property list, else through the search paths; a
// sheet that names none uses its own name with ".png".
std::string sheetTexturePath(const std::string& plistFullPath, const ValueMap& sheet) {
  // For "hd/a.plist" naming "a.png" this gives "hd/a.png" if that file exists, else "a.png" for
  // the search paths. A sheet naming no texture gives "hd/a.png" unchecked.
  std::filesystem::path plist(plistFullPath);
  std::string name = SpriteSheet::textureFileName(sheet);
  if (name.empty()) return plist.replace_extension(".png").string();
  std::string beside = (plist.parent_path() / name).string();
  return FileUtils::getInstance()->isFileExist(beside) ? beside : name;
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
  static SpriteFrameCache cache;
  return &cache;
}

SpriteFrameCache::SpriteFrameCache() {
  // Frames hold their textures: drop the frames first, then the textures they freed.
  Services::addCachePurger([this] {
    removeUnusedSpriteFrames();
    TextureCache::getInstance()->removeUnusedTextures();
  });
}

// Must yield the key addSheetFile stores, the full path. The fallback lets a sheet added from a
// dictionary under a key that is no file still be found by that key.
std::string SpriteFrameCache::sheetKeyFor(const std::string& plist) {
  FileUtils* files = FileUtils::getInstance();
  return files->isFileExist(plist) ? files->fullPathForFilename(plist) : plist;
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
  addSheetFile(plist, {}, nullptr);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
  addSheetFile(plist, textureFile, nullptr);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
  // Null has to stop here, since addSheetFile takes a null texture as a request to load one by
  // file name.
  if (!texture) {
    warnf(kLogTag, "'%s': no texture given", plist.c_str());
    return;
  }
  addSheetFile(plist, {}, texture);
}

// A given texture wins over textureFile, which wins over the name in the sheet. Each early return
// leaves the sheet unmarked, so a later call tries again.
void SpriteFrameCache::addSheetFile(const std::string& plist, const std::string& textureFile,
                                    Texture2D* texture) {
  FileUtils* files = FileUtils::getInstance();
  std::string fullPath = files->fullPathForFilename(plist);  // logs when missing
  if (fullPath.empty() || loadedSheets_.count(fullPath)) return;
  ValueMap sheet = files->getValueMapFromFile(fullPath);
  if (sheet.empty()) return;  // logged by the reader
  if (!texture) {
    std::string texturePath = textureFile.empty() ? sheetTexturePath(fullPath, sheet) : textureFile;
    texture = TextureCache::getInstance()->addImage(texturePath);
    if (!texture) {
      warnf(kLogTag, "'%s': texture '%s' unusable, no frames added", plist.c_str(), texturePath.c_str());
      return;
    }
  }
  addSpriteFramesWithDictionary(sheet, texture, fullPath);
}

void SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& sheet, Texture2D* texture,
                                                     const std::string& sheetKey) {
  if (!texture) return;
  for (const SpriteSheet::Frame& parsed : SpriteSheet::parseFrames(sheet, sheetKey)) {
    // The entry keeps the key of the sheet that brought it, so removing this sheet later leaves it
    // in place. On a reload this skips the frames still present.
    if (frames_.count(parsed.name)) continue;
    if (!SpriteSheet::fitsTexture(parsed, texture->getPixelsWide(), texture->getPixelsHigh())) {
      warnf(kLogTag, "'%s': frame '%s' skipped: outside its %dx%d texture", sheetKey.c_str(),
            parsed.name.c_str(), texture->getPixelsWide(), texture->getPixelsHigh());
      continue;
    }
    SpriteFrame* frame =
        SpriteFrame::create(texture, parsed.rect, parsed.rotated, parsed.offset, parsed.originalSize);
    frame->setName(parsed.name);
    frames_[parsed.name] = Entry{frame, sheetKey};
  }
  // Marked even when some frames were skipped, so adding the file again neither parses it nor
  // repeats the warnings.
  loadedSheets_.insert(sheetKey);
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
  return loadedSheets_.count(sheetKeyFor(plist)) != 0;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
  std::string key = sheetKeyFor(plist);
  // Matches by sheet key, not by name: a frame that addSpriteFrame put over one of the sheet's
  // names no longer carries the key and stays.
  std::erase_if(frames_, [&key](const auto& entry) { return entry.second.sheet == key; });
  loadedSheets_.erase(key);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
  auto found = frames_.find(name);
  return found == frames_.end() ? nullptr : found->second.frame.get();
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
  if (!frame) return;
  if (frame->getName().empty()) frame->setName(name);
  // Replaces any frame of that name, unlike the sheet path, where the first one wins.
  frames_[name] = Entry{frame, {}};
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
  eraseFrame(name);
}

void SpriteFrameCache::eraseFrame(const std::string& name) {
  auto found = frames_.find(name);
  if (found == frames_.end()) return;
  // Comes before the erase because the key is read from the entry itself.
  loadedSheets_.erase(found->second.sheet);  // the sheet is incomplete now: adding it again refills it
  frames_.erase(found);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
  for (auto it = frames_.begin(); it != frames_.end();) {
    // A count of 1 is the cache's own reference. If 3 of a sheet's 10 frames are in use, 7 go and
    // the sheet is forgotten; adding it again restores just those 7.
    if (it->second.frame->getReferenceCount() == 1) {
      loadedSheets_.erase(it->second.sheet);
      it = frames_.erase(it);
    } else {
      ++it;
    }
  }
}

void SpriteFrameCache::removeSpriteFrames() {
  frames_.clear();
  loadedSheets_.clear();
}

}  // namespace engine
