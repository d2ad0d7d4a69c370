/*
 * Turns a node over time, either by a relative angle or to a fixed one. Starting an action records
 * the node's rotation, and updates then compute the new rotation from that record and the
 * progress. The relative turn also absorbs rotation changes made by others, while the absolute one
 * overwrites them.
 */
#include "engine/actions/RotateActions.h"

#include <cmath>

#include "engine/actions/ActionSupport.h"
#include "engine/scene/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float deltaAngle) {
  auto* action = new RotateBy();
  action->initWithDuration(checkedDuration("RotateBy", duration));
  action->delta_ = deltaAngle;
  action->autorelease();
  return action;
}

void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = previous_ = target->getRotation();
}

void RotateBy::update(float progress) {
  if (!target_) return;
  // Moves the start by whatever others turned the node since the last update. With start 10 and
  // delta 90, halfway gives 55; if another action makes that 75, start becomes 30 and the end is
  // 120.
  start_ += target_->getRotation() - previous_;
  float rotation = start_ + delta_ * progress;
  target_->setRotation(rotation);
  previous_ = rotation;
}

RotateBy* RotateBy::clone() const {
  return create(duration_, delta_);
}

RotateBy* RotateBy::reverse() const {
  return create(duration_, -delta_);
}

RotateTo* RotateTo::create(float duration, float angle) {
  auto* action = new RotateTo();
  action->initWithDuration(checkedDuration("RotateTo", duration));
  action->end_ = angle;
  action->autorelease();
  return action;
}

void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getRotation();
  // The difference folded into [-180, 180] is the shorter of the two ways round.
  turn_ = std::remainder(end_ - start_, 360.0f);
}

void RotateTo::update(float progress) {
  if (!target_) return;
  // From 350 to 10 the turn is +20, so the sum would end at 370; the last update sets 10 itself.
  target_->setRotation(progress >= 1 ? end_ : start_ + turn_ * progress);
}

RotateTo* RotateTo::clone() const {
  return create(duration_, end_);
}

RotateTo* RotateTo::reverse() const {
  logNoReverse("RotateTo");
  return nullptr;
}

}  // namespace engine
