#include "engine/scene/MenuItem.h"

#include "engine/scene/ScrollView.h"

namespace engine {

MenuItem* MenuItem::create(Callback callback) {
  auto* item = new MenuItem();
  return finishCreate(item, item->initWithCallback(std::move(callback)));
}

bool MenuItem::initWithCallback(Callback callback) {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setCascadeOpacityEnabled(true);  // fading an item fades its pictures and label
  callback_ = std::move(callback);
  return true;
}

void MenuItem::describe(ValueMap& fields) const {
  Node::describe(fields);
  fields["enabled"] = Value(enabled_);
  fields["selected"] = Value(selected_);
}

void MenuItem::activate() {
  if (!enabled_ || !callback_) return;
  RefPtr<MenuItem> keepAlive(this);
  // A copy: the handler may replace the item's handler (or drop the item) while it runs.
  Callback callback = callback_;
  callback(this);
}

void MenuItem::selected() {
  selected_ = true;
}

void MenuItem::unselected() {
  selected_ = false;
}

void MenuItem::setEnabled(bool enabled) {
  enabled_ = enabled;
}

bool MenuItem::containsWorldPoint(Vec2 worldPoint) const {
  const Vec2 local = convertToNodeSpace(worldPoint);
  return Rect(Vec2(), getContentSize()).containsPoint(local) && !ScrollView::isClippedAway(this, worldPoint);
}

}  // namespace engine
