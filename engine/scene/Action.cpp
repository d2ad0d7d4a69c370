/*
 * Supplies the stepping behind actions: intervals turn summed frame time into a progress for
 * update, while instant ones apply their end state on each step.
 */
#include "engine/scene/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) {
  target_ = target;
  originalTarget_ = target;
}

void Action::stop() {
  target_ = nullptr;
}

void Action::step(float) {}

void Action::update(float) {}

bool ActionInterval::initWithDuration(float duration) {
  duration_ = duration > 0 ? duration : 0;  // not-a-number counts as 0 too
  elapsed_ = 0;
  firstTick_ = true;
  return true;
}

void ActionInterval::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  elapsed_ = 0;
  firstTick_ = true;
}

void ActionInterval::step(float dt) {
  if (firstTick_) {
    firstTick_ = false;
    elapsed_ = 0;
  } else {
    // A negative dt counts as 0, so time never runs back. elapsed_ may pass duration_; only the
    // progress is capped, 1.2 of 1.0 giving 1.
    elapsed_ += std::max(dt, 0.0f);
  }
  // A zero-length action jumps straight to its end state.
  float progress = duration_ > 0 ? std::clamp(elapsed_ / duration_, 0.0f, 1.0f) : 1.0f;
  update(progress);
}

void ActionInstant::step(float) {
  update(1);
}

}  // namespace engine
