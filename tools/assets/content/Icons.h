#pragma once

#include "Painter.h"

// The white symbols on the game's buttons, each drawn centred on `c` within a box of `s` x `s`.
namespace assets::icons {

void arrow(Painter& p, Vec2 c, float s, bool right);
void cross(Painter& p, Vec2 c, float s);
void home(Painter& p, Vec2 c, float s);
void gear(Painter& p, Vec2 c, float s);
void replay(Painter& p, Vec2 c, float s);
void cup(Painter& p, Vec2 c, float s);
void pause(Painter& p, Vec2 c, float s);
void play(Painter& p, Vec2 c, float s);
void speaker(Painter& p, Vec2 c, float s, bool sounding);
void tiltPhone(Painter& p, Vec2 c, float s, bool on);
void letters(Painter& p, Vec2 c, float s, const char* text);

}  // namespace assets::icons
