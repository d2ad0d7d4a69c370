/*
 * Moves a node by an offset or to a fixed position. The relative move re-reads the node's position
 * at each update and absorbs outside changes; the absolute one keeps its first start point and
 * overwrites them.
 */
#include "engine/actions/MoveActions.h"

#include "engine/actions/ActionSupport.h"
#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
  auto* action = new MoveBy();
  action->initWithDuration(checkedDuration("MoveBy", duration));
  action->delta_ = delta;
  action->autorelease();
  return action;
}

void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = previous_ = target->getPosition();
}

void MoveBy::update(float progress) {
  if (!target_) return;
  // With delta (100, 0) from (0, 0), half way the node is at (50, 0). If other code lifts it to
  // (50, 20), the start becomes (0, 20) and progress 0.75 gives (75, 20).
  start_ += target_->getPosition() - previous_;
  Vec2 position = start_ + delta_ * progress;
  target_->setPosition(position);
  previous_ = position;
}

MoveBy* MoveBy::clone() const {
  return create(duration_, delta_);
}

MoveBy* MoveBy::reverse() const {
  return create(duration_, -delta_);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
  auto* action = new MoveTo();
  action->initWithDuration(checkedDuration("MoveTo", duration));
  action->end_ = position;
  action->autorelease();
  return action;
}

void MoveTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getPosition();
}

void MoveTo::update(float progress) {
  if (!target_) return;
  // The end is assigned directly because start + (end - start) can miss it by a float rounding
  // error.
  target_->setPosition(progress >= 1 ? end_ : start_ + (end_ - start_) * progress);
}

MoveTo* MoveTo::clone() const {
  return create(duration_, end_);
}

MoveTo* MoveTo::reverse() const {
  logNoReverse("MoveTo");
  return nullptr;
}

}  // namespace engine
