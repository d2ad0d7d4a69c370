#pragma once

#include "engine/scene/MenuItem.h"

namespace engine {

// A menu item shown by a text node (usually a Label): the node becomes the item's child with its
// lower-left corner at the item's origin, and the item takes its content size. While selected the
// item is drawn 1.2 times larger (around its anchor); while disabled the text is grey
// (126, 126, 126) and gets its own colour back when enabled again.
//
//   auto* item = MenuItemLabel::create(Label::create("Restore", "Helvetica", 30),
//                                      [this](Ref*) { restore(); });
class MenuItemLabel : public MenuItem {
 public:
  static constexpr float kSelectedZoom = 1.2f;
  static constexpr Color3B kDisabledColor{126, 126, 126};

  static MenuItemLabel* create(Node* label, Callback callback = {});

  const char* kindName() const override { return "MenuItemLabel"; }

  void setLabel(Node* label);
  Node* getLabel() const { return label_.get(); }

  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;

 protected:
  MenuItemLabel() = default;
  bool initWithLabel(Node* label, Callback callback);

 private:
  RefPtr<Node> label_;
  Color3B enabledColor_;
  float scaleBeforeSelection_ = 1;
};

}  // namespace engine
