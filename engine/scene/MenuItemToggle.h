#pragma once

#include <vector>

#include "engine/scene/MenuItem.h"

namespace engine {

// A menu item that cycles through sub-items (one per state, e.g. "sound on" / "sound off"): it
// shows the sub-item of the current state, centred on itself, and takes its content size. A tap
// first moves to the next state and then runs the handler, which therefore reads the new state.
// Selection is passed on to the shown sub-item, and the enabled flag to all of them.
//
//   auto* sound = MenuItemToggle::createWithCallback([this](Ref* sender) { onSound(sender); },
//                                                    onItem, offItem);
//   sound->setSelectedIndex(soundOn ? 0 : 1);
class MenuItemToggle : public MenuItem {
 public:
  template <typename... Items>
  static MenuItemToggle* createWithCallback(Callback callback, MenuItem* first, Items... rest) {
    return createWithItems(std::move(callback), {first, rest...});
  }
  // Null entries are skipped.
  static MenuItemToggle* createWithItems(Callback callback, const std::vector<MenuItem*>& items);

  const char* kindName() const override { return "MenuItemToggle"; }
  void describe(ValueMap& fields) const override;

  // --- State ------------------------------------------------------------------------------
  // Out-of-range indices are ignored.
  void setSelectedIndex(std::size_t index);
  std::size_t getSelectedIndex() const { return selectedIndex_; }
  MenuItem* getSelectedItem() const;
  void addSubItem(MenuItem* item);
  const std::vector<RefPtr<MenuItem>>& getSubItems() const { return subItems_; }

  void activate() override;
  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;

 protected:
  MenuItemToggle() = default;
  bool initWithItems(Callback callback, const std::vector<MenuItem*>& items);

 private:
  std::vector<RefPtr<MenuItem>> subItems_;
  std::size_t selectedIndex_ = 0;
  MenuItem* shown_ = nullptr;  // the child currently shown
};

}  // namespace engine
