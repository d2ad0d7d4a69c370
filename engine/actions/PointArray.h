#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

// An ordered list of points, shared by reference: the control points of a spline path.
//
//   auto* path = PointArray::create();
//   path->addControlPoint({0, 0});
//   path->addControlPoint({-45, 320});
//   balloon->runAction(CardinalSplineBy::create(10, path, 0));
class PointArray : public Ref {
 public:
  static PointArray* create();
  static PointArray* create(std::vector<Vec2> points);

  void addControlPoint(const Vec2& point) { points_.push_back(point); }
  // The point at `index`, clamped to the first and last (so a spline can look past its ends);
  // (0, 0) when the array is empty.
  Vec2 getControlPointAtIndex(std::ptrdiff_t index) const;
  std::size_t count() const { return points_.size(); }
  const std::vector<Vec2>& getControlPoints() const { return points_; }

 private:
  PointArray() = default;

  std::vector<Vec2> points_;
};

}  // namespace engine
