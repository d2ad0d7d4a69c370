#pragma once

#include <string>

#include "shell/SpriteTypeEnum.h"

namespace engine {
class Sprite;
}

// Turns the stored edition (its logo and child photos) into sprites for the screens. Screens ask
// for a picture and show an edition item only when they get one.
//
//   if (engine::Sprite* photo = BrandSpriteController::getBrandFileName("", SpriteTypeChild)) { ... }
class BrandSpriteController {
 public:
  static constexpr int kBrandSpriteTag = 11022;  // carried by a sprite of an edition picture

  // A new sprite (autoreleased, no parent) of the edition's logo or current child photo. Without a
  // stored edition: a sprite of `defaultPicture`, or null when it is empty.
  static engine::Sprite* getBrandFileName(const std::string& defaultPicture, SpriteTypeEnum type);
};
