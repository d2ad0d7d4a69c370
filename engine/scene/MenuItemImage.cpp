/*
 * Turns picture file names into sprites and passes them to the inherited initWithImages, which
 * does the remaining setup.
 */
#include "engine/scene/MenuItemImage.h"

#include "engine/scene/Sprite.h"

namespace engine {

namespace {
// An empty name is caught here, so Sprite::create is not called for it, and the null travels on to
// initWithImages as a state without a picture.
Node* spriteOrNull(const std::string& file) {
  return file.empty() ? nullptr : Sprite::create(file);
}
}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     Callback callback) {
  return create(normalFile, selectedFile, std::string(), std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Callback callback) {
  auto* item = new MenuItemImage();
  return finishCreate(item, item->initWithImages(spriteOrNull(normalFile), spriteOrNull(selectedFile),
                                                 spriteOrNull(disabledFile), std::move(callback)));
}

}  // namespace engine
