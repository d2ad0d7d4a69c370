#pragma once

#include "Painter.h"

// Small drawing blocks shared by the pictures of the pack: bold shapes, bright colours, dark
// outlines, the way a picture book for small children draws them.
namespace assets::art {

inline constexpr Color4F kRed = rgb(0xe8413c);
inline constexpr Color4F kOrange = rgb(0xf7931e);
inline constexpr Color4F kYellow = rgb(0xffd23f);
inline constexpr Color4F kGreen = rgb(0x5cc23a);
inline constexpr Color4F kDarkGreen = rgb(0x2f8f3a);
inline constexpr Color4F kBlue = rgb(0x3f8fe8);
inline constexpr Color4F kSky = rgb(0x8fd3ff);
inline constexpr Color4F kNavy = rgb(0x24407a);
inline constexpr Color4F kPurple = rgb(0x9b59d0);
inline constexpr Color4F kPink = rgb(0xff7eb6);
inline constexpr Color4F kBrown = rgb(0x9a5b2e);
inline constexpr Color4F kCream = rgb(0xfff3d6);
inline constexpr Color4F kWhite = rgb(0xffffff);
inline constexpr Color4F kGrey = rgb(0xb8c0cc);
inline constexpr Color4F kDarkGrey = rgb(0x4a4f5c);
inline constexpr Color4F kGlass = rgb(0xbfeaff);
inline constexpr Color4F kBlack = rgb(0x222222);

// A soft white gleam in the upper left of a shape.
void shine(Painter& p, const Path& shape, float strength = 0.35f);
// A tyre with a coloured rim, a hub and four bolts; `turn` (degrees) turns the bolts.
void wheel(Painter& p, Vec2 centre, float radius, Color4F rim, float turn = 0);
void glassWindow(Painter& p, const Path& frame, float outline = 4.f);
// An eye looking in `look` (a unit-ish offset); `closed` draws a shut eye.
void eye(Painter& p, Vec2 centre, float radius, Vec2 look = {0, 0}, bool closed = false);
void smile(Painter& p, Vec2 centre, float width, float outline = 4.f);
Path cloudShape(Vec2 centre, float width);
void cloud(Painter& p, Vec2 centre, float width, float outline = 4.f);
void sun(Painter& p, Vec2 centre, float radius, bool face = true);
void starShape(Painter& p, Vec2 centre, float radius, Color4F colour, float outline = 3.f);
void heart(Painter& p, Vec2 centre, float size, Color4F colour, float outline = 3.f);
void flower(Painter& p, Vec2 centre, float radius, Color4F petals);
// A tuft of grass blades standing on `base`.
void grass(Painter& p, Vec2 base, float height, Color4F colour = kGreen);
// A vertical sky-like gradient over the whole picture.
void backdrop(Painter& p, Color4F top, Color4F bottom);

// A glossy round or rounded button face of the given size, pressed or not.
void buttonFace(Painter& p, const Path& shape, Color4F colour, bool pressed);

}  // namespace assets::art

namespace assets::art {

// A small cartoon car seen from the side, facing right, `width` long, centred on `centre`.
void miniCar(Painter& p, Vec2 centre, float width, Color4F body);
// A picture card: rounded, filled with `colour`, a white rim.
void card(Painter& p, float width, float height, Color4F colour);

}  // namespace assets::art
