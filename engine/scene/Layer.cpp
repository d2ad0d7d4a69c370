/*
 * Connects a window-sized node to the event dispatcher, with one listener for touches and one for
 * acceleration, both forwarding to virtual handlers. Each listener pointer has three states: null
 * while the input is switched off, set but unregistered after the dispatcher dropped it, and set
 * and registered while input arrives. The enabling setters create a listener only when the pointer
 * is null and otherwise register the existing one again, so they can be called repeatedly.
 */
#include "engine/scene/Layer.h"

#include "engine/core/Device.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerAcceleration.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/scene/Services.h"

namespace engine {

Layer* Layer::create() {
  auto* layer = new Layer();
  return finishCreate(layer, layer->init());
}

Layer::Layer() = default;

Layer::~Layer() = default;

bool Layer::init() {
  setIgnoreAnchorPointForPosition(true);
  // With the anchor ignored for the position, it only serves as the pivot for scaling and
  // rotation. An 800 by 600 layer at (0, 0) scaled by 2 grows around (400, 300), so its lower-left
  // corner lands at (-400, -300).
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(Services::winSize());
  return true;
}

namespace {

bool isRegistered(const EventListener* listener) {
  return listener && listener->isRegistered();
}

}  // namespace

bool Layer::isTouchEnabled() const {
  return isRegistered(touchListener_.get());
}

void Layer::setTouchEnabled(bool enabled) {
  EventDispatcher* dispatcher = &Services::eventDispatcher();
  if (!enabled) {
    if (touchListener_) dispatcher->removeEventListener(touchListener_);
    touchListener_ = nullptr;
    return;
  }
  if (isTouchEnabled()) return;
  if (!touchListener_) {
    touchListener_ = EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(swallowsTouches_);
    // The lambdas capture a bare `this` and call virtual handlers, so subclass overrides are
    // reached; the Node destructor removes this target's listeners.
    touchListener_->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    touchListener_->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    touchListener_->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    touchListener_->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
  }
  dispatcher->addEventListenerWithSceneGraphPriority(touchListener_, this);
}

void Layer::restoreTouchListener() {
  // A null pointer means touches were never switched on or were switched off, and then nothing is
  // registered.
  if (touchListener_) setTouchEnabled(true);
}

void Layer::setSwallowsTouches(bool swallow) {
  swallowsTouches_ = swallow;
  if (touchListener_) touchListener_->setSwallowTouches(swallow);
}

bool Layer::onTouchBegan(Touch*, Event*) {
  return false;
}

void Layer::onTouchMoved(Touch*, Event*) {}

void Layer::onTouchEnded(Touch*, Event*) {}

void Layer::onTouchCancelled(Touch*, Event*) {}

bool Layer::isAccelerometerEnabled() const {
  return isRegistered(accelerationListener_.get());
}

void Layer::setAccelerometerEnabled(bool enabled) {
  // Runs ahead of the early returns, so the device is told even when this layer's listener needs
  // no change.
  Device::setAccelerometerEnabled(enabled);
  EventDispatcher* dispatcher = &Services::eventDispatcher();
  if (!enabled) {
    if (accelerationListener_) dispatcher->removeEventListener(accelerationListener_);
    accelerationListener_ = nullptr;
    return;
  }
  if (isAccelerometerEnabled()) return;
  if (!accelerationListener_) {
    accelerationListener_ = EventListenerAcceleration::create(
        [this](const Acceleration& acceleration, Event* event) { onAcceleration(acceleration, event); });
  }
  dispatcher->addEventListenerWithSceneGraphPriority(accelerationListener_, this);
}

void Layer::setAccelerometerInterval(float interval) {
  Device::setAccelerometerInterval(interval);
}

void Layer::onAcceleration(const Acceleration&, Event*) {}

}  // namespace engine
