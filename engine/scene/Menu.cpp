/*
 * Runs a small state machine over the inherited touch handlers. onTouchBegan picks an item and
 * fills tracking_ and pressedItem_, onTouchMoved keeps the item's selected state in step with the
 * finger, and onTouchEnded, onTouchCancelled and onExit clear both fields through forgetTouch.
 * While tracking_ is set a second finger is refused, so the two fields describe a single touch.
 */
#include "engine/scene/Menu.h"

#include "engine/core/Touch.h"
#include "engine/scene/Services.h"

namespace engine {

Menu* Menu::create() {
  return createWithArray({});
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
  auto* menu = new Menu();
  return finishCreate(menu, menu->initWithArray(items));
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
  if (!Layer::init()) return false;
  setCascadeOpacityEnabled(true);  // fading a menu fades its items
  const Size visible = Services::winSize();
  setPosition(Services::visibleOrigin() + Vec2(visible.width / 2, visible.height / 2));
  for (MenuItem* item : items) {
    if (item) addChild(item);
  }
  setTouchEnabled(true);
  return true;
}

void Menu::setEnabled(bool enabled) {
  enabled_ = enabled;
  // Works only while the listener pointer is kept: after setTouchEnabled(false), enabling the menu
  // does not bring touches back.
  if (enabled) restoreTouchListener();
}

void Menu::describe(ValueMap& fields) const {
  Layer::describe(fields);
  fields["enabled"] = Value(enabled_);
}

MenuItem* Menu::getItemForTouch(Touch* touch) const {
  const Vec2 location = touch->getLocation();
  const auto& children = getChildren();
  // Children are sorted bottom to top, so the reverse walk meets the topmost first; children that
  // are not menu items are passed over.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    auto* item = dynamic_cast<MenuItem*>(*it);
    if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(location)) return item;
  }
  return nullptr;
}

bool Menu::isOnPressedItem(Touch* touch) const {
  // The item may be disabled or moved to another parent during the touch. pressedItem_ keeps it
  // alive, but it then counts as not under the finger.
  return pressedItem_ && pressedItem_->isEnabled() && pressedItem_->getParent() == this &&
         pressedItem_->containsWorldPoint(touch->getLocation());
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
  if (tracking_ || !enabled_ || !isRunning() || isPaused() || !isVisibleInTree()) return false;
  MenuItem* item = getItemForTouch(touch);
  if (!item) return false;
  tracking_ = true;
  pressedItem_ = item;
  item->selected();
  return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
  if (!tracking_ || !pressedItem_) return;
  const bool on = isOnPressedItem(touch);
  if (on && !pressedItem_->isSelected()) {
    pressedItem_->selected();
  } else if (!on && pressedItem_->isSelected()) {
    pressedItem_->unselected();
  }
}

void Menu::onTouchEnded(Touch* touch, Event*) {
  if (!tracking_) return;
  RefPtr<Menu> keepMenu(this);
  RefPtr<MenuItem> item = pressedItem_;
  // Worked out before forgetTouch, which clears pressedItem_. The state is reset before activate
  // so that the handler finds the menu ready for a new touch.
  const bool on = isOnPressedItem(touch);
  forgetTouch();
  if (!item) return;
  if (item->isSelected()) item->unselected();
  if (on) item->activate();
}

void Menu::onTouchCancelled(Touch*, Event*) {
  if (!tracking_) return;
  RefPtr<MenuItem> item = pressedItem_;
  forgetTouch();
  if (item && item->isSelected()) item->unselected();
}

void Menu::onExit() {
  // A touch in progress is lost with the stage; the menu must be ready for a new one when it
  // comes back.
  if (tracking_ && pressedItem_ && pressedItem_->isSelected()) pressedItem_->unselected();
  forgetTouch();
  Layer::onExit();
}

void Menu::forgetTouch() {
  tracking_ = false;
  pressedItem_ = nullptr;
}

}  // namespace engine
