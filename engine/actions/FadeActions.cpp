/*
 * Fades a node by interpolating from the opacity read at start to a fixed end value. Fading in and
 * out reuse that start and update and differ in the end value and in what they clone and reverse
 * to.
 */
#include "engine/actions/FadeActions.h"

#include <cmath>

#include "engine/actions/ActionSupport.h"
#include "engine/actions/DelayTime.h"
#include "engine/scene/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
  auto* action = new FadeTo();
  action->initWithDuration(checkedDuration("FadeTo", duration));
  action->end_ = opacity;
  action->autorelease();
  return action;
}

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getOpacity();
}

void FadeTo::update(float progress) {
  if (!target_) return;
  float opacity = interpolate(start_, end_, progress);
  // Rounds to nearest: 254.9 becomes 255, where a bare cast would cut it to 254.
  target_->setOpacity(static_cast<std::uint8_t>(std::lround(opacity)));
}

FadeTo* FadeTo::clone() const {
  return create(duration_, end_);
}

ActionInterval* FadeTo::reverse() const {
  return DelayTime::create(duration_);
}

FadeIn* FadeIn::create(float duration) {
  auto* action = new FadeIn();
  action->initWithDuration(checkedDuration("FadeIn", duration));
  action->end_ = 255;
  action->autorelease();
  return action;
}

// Overridden so that the copy still reverses into a fade out; a plain FadeTo copy would reverse
// into a wait.
FadeIn* FadeIn::clone() const {
  return create(duration_);
}

ActionInterval* FadeIn::reverse() const {
  return FadeOut::create(duration_);
}

FadeOut* FadeOut::create(float duration) {
  auto* action = new FadeOut();
  action->initWithDuration(checkedDuration("FadeOut", duration));
  action->end_ = 0;
  action->autorelease();
  return action;
}

FadeOut* FadeOut::clone() const {
  return create(duration_);
}

// The starting opacity is not restored: a fade out begun at 100 reverses into a fade up to 255.
ActionInterval* FadeOut::reverse() const {
  return FadeIn::create(duration_);
}

}  // namespace engine
