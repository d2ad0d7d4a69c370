#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"

namespace engine {

// A window-sized container of menu items that turns taps into item activations.
//
// A new menu sits at the centre of the visible area, so an item at (0, 0) is in the middle of the
// screen; menus are usually moved to (0, 0) and their items placed in window coordinates. The menu
// claims a touch only when it is enabled, visible with all its ancestors, running, not paused, and
// an enabled, visible item lies under the finger (the item drawn on top wins). That item is
// selected while the finger stays on it, unselected when the finger leaves it (and selected again
// when it comes back), and activated when the finger lifts on it. A touch that began on one item
// never activates another. The menu and the item stay alive until the item's handler returns, so
// a handler may remove the menu. Claimed touches are swallowed.
//
//   auto* menu = Menu::create(playItem, settingsItem);
//   menu->setPosition(Vec2(0, 0));
//   layer->addChild(menu, 5, kMenuTag);
class Menu : public Layer {
 public:
  static Menu* create();
  template <typename... Items>
  static Menu* create(MenuItem* first, Items... rest) {
    return createWithArray({first, rest...});
  }
  // Null entries are skipped.
  static Menu* createWithArray(const std::vector<MenuItem*>& items);

  const char* kindName() const override { return "Menu"; }
  void describe(ValueMap& fields) const override;

  // --- State ------------------------------------------------------------------------------
  // A disabled menu claims no touches; its items keep their own enabled flags. Enabling also
  // registers the menu's touch listener again when every listener was removed since.
  void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  // The item a claimed touch began on (null when no touch is claimed).
  MenuItem* getPressedItem() const { return pressedItem_.get(); }

  // --- Touches ----------------------------------------------------------------------------
  bool onTouchBegan(Touch* touch, Event* event) override;
  void onTouchMoved(Touch* touch, Event* event) override;
  void onTouchEnded(Touch* touch, Event* event) override;
  void onTouchCancelled(Touch* touch, Event* event) override;
  void onExit() override;

  // The topmost enabled, visible item child under the touch, or null.
  MenuItem* getItemForTouch(Touch* touch) const;

 protected:
  Menu() = default;
  bool initWithArray(const std::vector<MenuItem*>& items);

 private:
  bool isOnPressedItem(Touch* touch) const;
  void forgetTouch();

  bool enabled_ = true;
  bool tracking_ = false;
  RefPtr<MenuItem> pressedItem_;
};

}  // namespace engine
