/*
 * Turns the first finger's touches into the dragging of one puzzle part and reports each step to
 * the PuzzlePartListener it was created with. On entering the stage the part registers a touch
 * listener whose callbacks lead to onTouchBegan, onTouchMoved and onTouchEnded; these change
 * state, scale, position and z-order, and the play layer decides whether a place has been reached.
 * Each part also owns one place, so acceptsPart and catches are asked of the owner about the part
 * or point being tested. Without a play layer the part still follows the finger, but nothing here
 * places it.
 */
#include "puzzle/PuzzlePart.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Touch.h"
#include "engine/stage/Director.h"
#include "shell/EffectSound.h"

namespace {
// Only the first finger moves parts.
constexpr int kFirstFinger = 0;

engine::EventDispatcher* dispatcher() {
  return engine::Director::getInstance()->getEventDispatcher();
}
}  // namespace

PuzzlePart* PuzzlePart::create(engine::SpriteFrame* frame, PuzzlePartListener* playLayer) {
  auto* part = new PuzzlePart();
  // The new object starts with one reference, so a failed init must release it or it would leak.
  // On success autorelease leaves it to the caller to keep the part, by adding it to a parent or
  // holding a RefPtr.
  if (!part->initWithFile(frame)) {
    part->release();
    return nullptr;
  }
  part->playLayer = playLayer;
  part->autorelease();
  return part;
}

PuzzlePart* PuzzlePart::create(const std::string& fileName) {
  auto* part = new PuzzlePart();
  if (!part->initWithFile(fileName)) {
    part->release();
    return nullptr;
  }
  part->autorelease();
  return part;
}

bool PuzzlePart::initWithFile(const std::string& fileName) {
  return engine::Sprite::initWithFile(fileName);
}

bool PuzzlePart::initWithFile(engine::SpriteFrame* frame) {
  // A null frame fails here before the base class sees it, and create then returns null.
  return frame && engine::Sprite::initWithSpriteFrame(frame);
}

PuzzlePart::~PuzzlePart() {
  engine::log("PuzzlePart", "PuzzlePart ~PuzzlePart()");
}

void PuzzlePart::describe(engine::ValueMap& fields) const {
  engine::Sprite::describe(fields);
  fields.set("partId", partId);
  fields.set("state", static_cast<int>(state));
}

// --- Life cycle -------------------------------------------------------------------------------

void PuzzlePart::onEnter() {
  engine::Sprite::onEnter();
  // On the first entry this registers a listener that does not swallow yet, and the next call
  // registers it anew as swallowing. On a later entry `swallowsTouches` is already true, so the
  // next call returns at once and this registration is the one that stays.
  setTouchEnabled(true);
  setSwallowsTouches(true);
}

void PuzzlePart::onExit() {
  setTouchEnabled(false);
  removeAllChildren(true);
  engine::Sprite::onExit();
}

// --- Touch registration -------------------------------------------------------------------------

void PuzzlePart::setTouchEnabled(bool enabled) {
  if (touchEnabled == enabled) return;
  touchEnabled = enabled;
  if (enabled) {
    registerListener();
  } else {
    unregisterListener();
  }
}

void PuzzlePart::setSwallowsTouches(bool swallows) {
  if (swallowsTouches == swallows) return;
  swallowsTouches = swallows;
  // The listener is given the flag only while registerListener builds it, so a change needs the
  // off-and-on pair. A disabled part just keeps the value for its next registration.
  if (touchEnabled) {
    setTouchEnabled(false);
    setTouchEnabled(true);
  }
}

void PuzzlePart::setTouchMode(int mode) {
  if (touchMode == mode) return;
  touchMode = mode;
  if (touchEnabled) {
    setTouchEnabled(false);
    setTouchEnabled(true);
  }
}

void PuzzlePart::registerListener() {
  if (touchListener) return;
  engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(swallowsTouches);
  // The callbacks hold a bare `this`, so the listener must be removed before the part is gone;
  // onExit does that through setTouchEnabled(false).
  listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
    return onTouchBegan(touch, event);
  };
  listener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) { onTouchMoved(touch, event); };
  listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
  // A cancelled touch lets go of the part as a lifted finger does, so it never stays stranded.
  listener->onTouchCancelled = [this](engine::Touch* touch, engine::Event* event) {
    onTouchEnded(touch, event);
  };
  dispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
  touchListener = listener;
}

// Harmless when the screen has already removed every listener.
void PuzzlePart::unregisterListener() {
  if (!touchListener) return;
  dispatcher()->removeEventListener(touchListener.get());
  touchListener = nullptr;
}

// --- Touches ------------------------------------------------------------------------------------

