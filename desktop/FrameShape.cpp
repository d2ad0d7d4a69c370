/*
 * Fits the game's frame into a window by trimming the side that is too long for the allowed
 * shapes, then centres the result.
 */
#include "FrameShape.h"

#include <algorithm>
#include <cmath>

engine::Rect FrameShape::areaIn(engine::Size window) {
  if (window.width <= 0 || window.height <= 0) return {0, 0, window.width, window.height};
  double width = window.width, height = window.height;
  // Whole pixels, never wider than the shape allows; a hair of slack keeps exact shapes whole.
  if (width < height * kNarrowestWidth / kNarrowestHeight)
    height = std::max(1.0, std::floor(width * kNarrowestHeight / kNarrowestWidth + 1e-6));
  // A 3000 x 900 window allows 900 * 21 / 9 = 2100, leaving 450 pixels on each side.
  if (width > height * kWidestWidth / kWidestHeight)
    width = std::max(1.0, std::floor(height * kWidestWidth / kWidestHeight + 1e-6));
  return centredIn({static_cast<float>(width), static_cast<float>(height)},
                   {0, 0, window.width, window.height});
}

engine::Rect FrameShape::centredIn(engine::Size frame, const engine::Rect& area) {
  // An odd spare pixel goes to the right; a frame wider than the area starts at its left edge.
  float left = std::max(0.0f, std::floor((area.size.width - frame.width) / 2));
  float top = std::max(0.0f, std::floor((area.size.height - frame.height) / 2));
  return {area.origin.x + left, area.origin.y + top, frame.width, frame.height};
}
