/*
 * Holds the points of a path and answers lookups outside its range with the nearest end point.
 */
#include "engine/actions/PointArray.h"

#include <algorithm>

namespace engine {

PointArray* PointArray::create() {
  return create({});
}

PointArray* PointArray::create(std::vector<Vec2> points) {
  auto* array = new PointArray();
  array->points_ = std::move(points);
  array->autorelease();
  return array;
}

Vec2 PointArray::getControlPointAtIndex(std::ptrdiff_t index) const {
  // Without this, last would be -1 and clamp would get an upper bound below its lower one.
  if (points_.empty()) return {};
  auto last = static_cast<std::ptrdiff_t>(points_.size()) - 1;
  return points_[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(index, 0, last))];
}

}  // namespace engine
