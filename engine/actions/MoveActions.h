#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Action.h"

namespace engine {

// Moves a node by an offset over a duration.
//
// Relative moves add up: two MoveBy actions running on one node at once (or a MoveBy while other
// code moves the node) combine, each contributing its own offset.
//
//   part->runAction(MoveBy::create(0.4f, {-90, 0}));
class MoveBy : public ActionInterval {
 public:
  static MoveBy* create(float duration, const Vec2& delta);

  const Vec2& getDelta() const { return delta_; }

  void startWithTarget(Node* target) override;
  void update(float progress) override;
  MoveBy* clone() const override;
  // The move by the opposite offset.
  MoveBy* reverse() const override;

 protected:
  MoveBy() = default;

 private:
  Vec2 delta_;
  Vec2 start_;
  Vec2 previous_;  // where this action last put the node, to pick up other moves
};

// Moves a node to a position over a duration, in a straight line from where it is at the start.
// It always ends exactly on the position. It has no reverse (`reverse()` logs and returns null).
class MoveTo : public ActionInterval {
 public:
  static MoveTo* create(float duration, const Vec2& position);

  const Vec2& getEndPosition() const { return end_; }

  void startWithTarget(Node* target) override;
  void update(float progress) override;
  MoveTo* clone() const override;
  MoveTo* reverse() const override;

 protected:
  MoveTo() = default;

 private:
  Vec2 end_;
  Vec2 start_;
};

}  // namespace engine
