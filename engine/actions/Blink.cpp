/*
 * Switches a node's visibility from the fractional part of progress times the blink count, and
 * restores the visibility saved at the start when it completes or is stopped.
 */
#include "engine/actions/Blink.h"

#include <cmath>

#include "engine/actions/ActionSupport.h"
#include "engine/scene/Node.h"

namespace engine {

Blink* Blink::create(float duration, unsigned blinks) {
  if (blinks == 0) {
    logBadActionArgument("Blink", "needs at least one blink");
    return nullptr;
  }
  auto* action = new Blink();
  action->initWithDuration(checkedDuration("Blink", duration));
  action->blinks_ = blinks;
  action->autorelease();
  return action;
}

void Blink::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  originalVisible_ = target->isVisible();
}

void Blink::update(float progress) {
  if (!target_) return;
  // The end is handled first because the remainder at progress 1 is 0, which would leave the node
  // hidden.
  if (progress >= 1) {
    target_->setVisible(originalVisible_);
    return;
  }
  // With 3 blinks, progress 0.4 gives 1.2, remainder 0.2, hidden; progress 0.5 gives 1.5,
  // remainder 0.5, shown.
  float withinBlink = std::fmod(progress * static_cast<float>(blinks_), 1.0f);
  target_->setVisible(withinBlink >= 0.5f);
}

void Blink::stop() {
  if (target_) target_->setVisible(originalVisible_);
  ActionInterval::stop();
}

Blink* Blink::clone() const {
  return create(duration_, blinks_);
}

Blink* Blink::reverse() const {
  return clone();
}

}  // namespace engine
