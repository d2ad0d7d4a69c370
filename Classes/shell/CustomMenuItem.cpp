/*
 * Keeps the data of one strip item and tells where it stands against its wrap limits. The strip
 * hands over the limits first, then moves the item and asks the two zone tests after each move.
 * Presses go straight to MenuItem, bypassing MenuItemSprite.
 */
#include "shell/CustomMenuItem.h"

#include "engine/base/Log.h"

CustomMenuItem* CustomMenuItem::getNewItem(engine::Node* normal, engine::Node* selected, Callback handler,
                                           float width) {
  auto* item = new CustomMenuItem();
  bool initialized = item->initWithImages(normal, selected, nullptr, std::move(handler));
  item->itemScreenWidth = width;
  return finishCreate(item, initialized);
}

CustomMenuItem::~CustomMenuItem() {
  engine::log("CustomMenuItem", "~CustomMenuItem()");
}

void CustomMenuItem::describe(engine::ValueMap& fields) const {
  MenuItemSprite::describe(fields);
  fields["customOrder"] = engine::Value(customOrder);
  fields["levelNumber"] = engine::Value(levelNumber);
  // The name reported here is the record's, not the item's own levelName text.
  if (sceneParams) {
    fields["levelName"] = engine::Value(sceneParams->levelName);
    fields["category"] = engine::Value(sceneParams->mainOffset);
  }
}

void CustomMenuItem::setCustomOrder(int order) {
  customOrder = order;
  setTag(order);
}

void CustomMenuItem::setCustomPositionX(float x) {
  setPositionX(x);
}

void CustomMenuItem::setDeadZones(const engine::Vec2& left, const engine::Vec2& right) {
  leftDeadZone = left;
  rightDeadZone = right;
}

bool CustomMenuItem::isInLeftDeadZone() const {
  // With a left reference of -500 and a width of 200 this holds from -700 downwards.
  return getPositionX() <= leftDeadZone.x - getContentSize().width;
}

bool CustomMenuItem::isInRigthDeadZone() const {
  return getPositionX() >= rightDeadZone.x + getContentSize().width;
}

bool CustomMenuItem::isScreenCenter() const {
  // Both sides are whole numbers: a width of 1025 gives 512, matched by any x from 512 to just
  // under 513.
  return static_cast<int>(getPositionX()) == static_cast<int>(itemScreenWidth) / 2;
}

void CustomMenuItem::selected() {
  MenuItem::selected();
}

void CustomMenuItem::unselected() {
  MenuItem::unselected();
}

void CustomMenuItem::activate() {
  MenuItem::activate();
}
