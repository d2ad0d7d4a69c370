#pragma once

#include "engine/base/Geometry.h"

// The landscape shapes the game is drawn for, from 4:3 (its 852 x 640 design screen) to 21:9. A window of
// such a shape is filled by the frame; a narrower window shows a 4:3 frame with black bands above and below,
// a wider one a 21:9 frame with bands at the sides, so no part starts off the screen and no silhouette is
// cut.
//
// A screen laid out before the window changed shape keeps its own and is drawn smaller (see
// engine::GLView::resizeWindowFrame); its frame is shown in the middle of the area, with bands round it.
//
//   engine::Rect area = FrameShape::areaIn({640, 960});   // (0, 240) 640 x 480, 853 points across
//   engine::Rect shown = FrameShape::centredIn({640, 275}, area);   // (0, 342) 640 x 275
class FrameShape {
 public:
  // The narrowest shape is the design screen's own, 852 x 640, a hair narrower than 4:3.
  static constexpr double kNarrowestWidth = 852, kNarrowestHeight = 640;
  static constexpr double kWidestWidth = 21, kWidestHeight = 9;

  // Where the frame lies in a window of `window` pixels (origin top-left, whole pixels, centred).
  static engine::Rect areaIn(engine::Size window);
  // Where a frame of `frame` pixels is shown in `area` (window pixels): centred, at whole pixels.
  static engine::Rect centredIn(engine::Size frame, const engine::Rect& area);
};
