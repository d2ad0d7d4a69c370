/*
 * Shows the selected state by scaling the whole item and the disabled state by recolouring its
 * label. The earlier scale and colour are saved on the way in and put back on the way out.
 */
#include "engine/scene/MenuItemLabel.h"

namespace engine {

MenuItemLabel* MenuItemLabel::create(Node* label, Callback callback) {
  auto* item = new MenuItemLabel();
  return finishCreate(item, item->initWithLabel(label, std::move(callback)));
}

bool MenuItemLabel::initWithLabel(Node* label, Callback callback) {
  if (!initWithCallback(std::move(callback))) return false;
  setLabel(label);
  return true;
}

void MenuItemLabel::setLabel(Node* label) {
  if (label_) removeChild(label_.get(), true);
  label_ = label;
  setContentSize(label ? label->getContentSize() : Size());
  if (!label) return;
  addChild(label);
  label->setAnchorPoint(Vec2(0, 0));
  label->setPosition(Vec2(0, 0));
  // Saved before the grey is applied, so a label set on a disabled item gets its own colour when
  // the item is enabled.
  enabledColor_ = label->getColor();
  if (!isEnabled()) label->setColor(kDisabledColor);
}

void MenuItemLabel::selected() {
  // Only the first of several calls saves the scale; otherwise a second call would save 1.2 and
  // zoom to 1.44.
  if (!isSelected()) scaleBeforeSelection_ = getScale();
  MenuItem::selected();
  setScale(scaleBeforeSelection_ * kSelectedZoom);
}

void MenuItemLabel::unselected() {
  if (isSelected()) setScale(scaleBeforeSelection_);
  MenuItem::unselected();
}

void MenuItemLabel::setEnabled(bool enabled) {
  if (enabled != isEnabled() && label_) {
    // The change test above keeps a second disabling from saving the grey as the label's own
    // colour.
    if (!enabled) enabledColor_ = label_->getColor();
    label_->setColor(enabled ? enabledColor_ : kDisabledColor);
  }
  MenuItem::setEnabled(enabled);
}

}  // namespace engine
