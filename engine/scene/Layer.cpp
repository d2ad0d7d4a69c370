#include "engine/scene/Layer.h"

#include "engine/core/Device.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerAcceleration.h"
#include "engine/core/EventListenerTouchOneByOne.h"

namespace engine {

Layer* Layer::create() {
  auto* layer = new Layer();
  return finishCreate(layer, layer->init());
}

Layer::Layer() = default;

Layer::~Layer() = default;

bool Layer::init() {
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(Director::getInstance()->getWinSize());
  return true;
}

void Layer::setTouchEnabled(bool enabled) {
  if (enabled == isTouchEnabled()) return;
  EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
  if (!enabled) {
    dispatcher->removeEventListener(touchListener_);
    touchListener_ = nullptr;
    return;
  }
  touchListener_ = EventListenerTouchOneByOne::create();
  touchListener_->setSwallowTouches(swallowsTouches_);
  touchListener_->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
  touchListener_->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
  touchListener_->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
  touchListener_->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
  dispatcher->addEventListenerWithSceneGraphPriority(touchListener_, this);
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

void Layer::setAccelerometerEnabled(bool enabled) {
  Device::setAccelerometerEnabled(enabled);
  if (enabled == isAccelerometerEnabled()) return;
  EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
  if (!enabled) {
    dispatcher->removeEventListener(accelerationListener_);
    accelerationListener_ = nullptr;
    return;
  }
  accelerationListener_ = EventListenerAcceleration::create(
      [this](const Acceleration& acceleration, Event* event) { onAcceleration(acceleration, event); });
  dispatcher->addEventListenerWithSceneGraphPriority(accelerationListener_, this);
}

void Layer::setAccelerometerInterval(float interval) {
  Device::setAccelerometerInterval(interval);
}

void Layer::onAcceleration(const Acceleration&, Event*) {}

}  // namespace engine
