#pragma once

#include "Painter.h"

// Landscapes for the backgrounds. Everything that touches the left or right edge repeats with the
// picture's width, so two copies side by side join without a seam (the play screen scrolls them).
namespace assets::scenery {

void sky(Painter& p, float horizon);
// Rolling hills across the whole width, `waves` humps, their tops `amplitude` above `base`.
void hills(Painter& p, float base, float amplitude, int waves, float phase, Color4F colour);
// Sky, two rows of hills and grass below `horizon`, the far hills and the ground in the given colours.
void meadow(Painter& p, float horizon, Color4F farHills, Color4F ground);
void pond(Painter& p, Vec2 centre, float radiusX, float radiusY);
// A road band from `top` down to `top + height` with dashed middle line.
void road(Painter& p, float top, float height);
// Deep water with sand at the bottom and light falling in.
void underwater(Painter& p);
void seaweed(Painter& p, Vec2 base, float height, float sway);

}  // namespace assets::scenery

namespace assets::scenery {

// A round leafy tree standing on `base`.
void tree(Painter& p, Vec2 base, float height);
// A simple house front standing on `base` (its bottom middle).
void building(Painter& p, Vec2 base, float width, float height, Color4F wall, Color4F roof);

}  // namespace assets::scenery
