#pragma once

#include "engine/actions/PointArray.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Action.h"

namespace engine {

// Moves a node along a smooth curve through control points given as offsets from where the node
// is when the action starts. The curve passes through every control point; each segment between
// two neighbouring points takes the same share of the duration, so the node is exactly on control
// point k (of n) at progress k / (n - 1). Tension 0 gives the rounded Catmull-Rom curve; 1 gives
// straight segments.
//
//   auto* path = PointArray::create({{0, 0}, {-45, h / 2}, {45, h}, {-45, h + 1.5f * balloonHeight}});
//   balloon->runAction(Sequence::create(CardinalSplineBy::create(10, path, 0), CallFuncN::create(onTop)));
//
// Like MoveBy, it adds up with other moves of the node. The control points are copied when the
// action is made: changing the array afterwards does not change the action.
class CardinalSplineBy : public ActionInterval {
 public:
  // Null (logged) for a null or empty point array.
  static CardinalSplineBy* create(float duration, PointArray* points, float tension);

  PointArray* getPoints() const { return points_.get(); }
  float getTension() const { return tension_; }

  void startWithTarget(Node* target) override;
  void update(float progress) override;
  CardinalSplineBy* clone() const override;
  // The same curve travelled backwards, from where this one ends to where it started.
  CardinalSplineBy* reverse() const override;

 protected:
  CardinalSplineBy() = default;

 private:
  // The offset from the start at `progress`.
  Vec2 offsetAt(float progress) const;

  RefPtr<PointArray> points_;
  float tension_ = 0;
  Vec2 start_;
  Vec2 previous_;  // where this action last put the node, to pick up other moves
};

// The point of the cardinal spline segment from p1 to p2 (p0 and p3 are the neighbours that shape
// it) at t in 0..1: p1 at 0, p2 at 1.
Vec2 cardinalSplinePoint(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float tension,
                         float t);

}  // namespace engine
