#pragma once

#include <functional>

#include "engine/core/Acceleration.h"
#include "engine/core/EventListener.h"

namespace engine {

class Event;

// Receives every accelerometer sample while its node runs and is not paused.
//
//   Device::setAccelerometerEnabled(true);
//   auto* listener = EventListenerAcceleration::create([this](const Acceleration& a, Event*) { tilt(a.x); });
//   dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
class EventListenerAcceleration : public EventListener {
 public:
  using Callback = std::function<void(const Acceleration&, Event*)>;

  static EventListenerAcceleration* create(Callback callback);

  bool checkAvailable() const override { return bool(onAccelerationEvent); }

  Callback onAccelerationEvent;

 private:
  EventListenerAcceleration() : EventListener(Type::Acceleration) {}
};

}  // namespace engine
