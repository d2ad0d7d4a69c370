/*
 * Scales a node over time, either to fixed factors or by multiples of its own scale. The scale is
 * read once in `startWithTarget`, and updates interpolate from that reading, so a scale set by
 * other code during the run is overwritten at the next update. The single-factor `create`
 * overloads pass the same factor for both axes.
 */
#include "engine/actions/ScaleActions.h"

#include "engine/actions/ActionSupport.h"
#include "engine/actions/DelayTime.h"
#include "engine/scene/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) {
  return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
  auto* action = new ScaleTo();
  action->initWithDuration(checkedDuration("ScaleTo", duration));
  action->endX_ = scaleX;
  action->endY_ = scaleY;
  action->autorelease();
  return action;
}

void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startX_ = target->getScaleX();
  startY_ = target->getScaleY();
}

void ScaleTo::update(float progress) {
  if (!target_) return;
  target_->setScaleX(interpolate(startX_, endX_, progress));
  target_->setScaleY(interpolate(startY_, endY_, progress));
}

ScaleTo* ScaleTo::clone() const {
  return create(duration_, endX_, endY_);
}

// A wait of equal length keeps the timing of a reversed sequence or spawn, whereas a null here
// would make their whole reverse fail.
ActionInterval* ScaleTo::reverse() const {
  return DelayTime::create(duration_);
}

ScaleBy* ScaleBy::create(float duration, float factor) {
  return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
  auto* action = new ScaleBy();
  action->initWithDuration(checkedDuration("ScaleBy", duration));
  action->factorX_ = factorX;
  action->factorY_ = factorY;
  action->autorelease();
  return action;
}

void ScaleBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startX_ = target->getScaleX();
  startY_ = target->getScaleY();
}

void ScaleBy::update(float progress) {
  if (!target_) return;
  // The goal is worked out from the recorded start, not the current scale, so the factor is
  // applied once and does not compound from frame to frame.
  target_->setScaleX(interpolate(startX_, startX_ * factorX_, progress));
  target_->setScaleY(interpolate(startY_, startY_ * factorY_, progress));
}

ScaleBy* ScaleBy::clone() const {
  return create(duration_, factorX_, factorY_);
}

ScaleBy* ScaleBy::reverse() const {
  // A zero factor has no inverse to divide by. Otherwise factors 2 and 0.5 become 0.5 and 2, which
  // brings back the scale the forward run started from.
  if (factorX_ == 0 || factorY_ == 0) {
    logNoReverse("ScaleBy by 0");
    return nullptr;
  }
  return create(duration_, 1 / factorX_, 1 / factorY_);
}

}  // namespace engine
