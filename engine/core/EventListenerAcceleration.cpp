/*
 * Wraps a callback in a new autoreleased listener, so a caller that wants to keep it must retain
 * it.
 */
#include "engine/core/EventListenerAcceleration.h"

namespace engine {

EventListenerAcceleration* EventListenerAcceleration::create(Callback callback) {
  auto* listener = new EventListenerAcceleration();
  listener->onAccelerationEvent = std::move(callback);
  listener->autorelease();
  return listener;
}

}  // namespace engine
