#pragma once

#include "engine/scene/MenuItem.h"

namespace engine {

// A menu item shown by pictures: a normal node, and optionally a selected node (shown while the
// finger is on the item) and a disabled node (shown while the item is disabled; without one the
// normal node stays). The nodes become children placed with their lower-left corner at the item's
// origin; the item takes the normal node's content size. Any node will do, usually sprites; each
// can be replaced at run time.
//
//   auto* key = MenuItemSprite::create(Sprite::create("0_0.png"), Sprite::create("0_1.png"),
//                                      [this](Ref* sender) { numClick(sender); });
class MenuItemSprite : public MenuItem {
 public:
  static MenuItemSprite* create(Node* normal, Node* selected, Callback callback = {});
  static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Callback callback = {});

  const char* kindName() const override { return "MenuItemSprite"; }

  // --- Pictures ---------------------------------------------------------------------------
  // The item's content size follows the normal node.
  void setNormalImage(Node* image);
  Node* getNormalImage() const { return normal_.get(); }
  void setSelectedImage(Node* image);
  Node* getSelectedImage() const { return selectedImage_.get(); }
  void setDisabledImage(Node* image);
  Node* getDisabledImage() const { return disabled_.get(); }

  // --- Pressing (swap the pictures, then the base behaviour) -------------------------------
  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;

 protected:
  MenuItemSprite() = default;
  bool initWithImages(Node* normal, Node* selected, Node* disabled, Callback callback);
  // Shows the one picture that fits the enabled and selected state.
  void updateImagesVisibility();

 private:
  void replaceImage(RefPtr<Node>& slot, Node* image);

  RefPtr<Node> normal_;
  RefPtr<Node> selectedImage_;
  RefPtr<Node> disabled_;
};

}  // namespace engine
