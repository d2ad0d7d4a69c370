#include "edition/BrandSpriteController.h"

#include "engine/scene/Sprite.h"

// The edition store is not part of the game yet, so no edition is ever found and every caller gets
// its default picture.
engine::Sprite* BrandSpriteController::getBrandFileName(const std::string& defaultPicture, SpriteTypeEnum) {
  if (defaultPicture.empty()) return nullptr;
  return engine::Sprite::create(defaultPicture);
}
