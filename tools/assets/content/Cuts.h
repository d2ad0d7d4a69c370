#pragma once

#include "Path.h"

// Regions for cutting pictures into puzzle parts: half-planes and boxes, with round knobs added
// (sticking out into the neighbour), like jigsaw pieces. A notch (a knob of the neighbour into
// the part) is a Cut's `except` region, usually a knob().
namespace assets::cuts {

inline constexpr float kFar = 5000;

inline Path leftOf(float x) {
  return Path::rect(-kFar, -kFar, kFar + x, 2 * kFar);
}
inline Path rightOf(float x) {
  return Path::rect(x, -kFar, 2 * kFar, 2 * kFar);
}
inline Path above(float y) {
  return Path::rect(-kFar, -kFar, 2 * kFar, kFar + y);
}
inline Path below(float y) {
  return Path::rect(-kFar, y, 2 * kFar, 2 * kFar);
}
inline Path box(float left, float top, float right, float bottom) {
  return Path::rect(left, top, right - left, bottom - top);
}
inline Path withKnob(Path region, Vec2 centre, float radius) {
  region.add(Path::circle(centre, radius));
  return region;
}
inline Path knob(Vec2 centre, float radius) {
  return Path::circle(centre, radius);
}

}  // namespace assets::cuts
