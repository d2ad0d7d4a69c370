#pragma once

#include <string>

#include "engine/scene/MenuItemSprite.h"

// A picture menu item whose normal and pressed pictures are frames of the sprite-frame cache (the
// caller has loaded their sheet). A missing frame is logged and leaves that picture empty, so the
// screen still stands.
//
//   auto* back = SheetMenuItem::create("Left_0.png", "Left_1.png", [this](Ref* s) { backMenuClick(s); });
class SheetMenuItem : public engine::MenuItemSprite {
 public:
  static SheetMenuItem* create(const std::string& normalFrame, const std::string& selectedFrame,
                               Callback callback);

  const char* kindName() const override { return "SheetMenuItem"; }

 protected:
  SheetMenuItem() = default;
};
