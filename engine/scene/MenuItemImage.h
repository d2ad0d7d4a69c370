#pragma once

#include <string>

#include "engine/scene/MenuItemSprite.h"

namespace engine {

// A picture menu item made from picture files: each file becomes a sprite (through TextureCache).
// An empty name means no picture for that state; a file that cannot be loaded is logged and left
// out, so the item still exists (an item without a normal picture has no size and takes no taps).
//
//   auto* exit = MenuItemImage::create("hd/substrate/Exit_01.png", "hd/substrate/Exit_02.png",
//                                      [this](Ref* sender) { backClick(sender); });
class MenuItemImage : public MenuItemSprite {
 public:
  static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                               Callback callback = {});
  static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                               const std::string& disabledFile, Callback callback = {});

  const char* kindName() const override { return "MenuItemImage"; }

 protected:
  MenuItemImage() = default;
};

}  // namespace engine
