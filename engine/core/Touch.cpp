/*
 * Creates autoreleased touches and records where each finger started, was and is.
 */
#include "engine/core/Touch.h"

namespace engine {

Touch* Touch::create(int id) {
  auto* touch = new Touch(id);
  touch->autorelease();
  return touch;
}

void Touch::setTouchInfo(Vec2 locationInView, float viewHeight) {
  viewHeight_ = viewHeight;
  // Must precede the location_ update, or every delta is zero.
  previous_ = started_ ? location_ : locationInView;
  if (!started_) start_ = locationInView;
  location_ = locationInView;
  started_ = true;
}

}  // namespace engine
