/*
 * Makes a menu item from two cached sprite frames, putting an empty sprite in the place of a frame
 * that cannot be found.
 */
#include "shell/SheetMenuItem.h"

#include "engine/scene/Sprite.h"

namespace {

engine::Sprite* framePicture(const std::string& frame) {
  // The frame is looked up now, so a sheet loaded later does not fill an empty picture.
  engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(frame);
  return picture ? picture : engine::Sprite::create();  // the sprite factory has logged the missing frame
}

}  // namespace

SheetMenuItem* SheetMenuItem::create(const std::string& normalFrame, const std::string& selectedFrame,
                                     Callback callback) {
  auto* item = new SheetMenuItem();
  return finishCreate(item, item->initWithImages(framePicture(normalFrame), framePicture(selectedFrame),
                                                 nullptr, std::move(callback)));
}
