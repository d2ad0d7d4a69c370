#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Menu.h"
#include "shell/CustomMenuItem.h"

// The endless horizontal strip of picture items on which the child picks a level. It scrolls by
// drag, by inertia after a fling, by the tilt of the device and by the arrow buttons of its
// content layer; an item that leaves one end of the strip comes back at the other; and only an
// item that was tapped without being dragged is activated.
//
// The first item of the array stands in the middle of the screen. With four or more items they
// follow it left to right with 70-point gaps and the last one sits to its left; with one to three
// items they are centred 100 points apart and only a strip of three wraps.
//
//   auto* strip = CustomMenu::createMenuWithItems(items);   // laid out at once
//   strip->setPositionForMenuItems(-25);                     // one scroll step, wrap included
class CustomMenu : public engine::Menu {
 public:
  static constexpr float kGap = 70;             // between items of a strip of four or more
  static constexpr float kSmallStripGap = 100;  // added to the item width in a strip of one to three
  static constexpr float kDeceleration = 480;   // the inertia loses this x dt^2 per frame
  static constexpr float kTiltFactor = 960;     // points per second per g of tilt
  static constexpr float kTiltInterval = 0.1f;  // seconds between accelerometer samples

  // --- Making -----------------------------------------------------------------------------
  // Items in the order in which they are laid out.
  static CustomMenu* createMenuWithItems(const std::vector<CustomMenuItem*>& items);
  const char* kindName() const override { return "CustomMenu"; }

  // --- Scrolling --------------------------------------------------------------------------
  // Moves every item by dx and wraps the ones past a limit to the other end.
  void setPositionForMenuItems(float dx);
  // Centres the item at index n - 1 (n without the edition file "BrandVersionInfo.plist" in the
  // writable directory), then takes one step of +1; an index outside the strip changes nothing.
  void moveAllItemsToPosition(int n);
  // The first item under the touch; null while scrolling is off.
  CustomMenuItem* getItemWithinTouch(engine::Touch* touch) const;

  // --- Touch, tilt and frames -------------------------------------------------------------
  bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
  void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
  void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
  void onAcceleration(const engine::Acceleration& acceleration, engine::Event* event) override;
  // Inertia first; without it, tilt scrolling.
  void update(float dt) override;
  void onEnter() override;
  void onExit() override;

  // --- State (the content layer and the arrows drive these) -------------------------------
  // Inertia in points per frame; positive moves the items to the right.
  void setSpeed(float pointsPerFrame) { speed = pointsPerFrame; }
  float getSpeed() const { return speed; }
  // Tilt scrolling in points per second.
  float getTiltSpeed() const { return tiltSpeed; }
  void setScrollEnabled(bool enabled) { isScrollEnabled = enabled; }
  bool getScrollEnabled() const { return isScrollEnabled; }
  void setTiltEnabled(bool enabled) { isTiltEnabled = enabled; }
  bool getTiltEnabled() const { return isTiltEnabled; }

  // --- Inspection -------------------------------------------------------------------------
  float getStripWidth() const { return stripWidth; }
  float getLeftZoneX() const { return leftZoneX; }
  float getRightZoneX() const { return rightZoneX; }
  bool getDragging() const { return isDragging; }
  int getTrackingState() const { return trackingState; }
  CustomMenuItem* getPressedItem() const { return pressedItem.get(); }
  const std::vector<engine::RefPtr<CustomMenuItem>>& getItems() const { return items; }

 protected:
  CustomMenu() = default;
  bool initMenuWithItems(const std::vector<CustomMenuItem*>& items);

 private:
  void layOutLongStrip();
  void layOutShortStrip();
  // Runs the pressed item's handler after a tap.
  void activatePressedItem();
  static bool accelerometerSetting();

  std::vector<engine::RefPtr<CustomMenuItem>> items;
  int trackingState = 0;
  // The one finger the strip follows; a second finger is refused until it is lifted.
  static constexpr int kNoFinger = -1;
  int heldFinger = kNoFinger;
  engine::RefPtr<CustomMenuItem> pressedItem;
  engine::Vec2 lastTouchPoint;
  engine::Vec2 touchPoint;
  bool isDragging = false;
  bool isScrollEnabled = false;
  double centreY = 0;
  float lastDeltaX = 0;
  float rightZoneX = 0;
  float leftZoneX = 0;
  bool isTiltEnabled = false;
  float speed = 0;
  float tiltSpeed = 0;
  float deceleration = kDeceleration;
  int itemCount = 0;
  float stripWidth = 0;
  double visibleWidth = 0;
  double visibleHeight = 0;
  engine::Vec2 visibleOrigin;
};
