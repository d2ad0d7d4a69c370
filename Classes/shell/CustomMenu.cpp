#include "shell/CustomMenu.h"

#include <cmath>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/core/Device.h"
#include "engine/core/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"
#include "engine/stage/Director.h"

namespace {

constexpr const char* kTag = "CustomMenu";
constexpr const char* kEditionFile = "BrandVersionInfo.plist";

// The scaled width of an item.
float shownWidth(const CustomMenuItem& item) {
  return item.getContentSize().width * item.getScaleX();
}

}  // namespace

CustomMenu* CustomMenu::createMenuWithItems(const std::vector<CustomMenuItem*>& items) {
  auto* menu = new CustomMenu();
  return finishCreate(menu, menu->initMenuWithItems(items));
}

bool CustomMenu::accelerometerSetting() {
  return engine::Settings::getInstance()->getBoolForKey("accelerometerOn", true);
}

bool CustomMenu::initMenuWithItems(const std::vector<CustomMenuItem*>& newItems) {
  // The engine menu registers the touch listener; it calls the carousel's own handlers below.
  if (!initWithArray({})) return false;

  speed = 0;
  tiltSpeed = 0;
  isTiltEnabled = accelerometerSetting();
  deceleration = kDeceleration;
  scheduleUpdate();
  auto* director = engine::Director::getInstance();
  visibleWidth = director->getVisibleSize().width;
  visibleHeight = director->getVisibleSize().height;
  visibleOrigin = director->getVisibleOrigin();
  centreY = visibleHeight / 2;
  setPosition(engine::Vec2(0, 0));

  isScrollEnabled = true;
  pressedItem = nullptr;
  heldFinger = kNoFinger;
  items.clear();
  for (CustomMenuItem* item : newItems) {
    // Null entries are left out, so itemCount and the indices count only real items.
    if (item) items.emplace_back(item);
  }
  itemCount = static_cast<int>(items.size());
  stripWidth = 0;

  if (itemCount >= 4) {
    layOutLongStrip();
  } else {
    layOutShortStrip();
  }
  for (int i = 0; i < itemCount; ++i) addChild(items[i].get(), i, items[i]->getTag());

  // Net offset 0, but any item beyond a limit moves to the other end.
  setPositionForMenuItems(50);
  setPositionForMenuItems(-50);

  if (itemCount > 1) {
    isDragging = false;
    trackingState = 0;
    setAccelerometerEnabled(accelerometerSetting());
  }
  return true;
}

// The x of an item is its left edge here. Five items 200 wide on a 1000-point screen with origin 0
// give a strip of 1350; they start at 400, 670, 940 and 1210, with the last at 130. The limits
// -500 and 1000 trip at -700 and 1200, so the two opening shifts carry the item at 1210 round to
// -140, one step left of the last.
void CustomMenu::layOutLongStrip() {
  // One gap is counted for each item, the last included, so the seam between the last and the
  // first item is as wide as the other gaps.
  for (const auto& item : items) stripWidth += shownWidth(*item) + kGap;
  leftZoneX = static_cast<float>(-visibleWidth / 2);
  rightZoneX = static_cast<float>(visibleWidth);
  const engine::Vec2 left(leftZoneX, static_cast<float>(centreY));
  const engine::Vec2 right(rightZoneX, static_cast<float>(centreY));

  const float firstX = static_cast<float>(visibleWidth / 2 - shownWidth(*items.front()) / 2);
  float x = firstX;
  for (int i = 0; i < itemCount; ++i) {
    CustomMenuItem& item = *items[i];
    item.setAnchorPoint(engine::Vec2(0, 0.5f));
    if (i == itemCount - 1) {
      x = firstX - (kGap + shownWidth(item));
    } else if (i > 0) {
      x += kGap + shownWidth(*items[i - 1]);
    }
    item.setPosition(engine::Vec2(x + visibleOrigin.x, static_cast<float>(centreY)));
    item.setDeadZones(left, right);
    // The end marks go by custom order, not by array index, so the orders must be set before the
    // strip is made.
    item.SetRightLast(item.getCustomOrder() == itemCount);
    item.SetLeftLast(item.getCustomOrder() == 1);
  }
}

