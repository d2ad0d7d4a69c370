/*
 * Keeps up to three picture nodes as children and shows the one that fits the item's state.
 * Changes of picture go through replaceImage, and changes of picture or state both end in
 * updateImagesVisibility, which works out the choice afresh from the flags and the filled slots.
 */
#include "engine/scene/MenuItemSprite.h"

namespace engine {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Callback callback) {
  return create(normal, selected, nullptr, std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
  auto* item = new MenuItemSprite();
  return finishCreate(item, item->initWithImages(normal, selected, disabled, std::move(callback)));
}

bool MenuItemSprite::initWithImages(Node* normal, Node* selected, Node* disabled, Callback callback) {
  if (!initWithCallback(std::move(callback))) return false;
  setNormalImage(normal);
  setSelectedImage(selected);
  setDisabledImage(disabled);
  return true;
}

void MenuItemSprite::replaceImage(RefPtr<Node>& slot, Node* image) {
  if (slot.get() == image) return;
  // This reference keeps the old node alive until it has been compared and removed, since the slot
  // may have held the last one.
  RefPtr<Node> old = slot;
  // The slot refers to one of the three members, so it must be overwritten before the test below,
  // or the old node would always be found in use. If A is both normal and selected picture and the
  // selected one becomes B, normal_ still holds A and it stays.
  slot = image;
  // One node may serve as several pictures: it stays a child while any slot holds it.
  if (old && old != normal_ && old != selectedImage_ && old != disabled_) removeChild(old.get(), true);
  if (!image) return;
  if (image->getParent() != this) addChild(image);
  image->setAnchorPoint(Vec2(0, 0));
  image->setPosition(Vec2(0, 0));
}

void MenuItemSprite::setNormalImage(Node* image) {
  replaceImage(normal_, image);
  // This runs even when the node is unchanged, so setting the same node again picks up a new
  // content size.
  setContentSize(image ? image->getContentSize() : Size());
  updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
  replaceImage(selectedImage_, image);
  updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
  replaceImage(disabled_, image);
  updateImagesVisibility();
}

void MenuItemSprite::selected() {
  MenuItem::selected();
  updateImagesVisibility();
}

void MenuItemSprite::unselected() {
  MenuItem::unselected();
  updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
  Node* shown = normal_.get();
  if (!isEnabled() && disabled_) {
    shown = disabled_.get();
  } else if (isEnabled() && isSelected() && selectedImage_) {
    shown = selectedImage_.get();
  }
  // All are hidden before one is shown, because a node that fills two slots would otherwise be
  // hidden again through its second slot.
  for (Node* image : {normal_.get(), selectedImage_.get(), disabled_.get()}) {
    if (image) image->setVisible(false);
  }
  if (shown) shown->setVisible(true);
}

}  // namespace engine
