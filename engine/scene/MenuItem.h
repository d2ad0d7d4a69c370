#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace engine {

// Something a Menu can press: a node with an enabled flag, a selected (finger-down) state and a
// handler that runs when it is activated.
//
// The menu calls `selected` while the finger is on the item, `unselected` when it leaves or lifts,
// and `activate` when it lifts on the item. All three are virtual so that an item can add its own
// behaviour (a click sound, a flip) and then call the base. `activate` runs the handler only when
// the item is enabled, with the item as sender, and keeps the item alive until the handler returns.
// Anchor: the centre.
//
//   auto* item = MenuItem::create([this](Ref* sender) { onPlay(sender); });
//   item->setContentSize({200, 100});
class MenuItem : public Node {
 public:
  using Callback = std::function<void(Ref* sender)>;

  static MenuItem* create(Callback callback = {});

  const char* kindName() const override { return "MenuItem"; }
  void describe(ValueMap& fields) const override;

  // --- Pressing ---------------------------------------------------------------------------
  virtual void activate();
  virtual void selected();
  virtual void unselected();
  bool isSelected() const { return selected_; }
  virtual void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  void setCallback(Callback callback) { callback_ = std::move(callback); }

  // --- Hit area ---------------------------------------------------------------------------
  // The content rectangle in the parent's space.
  Rect rect() const { return getBoundingBox(); }
  // Whether a point in world space lies on the item's content (edges included) where no clipping
  // scroll view around the item hides it.
  bool containsWorldPoint(Vec2 worldPoint) const;

 protected:
  MenuItem() = default;
  bool initWithCallback(Callback callback);

 private:
  Callback callback_;
  bool enabled_ = true;
  bool selected_ = false;
};

}  // namespace engine