void CustomMenu::layOutShortStrip() {
  for (int i = 0; i < itemCount; ++i) {
    CustomMenuItem& item = *items[i];
    // Only the first item is measured for the strip width and the limits. Three items 200 wide
    // give a strip of 900 and limits of 75 and 450, which trip at -125 and 650. With no items the
    // loop never runs, so nothing is divided by zero.
    if (i == 0) {
      stripWidth = itemCount * (item.getContentSize().width + kSmallStripGap);
      leftZoneX = stripWidth / (4 * itemCount);
      rightZoneX = stripWidth / 2;
    }
    const double x = visibleWidth / 2 + (item.getContentSize().width + kSmallStripGap) * i + visibleOrigin.x;
    item.setPosition(engine::Vec2(static_cast<float>(x), static_cast<float>(centreY)));
    item.setDeadZones(engine::Vec2(leftZoneX, static_cast<float>(centreY)),
                      engine::Vec2(rightZoneX, static_cast<float>(centreY)));
    item.SetRightLast(i == itemCount - 1);
    item.SetLeftLast(i == 0);
  }
}

void CustomMenu::setPositionForMenuItems(float dx) {
  for (engine::Node* child : getChildren()) {
    auto* item = dynamic_cast<CustomMenuItem*>(child);
    if (!item) continue;
    const float moved = static_cast<float>(static_cast<double>(item->getPositionX()) + dx);
    item->setCustomPositionX(moved);
    // One or two items just slide on; there is no wrap to bring them back.
    if (itemCount < 3) continue;
    // Ten items 200 wide on a 1000-point screen make a strip of 2700: an item reaching 1200 would
    // land at -1500, beyond -700, and is put at 3900 instead. Both corrections start from the
    // moved x, so they do not add up.
    if (item->isInRigthDeadZone()) item->setCustomPositionX(moved - stripWidth);
    // Tested where the item stands now: one that left on the right and would land beyond the
    // left limit goes to the far right instead, so every item keeps its place modulo the strip.
    if (item->isInLeftDeadZone()) item->setCustomPositionX(moved + stripWidth);
  }
}

void CustomMenu::moveAllItemsToPosition(int n) {
  const bool editionStored = engine::FileUtils::getInstance()->isFileExist(
      engine::FileUtils::getInstance()->getWritablePath() + kEditionFile);
  // With the file present n is the index itself; without it n counts from 1, so 3 picks index 2.
  const int index = editionStored ? n : n - 1;
  if (index < 0 || index >= static_cast<int>(items.size())) {
    engine::warnf(kTag, "moveAllItemsToPosition: no item at index %d of %zu", index, items.size());
    return;
  }
  const CustomMenuItem& target = *items[static_cast<std::size_t>(index)];
  const float halfWidth = shownWidth(target) / 2;
  // Worked out before the loop, which moves the target as well. A target 200 wide at 940 on a
  // 1000-point screen with origin 0 gives -540 and lands at 400. The loop does not wrap; the
  // closing step of 1 does, and leaves the target at 401.
  const float shift = static_cast<float>(visibleWidth / 2) - target.getPositionX() - halfWidth;
  for (const auto& item : items) item->setCustomPositionX(item->getPositionX() + shift + visibleOrigin.x);
  setPositionForMenuItems(1);
}

CustomMenuItem* CustomMenu::getItemWithinTouch(engine::Touch* touch) const {
  if (!isScrollEnabled) return nullptr;
  const engine::Vec2 location = touch->getLocation();
  for (engine::Node* child : getChildren()) {
    auto* item = dynamic_cast<CustomMenuItem*>(child);
    if (item && item->containsWorldPoint(location)) return item;
  }
  return nullptr;
}

bool CustomMenu::onTouchBegan(engine::Touch* touch, engine::Event*) {
  if (!isScrollEnabled) return false;
  // One finger at a time: a second one would make the strip jump between the two.
  if (heldFinger != kNoFinger) return false;
  heldFinger = touch->getID();
  // A new touch stops inertia and tilt scrolling at once.
  isDragging = false;
  speed = 0;
  isTiltEnabled = false;
  tiltSpeed = 0;
  lastTouchPoint = touch->getLocation();
  // State 0 means that no press is being followed. The item under the finger, or null for a gap,
  // then becomes the pressed one; a disabled item is remembered but not marked as selected.
  if (trackingState == 0) {
    pressedItem = getItemWithinTouch(touch);
    if (pressedItem && pressedItem->isEnabled()) pressedItem->selected();
    trackingState = 1;
  }
  return true;
}