bool PuzzlePart::onTouchBegan(engine::Touch* touch, engine::Event* event) {
  if (touch->getID() != kFirstFinger) {
    if (playLayer) playLayer->setTapAllowed(false);
    return false;
  }
  if (state == PartStatePlaced || locked) return false;
  // Comes before the hit test, so a free part restarts the hint wait even when the finger lands
  // beside it.
  if (playLayer) playLayer->resetIdleTicks();
  if (!containsTouchLocation(touch)) return false;
  if (state == PartStateReturning) {
    grabInFlight();
  } else {
    grabFromRest(touch);
  }
  // Placed by its own grab, the part has let go of its listener, so the claim would not hold:
  // the touch must still go no further, to a part lying under this one.
  if (state == PartStatePlaced && event) event->stopPropagation();
  return true;
}

// Caught in flight: held where it is, keeping the offset of its last grab from rest.
void PuzzlePart::grabInFlight() {
  stopActionByTag(kScaleBackActionTag);
  stopActionByTag(kFlyBackActionTag);
  stopActionByTag(kBlinkActionTag);
  setScale(1.0f);
  setLocalZOrder(getLocalZOrder() + 1);
}

void PuzzlePart::grabFromRest(engine::Touch* touch) {
  EffectSound::play("detailTake");
  state = PartStateGrabbed;
  setLocalZOrder(getLocalZOrder() + 1);
  setScale(engine::Director::getInstance()->getContentScaleFactor());
  // At rest the part stands on startPlace, so the offset keeps the grabbed point under the finger:
  // start (100, 50) and touch (110, 60) give (-10, -10), and a move to (210, 160) puts the part at
  // (200, 150).
  dragOffset = startPlace - touch->getLocation();
  if (!playLayer) return;
  playLayer->onPartGrabbed(this);
  // The part may already lie in a place that takes it.
  playLayer->onPartReleasedMoved(this);
}

void PuzzlePart::onTouchMoved(engine::Touch* touch, engine::Event*) {
  state = PartStateDragged;
  setPosition(touch->getLocation() + dragOffset);
  if (playLayer) playLayer->onPartReleasedMoved(this);
}

void PuzzlePart::onTouchEnded(engine::Touch* touch, engine::Event*) {
  if (touch->getID() != kFirstFinger) return;
  if (playLayer) {
    playLayer->setTapAllowed(true);
    playLayer->onPartReleased(this);
  }
  // Takes back the step added by the grab. A part snapped onto a place during the drag has lost
  // its listener and does not get here, so the play layer calls zOrderDecrement for it.
  setLocalZOrder(getLocalZOrder() - 1);
}

engine::Rect PuzzlePart::rect() const {
  const engine::Size& size = getContentSize();
  // A content size of 100 by 60 gives x from -75 to 75 and y from -55 to 55; the half sizes
  // suppose an anchor in the middle of the part.
  return {-size.width / 2 - kTouchMargin, -size.height / 2 - kTouchMargin, size.width + 2 * kTouchMargin,
          size.height + 2 * kTouchMargin};
}

bool PuzzlePart::containsTouchLocation(const engine::Touch* touch) const {
  return rect().containsPoint(convertToNodeSpaceAR(touch->getLocation()));
}

// --- This part's place --------------------------------------------------------------------------

bool PuzzlePart::acceptsPart(const PuzzlePart& part) const {
  if (slotTaken) return false;
  if (partId == part.partId) return true;
  // Both groups must be set before they are compared, so two parts without a group do not match.
  return swapGroup && part.swapGroup && *swapGroup == *part.swapGroup;
}

engine::Rect PuzzlePart::catchZone() const {
  float halfWidth = getContentSize().width / 3;
  float halfHeight = getContentSize().height / 3;
  return {targetPlace.x - halfWidth, targetPlace.y - halfHeight, 2 * halfWidth, 2 * halfHeight};
}

// Measured from the centre, so both edges count the same whatever the rounding of the corners.
bool PuzzlePart::catches(const engine::Vec2& point) const {
  // For a width of 90 the reach is 30 to each side of targetPlace, and a point exactly 30 away
  // still counts.
  return std::fabs(point.x - targetPlace.x) <= getContentSize().width / 3 &&
         std::fabs(point.y - targetPlace.y) <= getContentSize().height / 3;
}

// --- Z-order and references ---------------------------------------------------------------------

void PuzzlePart::zOrderDecrement() {
  setLocalZOrder(getLocalZOrder() - 1);
}

void PuzzlePart::touchDelegateRetain() {
  retain();
}

void PuzzlePart::touchDelegateRelease() {
  release();
}
