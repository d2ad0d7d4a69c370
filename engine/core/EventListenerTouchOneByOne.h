#pragma once

#include <functional>

#include "engine/core/EventListener.h"

namespace engine {

class Event;
class Touch;

// Receives touches one at a time. `onTouchBegan` returns true to claim the touch: then, and only
// then, the listener gets its moved / ended / cancelled calls. A swallowing listener that claims a
// touch hides it from every listener below.
//
//   auto* listener = EventListenerTouchOneByOne::create();
//   listener->setSwallowTouches(true);
//   listener->onTouchBegan = [this](Touch* t, Event*) { return hits(t->getLocation()); };
//   listener->onTouchEnded = [this](Touch* t, Event*) { drop(t->getLocation()); };
//   dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
class EventListenerTouchOneByOne : public EventListener {
 public:
  using BeganCallback = std::function<bool(Touch*, Event*)>;
  using TouchCallback = std::function<void(Touch*, Event*)>;

  static EventListenerTouchOneByOne* create();

  void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
  bool isSwallowTouches() const { return swallowTouches_; }
  bool checkAvailable() const override { return bool(onTouchBegan); }

  BeganCallback onTouchBegan;
  TouchCallback onTouchMoved;
  TouchCallback onTouchEnded;
  TouchCallback onTouchCancelled;

 private:
  EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}

  bool swallowTouches_ = false;
};

}  // namespace engine
