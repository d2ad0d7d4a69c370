/*
 * Keeps a list of sub-items and has the one at selectedIndex_ as its visible child.
 * setSelectedIndex does the swapping for setup, for taps and for callers, so index, child and
 * content size change together.
 */
#include "engine/scene/MenuItemToggle.h"

namespace engine {

MenuItemToggle* MenuItemToggle::createWithItems(Callback callback, const std::vector<MenuItem*>& items) {
  auto* toggle = new MenuItemToggle();
  return finishCreate(toggle, toggle->initWithItems(std::move(callback), items));
}

bool MenuItemToggle::initWithItems(Callback callback, const std::vector<MenuItem*>& items) {
  if (!initWithCallback(std::move(callback))) return false;
  for (MenuItem* item : items) {
    if (item) subItems_.emplace_back(item);
  }
  // With an empty list this call is ignored, and the first addSubItem shows its item instead.
  setSelectedIndex(0);
  return true;
}

void MenuItemToggle::describe(ValueMap& fields) const {
  MenuItem::describe(fields);
  fields["selectedIndex"] = Value(static_cast<int>(selectedIndex_));
}

MenuItem* MenuItemToggle::getSelectedItem() const {
  return selectedIndex_ < subItems_.size() ? subItems_[selectedIndex_].get() : nullptr;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
  if (!item) return;
  subItems_.emplace_back(item);
  if (!shown_) setSelectedIndex(subItems_.size() - 1);
}

void MenuItemToggle::setSelectedIndex(std::size_t index) {
  if (index >= subItems_.size()) return;
  selectedIndex_ = index;
  // The removed sub-item survives because subItems_ still holds a reference, which also keeps the
  // raw shown_ pointer valid.
  if (shown_) removeChild(shown_, false);
  shown_ = subItems_[index].get();
  addChild(shown_);
  const Size size = shown_->getContentSize();
  setContentSize(size);
  // For a 200 by 100 sub-item this is (100, 50), which centres it because menu items are anchored
  // at their centre.
  shown_->setPosition(Vec2(size.width / 2, size.height / 2));
}

void MenuItemToggle::activate() {
  // The index wraps round: with two sub-items, 0 goes to 1 and 1 goes to (1 + 1) % 2 = 0. The
  // enabled test is needed here because the base checks it only for the handler.
  if (isEnabled() && !subItems_.empty()) setSelectedIndex((selectedIndex_ + 1) % subItems_.size());
  MenuItem::activate();
}

void MenuItemToggle::selected() {
  MenuItem::selected();
  if (MenuItem* item = getSelectedItem()) item->selected();
}

// The menu calls this before activate, so it reaches the sub-item that was pressed and not the
// next one.
void MenuItemToggle::unselected() {
  MenuItem::unselected();
  if (MenuItem* item = getSelectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  for (const auto& item : subItems_) item->setEnabled(enabled);
}

}  // namespace engine
