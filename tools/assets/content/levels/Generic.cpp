/*
 * Builds the nested maps that describe animated sprites. A level starts one with inPicture or
 * overPicture, may pin its pivot with anchorAt, and fills in its steps from move, rotate and
 * backAndForth, joined by with.
 */
#include "content/levels/Generic.h"

namespace assets::generic {

ValueMap inPicture(LevelKit& kit, Vec2 at, int z) {
  return ValueMap{{"IsInitPositionRelative", false},
                  {"InitPositionX", kit.x(at.x)},
                  {"InitPositionY", kit.y(at.y)},
                  {"ZOrder", z},
                  {"SpriteAnimations", ValueMap{}}};
}

ValueMap overPicture(LevelKit& kit, Vec2 at, int z) {
  // Offsets count from the centre with y up: in a 280 x 360 picture, {144, 24} becomes 4 and 156.
  return ValueMap{{"IsNeedToHideComplete", true},
                  {"IsInitPositionRelative", false},
                  {"InitPositionX", static_cast<double>(at.x - kit.width() / 2.f)},
                  {"InitPositionY", static_cast<double>(kit.height() / 2.f - at.y)},
                  {"ZOrder", z},
                  {"SpriteAnimations", ValueMap{}}};
}

void anchorAt(ValueMap& sprite, Vec2 centre, int width, int height, Vec2 pivot) {
  // Measured in pixels from the frame's lower left corner. A 96 x 150 frame around {54, 140} with
  // pivot {84, 140} gives 78 and 75.
  sprite["AnchorPointX"] = static_cast<double>(pivot.x - (centre.x - width / 2.f));
  sprite["AnchorPointY"] = static_cast<double>(centre.y + height / 2.f - pivot.y);
}

void steps(ValueMap& sprite, ValueMap steps, ValueVector series) {
  sprite["SpriteAnimations"] = std::move(steps);
  if (!series.empty()) sprite["SpriteAnimationNamesInSeries"] = std::move(series);
}

ValueMap with(ValueMap base, const ValueMap& extra) {
  // On a shared key the value from extra wins.
  for (const auto& [key, value] : extra) base[key] = value;
  return base;
}

ValueMap move(double x, double y, double duration, ValueMap extra) {
  return with(ValueMap{{"MoveX", x}, {"MoveY", y}, {"Duration", duration}}, extra);
}

ValueMap rotate(double angle, double duration, ValueMap extra) {
  return with(ValueMap{{"Angle", angle}, {"Duration", duration}}, extra);
}

ValueMap backAndForth(int times) {
  return ValueMap{{"IsReverse", true}, {"RepeatCount", times}};
}

}  // namespace assets::generic
