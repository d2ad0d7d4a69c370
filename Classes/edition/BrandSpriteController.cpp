/*
 * Selects pictures from the stored edition. Each public lookup first checks that content exists,
 * then walkPhotos sorts the records afresh into logo, current child photos and corporate photos,
 * and the caller takes what it needs from that result. Child photos take turns: the name on show
 * and its expiry time live in the settings, so the rotation continues across calls and restarts. A
 * request that finds nothing suitable ends in the caller's default picture or an empty map.
 */
#include "edition/BrandSpriteController.h"

#include <cstdint>
#include <cstdlib>

#include "edition/EditionStore.h"
#include "engine/base/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Sprite.h"

namespace {

// In an edition of this type child photos count as current whatever their dates.
constexpr const char* kPersonalEdition = "1";

engine::Settings& settings() {
  return *engine::Settings::getInstance();
}

// A decimal integer as atol reads it; 0 for a text without one.
std::int64_t integerOf(const std::string& text) {
  // strtoll stops at the end of its range instead of overflowing.
  return std::strtoll(text.c_str(), nullptr, 10);
}

engine::Sprite* defaultSprite(const std::string& picture) {
  return picture.empty() ? nullptr : engine::Sprite::create(picture);
}

// Null when the picture can't be created; the tag marks edition pictures as distinct from default
// ones.
engine::Sprite* photoSprite(const std::string& name) {
  engine::Sprite* sprite = engine::Sprite::create(EditionStore::writablePath(name));
  if (sprite) sprite->setTag(BrandSpriteController::kBrandSpriteTag);
  return sprite;
}

}  // namespace

// The edition's photos sorted by kind, in the order the content file keeps its records (the same
// on every call). Only records whose "Name" may be a photo file are taken.
struct BrandSpriteController::Photos {
  // Set before the name is checked, so a record with a refused name counts too.
  bool any = false;                   // "Photos" holds a record
  std::string logo;                   // the last "logo" met
  std::vector<std::string> children;  // current "child" photos
  std::map<std::string, std::string> childTypes;
  std::map<std::string, std::string> corporateTypes;
};

BrandSpriteController::Photos BrandSpriteController::walkPhotos() {
  Photos photos;
  const engine::ValueMap content = EditionStore::readContent();
  const bool personal = EditionStore::text(content, "ResponseBrandType") == kPersonalEdition;
  // Taken once, so that all records are judged at the same moment.
  const std::int64_t now = engine::Clock::unixSeconds();
  // The records are reached by pointer while `content` is alive; names and types are copied into
  // strings, so the result doesn't depend on it.
  for (const engine::ValueMap* record : EditionStore::photoRecords(content)) {
    photos.any = true;
    const std::string name = EditionStore::text(*record, "Name");
    const std::string type = EditionStore::text(*record, "Type");
    if (!EditionStore::isPhotoFileName(name)) continue;
    if (type == "logo") {
      photos.logo = name;
    } else if (type == "child") {
      // Both limits are exclusive: with dates 1000 and 2000 a photo is current from 1001 to 1999.
      // A missing date reads as 0, so outside a personal edition a photo without an end date is
      // not current.
      const bool current = personal || (integerOf(EditionStore::text(*record, "StartDate")) < now &&
                                        now < integerOf(EditionStore::text(*record, "EndDate")));
      if (!current) continue;
      photos.children.push_back(name);
      // The map keeps one entry per name, whereas the list above keeps repeated names.
      photos.childTypes.emplace(name, type);
    } else if (type == "CorpPhoto") {
      photos.corporateTypes.emplace(name, type);
    }
  }
  return photos;
}

engine::Sprite* BrandSpriteController::getBrandFileName(const std::string& defaultPicture,
                                                        SpriteTypeEnum type) {
  if (!EditionStore::contentExists()) return defaultSprite(defaultPicture);
  const Photos photos = walkPhotos();
  if (!photos.any) return defaultSprite(defaultPicture);
  // A child request without any current photo goes on to the logo below, and only then to the
  // default picture.
  if (type == SpriteTypeChild && !photos.children.empty())
    return photoSprite(chooseChildPhoto(photos.children));
  if (!photos.logo.empty() &&
      engine::FileUtils::getInstance()->isFileExist(EditionStore::writablePath(photos.logo))) {
    return photoSprite(photos.logo);
  }
  return defaultSprite(defaultPicture);
}

// One photo at a time, each for at least kPhotoSeconds, then the next in walk order, round.
std::string BrandSpriteController::chooseChildPhoto(const std::vector<std::string>& children) {
  // The list must not be empty, which getBrandFileName checks before calling. A single photo has
  // its expiry renewed on every call.
  if (children.size() == 1) {
    storeChoice(children.front());
    return children.front();
  }
  std::string shown = settings().getStringForKey(kPhotoKeyKey, "");
  if (!EditionStore::isPhotoFileName(shown)) shown.clear();  // never a path out of the folder
  const std::int64_t expires = integerOf(settings().getStringForKey(kExpireDateKey, ""));
  // Nothing usable is stored yet, so the rotation starts with the first photo.
  if (shown.empty() || expires == 0) {
    storeChoice(children.front());
    return children.front();
  }
  if (expires >= engine::Clock::unixSeconds()) return shown;
  const int index = indexOfStringInArray(children, shown);
  // From a, b, c the photo after b is c, and after c it is a again. A stored name that has left
  // the list has index -1 and also leads to a.
  const bool wrap = index < 0 || index == static_cast<int>(children.size()) - 1;
  const std::string& next = wrap ? children.front() : children[static_cast<std::size_t>(index) + 1];
  storeChoice(next);
  return next;
}

void BrandSpriteController::storeChoice(const std::string& name) {
  settings().setStringForKey(kPhotoKeyKey, name);
  // A choice made at second 1000 is stored with 1900; it is still shown at 1900 and replaced by
  // the first call from 1901 on. Name and expiry are written together because chooseChildPhoto
  // needs both.
  settings().setStringForKey(kExpireDateKey,
                             std::to_string(static_cast<int>(engine::Clock::unixSeconds() + kPhotoSeconds)));
  settings().flush();
}

std::map<std::string, std::string> BrandSpriteController::getBrandFilesName(SpriteTypeEnum type) {
  if (!EditionStore::contentExists()) return {};
  Photos photos = walkPhotos();
  // A member of a local object is not moved on return by itself, so std::move avoids copying the
  // map.
  if (type == SpriteTypeChild) return std::move(photos.childTypes);
  if (type == SpriteTypeCorpPhoto) return std::move(photos.corporateTypes);
  return {};
}

int BrandSpriteController::indexOfStringInArray(const std::vector<std::string>& array,
                                                const std::string& text) {
  for (std::size_t i = 0; i < array.size(); ++i) {
    if (array[i] == text) return static_cast<int>(i);
  }
  return -1;
}
