#pragma once

#include "content/Level.h"

// Entries of the generic animation list (sprites and their steps), built from picture pixels.
namespace assets::generic {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// A sprite inside the finished picture, at a picture point (pixels, y down).
ValueMap inPicture(LevelKit& kit, Vec2 at, int z);
// A sprite on the play screen that hides the finished picture, placed at the picture point `at`
// (stored as an offset from the picture's centre).
ValueMap overPicture(LevelKit& kit, Vec2 at, int z);
// Anchors the sprite at `pivot` (a picture point) of its frame, the frame being `width` x `height`
// around `centre`.
void anchorAt(ValueMap& sprite, Vec2 centre, int width, int height, Vec2 pivot);
void steps(ValueMap& sprite, ValueMap steps, ValueVector series = {});

ValueMap move(double x, double y, double duration, ValueMap extra = {});
ValueMap rotate(double angle, double duration, ValueMap extra = {});
// IsReverse true and a repeat count.
ValueMap backAndForth(int times);
ValueMap with(ValueMap base, const ValueMap& extra);

}  // namespace assets::generic
