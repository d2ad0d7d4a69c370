#pragma once

#include "engine/scene/Action.h"

namespace engine {

// Turns a node by an angle (degrees, clockwise) over a duration. Like MoveBy, turns add up when
// several run on one node at once.
//
//   rays->runAction(RepeatForever::create(RotateBy::create(5, 360)));
class RotateBy : public ActionInterval {
 public:
  static RotateBy* create(float duration, float deltaAngle);

  float getDeltaAngle() const { return delta_; }

  void startWithTarget(Node* target) override;
  void update(float progress) override;
  RotateBy* clone() const override;
  // The turn by the opposite angle.
  RotateBy* reverse() const override;

 protected:
  RotateBy() = default;

 private:
  float delta_ = 0;
  float start_ = 0;
  float previous_ = 0;
};

// Turns a node to an angle (degrees, clockwise) the short way round (at most half a turn) and
// ends exactly on that angle. It has no reverse (`reverse()` logs and returns null).
class RotateTo : public ActionInterval {
 public:
  static RotateTo* create(float duration, float angle);

  float getEndAngle() const { return end_; }

  void startWithTarget(Node* target) override;
  void update(float progress) override;
  RotateTo* clone() const override;
  RotateTo* reverse() const override;

 protected:
  RotateTo() = default;

 private:
  float end_ = 0;
  float start_ = 0;
  float turn_ = 0;  // signed, within [-180, 180]
};

}  // namespace engine
