/*
 * Builds waits whose sole setting is the checked duration, so a copy and a reverse are both simply
 * a new wait of that length.
 */
#include "engine/actions/DelayTime.h"

#include "engine/actions/ActionSupport.h"

namespace engine {

DelayTime* DelayTime::create(float duration) {
  auto* action = new DelayTime();
  action->initWithDuration(checkedDuration("DelayTime", duration));
  action->autorelease();
  return action;
}

DelayTime* DelayTime::clone() const {
  return create(duration_);
}

DelayTime* DelayTime::reverse() const {
  return create(duration_);
}

}  // namespace engine