void CustomMenu::onTouchMoved(engine::Touch* touch, engine::Event*) {
  if (!isScrollEnabled) return;
  touchPoint = touch->getLocation();
  // The distance since the previous event, not since the touch began; the last one becomes the
  // fling speed.
  lastDeltaX = touchPoint.x - lastTouchPoint.x;
  lastTouchPoint = touchPoint;

  const bool onItem = getItemWithinTouch(touch) != nullptr;
  if (pressedItem && !onItem) {
    // Sliding off every item un-presses; this event does not scroll.
    if (pressedItem->isEnabled()) pressedItem->unselected();
    pressedItem = nullptr;
    trackingState = 0;
    return;
  }
  // lastTouchPoint has already advanced, so ignored moves do not add up. For an item 200 wide the
  // limit is 2: a move of 1.9 is cut to 1 and dropped, a move of 2 scrolls.
  if (pressedItem) {
    // A wobble under 1 % of the item's width is not a drag.
    if (std::abs(static_cast<int>(lastDeltaX)) < 0.01 * pressedItem->getContentSize().width) return;
    if (pressedItem->isEnabled()) pressedItem->unselected();
  }
  setPositionForMenuItems(lastDeltaX);
  isDragging = true;
}

// A drag rules out a tap: once the strip has scrolled during this touch, the lift sets the speed
// and activates nothing.
void CustomMenu::onTouchEnded(engine::Touch*, engine::Event*) {
  if (isDragging) {
    speed = lastDeltaX;  // the fling
    isDragging = false;
  } else if (pressedItem && pressedItem->isEnabled()) {
    activatePressedItem();
  }
  trackingState = 0;
  isTiltEnabled = accelerometerSetting();
  heldFinger = kNoFinger;
}

void CustomMenu::activatePressedItem() {
  // The handler may take the strip off the screen, and onExit then drops pressedItem and the
  // items. These two references keep the strip and the item alive until activate returns.
  engine::RefPtr<CustomMenu> keepStrip(this);
  engine::RefPtr<CustomMenuItem> item = pressedItem;
  item->unselected();
  item->activate();
}

void CustomMenu::onTouchCancelled(engine::Touch*, engine::Event*) {
  heldFinger = kNoFinger;
  if (!pressedItem) return;
  pressedItem->unselected();
  pressedItem = nullptr;
  trackingState = 0;
  isTiltEnabled = accelerometerSetting();
}

void CustomMenu::onAcceleration(const engine::Acceleration& acceleration, engine::Event*) {
  // Samples that arrive while a finger holds the strip are dropped. A tilt of 0.25 g gives 240
  // points per second, or 4 points in a frame of 1/60 second.
  if (isTiltEnabled) tiltSpeed = static_cast<float>(acceleration.x * kTiltFactor);
}

void CustomMenu::update(float dt) {
  // The speed is in points per frame and is not scaled by dt, unlike the tilt speed. At 60 frames
  // per second 20.7 becomes 20 - 0.13 = 19.87, then 18.87, so about one point is lost per frame
  // until the magnitude is clamped to 0.
  if (speed != 0) {
    setPositionForMenuItems(speed);
    const float sign = speed > 0 ? 1.f : -1.f;
    // The magnitude is cut to whole points every frame: that is part of the decay.
    float magnitude = static_cast<float>(std::abs(static_cast<int>(speed))) - deceleration * dt * dt;
    if (magnitude < 0) magnitude = 0;
    speed = magnitude * sign;
  } else if (tiltSpeed != 0) {
    setPositionForMenuItems(tiltSpeed * dt);
  }
}

void CustomMenu::onEnter() {
  Menu::onEnter();
  if (!accelerometerSetting()) return;
  engine::Device::setAccelerometerEnabled(false);
  engine::Device::setAccelerometerInterval(kTiltInterval);
  engine::Device::setAccelerometerEnabled(true);
  setAccelerometerEnabled(true);
}

// Leaving the scene empties the strip for good: onEnter restores neither the items nor the frame
// update, so a new strip has to be made for the next showing.
void CustomMenu::onExit() {
  unscheduleUpdate();
  unscheduleAllCallbacks();
  setTouchEnabled(false);
  if (accelerometerSetting()) setAccelerometerEnabled(false);
  pressedItem = nullptr;
  items.clear();
  removeAllChildren(true);
  Menu::onExit();
}
