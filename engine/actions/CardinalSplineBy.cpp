/*
 * Moves a node along a cardinal spline and adds up with other moves of the same node. Starting
 * records the node's position; an update turns progress into a segment and a local t, blends four
 * neighbouring control points into an offset, and adds that to the recorded start. Starting must
 * come before updating, since the update measures drift from the position stored there. The
 * control points stay relative throughout, so one action can be cloned or reversed without knowing
 * where a node is.
 */
#include "engine/actions/CardinalSplineBy.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionSupport.h"
#include "engine/scene/Node.h"

namespace engine {

Vec2 cardinalSplinePoint(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float tension,
                         float t) {
  // Hermite curve from p1 to p2 whose tangents are the neighbour chords scaled by (1 - tension) / 2.
  float t2 = t * t;
  float t3 = t2 * t;
  // The s terms of the four weights cancel and the rest add up to 1, so shifting all points shifts
  // the curve equally. With tension 0 and t = 0.5 the weights are -0.0625, 0.5625, 0.5625,
  // -0.0625; with tension 1, s is 0 and p0 and p3 drop out.
  float s = (1 - tension) / 2;
  float b0 = s * (-t3 + 2 * t2 - t);
  float b1 = s * (-t3 + t2) + (2 * t3 - 3 * t2 + 1);
  float b2 = s * (t3 - 2 * t2 + t) + (-2 * t3 + 3 * t2);
  float b3 = s * (t3 - t2);
  return p0 * b0 + p1 * b1 + p2 * b2 + p3 * b3;
}

CardinalSplineBy* CardinalSplineBy::create(float duration, PointArray* points, float tension) {
  if (!points || points->count() == 0) {
    logBadActionArgument("CardinalSplineBy", "needs at least one control point");
    return nullptr;
  }
  auto* action = new CardinalSplineBy();
  action->initWithDuration(checkedDuration("CardinalSplineBy", duration));
  // Passing the vector by value makes the private copy; storing the caller's array would let later
  // additions change the number of segments mid-run.
  action->points_ = PointArray::create(points->getControlPoints());
  action->tension_ = tension;
  action->autorelease();
  return action;
}

void CardinalSplineBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = previous_ = target->getPosition();
}

// Four points make three segments: progress 0.5 gives along = 1.5, so segment 1 at t = 0.5. A
// single point has no segment and is returned as it is.
Vec2 CardinalSplineBy::offsetAt(float progress) const {
  const PointArray& points = *points_;
  auto segments = static_cast<std::ptrdiff_t>(points.count()) - 1;
  if (progress >= 1 || segments == 0) return points.getControlPointAtIndex(progress >= 1 ? segments : 0);
  float along = std::max(progress, 0.0f) * static_cast<float>(segments);
  // Just below progress 1 the product can round up to the segment count; the cap then gives the
  // last segment at t = 1 instead of one past the end.
  auto segment = std::min(static_cast<std::ptrdiff_t>(along), segments - 1);
  float t = along - static_cast<float>(segment);
  // The first segment asks for index -1 and the last for one past the end; the array clamps both,
  // so an end point serves as its own neighbour.
  return cardinalSplinePoint(
      points.getControlPointAtIndex(segment - 1), points.getControlPointAtIndex(segment),
      points.getControlPointAtIndex(segment + 1), points.getControlPointAtIndex(segment + 2), tension_, t);
}

void CardinalSplineBy::update(float progress) {
  if (!target_) return;
  // Whatever moved the node since the last update is added to the start. If this action left it at
  // x = 10 and it is now at 13, the whole remaining path shifts by 3.
  start_ += target_->getPosition() - previous_;
  Vec2 position = start_ + offsetAt(progress);
  target_->setPosition(position);
  previous_ = position;
}

CardinalSplineBy* CardinalSplineBy::clone() const {
  return create(duration_, points_, tension_);
}

CardinalSplineBy* CardinalSplineBy::reverse() const {
  // Offsets from the end point, last to first: the reversed action starts where this one ends.
  const std::vector<Vec2>& points = points_->getControlPoints();
  std::vector<Vec2> backwards;
  // Points (0, 0), (10, 0), (10, 20) become (0, 0), (0, -20), (-10, -20). Reading back() relies on
  // create refusing an empty array.
  for (auto it = points.rbegin(); it != points.rend(); ++it) backwards.push_back(*it - points.back());
  return create(duration_, PointArray::create(std::move(backwards)), tension_);
}

}  // namespace engine
