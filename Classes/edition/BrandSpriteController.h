#pragma once

#include <map>
#include <string>
#include <vector>

#include "shell/SpriteTypeEnum.h"

namespace engine {
class Sprite;
}

// Turns the stored edition (the content file and its photo files) into pictures for the screens:
// the edition's logo, or one of its child photos, which changes every 900 s; and the photos of one
// kind for the details panel. It keeps no state besides the settings "PhotoKey" (the child photo
// shown now) and "ExpireDate" (when the next one is due); every call reads the content file afresh.
//
//   if (engine::Sprite* photo = BrandSpriteController::getBrandFileName("", SpriteTypeChild)) { ... }
class BrandSpriteController {
 public:
  static constexpr int kBrandSpriteTag = 11022;  // carried by a sprite of an edition picture
  static constexpr int kPhotoSeconds = 900;      // a child photo shows at least this long
  static constexpr const char* kPhotoKeyKey = "PhotoKey";
  static constexpr const char* kExpireDateKey = "ExpireDate";

  // A new sprite (autoreleased, no parent) of the edition's logo or current child photo, tagged
  // kBrandSpriteTag. Without a stored edition (or without photos), and for a logo whose file is
  // missing: a sprite of `defaultPicture`, or null when it is "".
  static engine::Sprite* getBrandFileName(const std::string& defaultPicture, SpriteTypeEnum type);
  // Photo "Name" -> "Type" of the current child photos (SpriteTypeChild) or of the corporate photos
  // (SpriteTypeCorpPhoto); empty for the logo and without an edition.
  static std::map<std::string, std::string> getBrandFilesName(SpriteTypeEnum type);
  // The position of the first element equal to `text`, or -1.
  static int indexOfStringInArray(const std::vector<std::string>& array, const std::string& text);

 private:
  struct Photos;
  static Photos walkPhotos();
  static std::string chooseChildPhoto(const std::vector<std::string>& children);
  static void storeChoice(const std::string& name);
};
