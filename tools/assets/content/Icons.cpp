/*
 * Draws the button symbols as vector shapes whose coordinates are fractions of the size `s`,
 * measured from the centre `c`, so one drawing serves every button size. Simple symbols go through
 * one helper that fills a shape in white with an ink outline; those built from overlapping parts
 * lay down all the ink first and the colour afterwards. Nothing is kept between calls, but within
 * a symbol the order of drawing decides what stays visible. Symbols with two states change their
 * colours or add strokes across the same base shape.
 */
#include "content/Icons.h"

#include <cmath>
#include <numbers>

#include "content/Art.h"

namespace assets::icons {

namespace {

constexpr Color4F kSymbol = rgb(0xffffff);

// The width grows with the symbol but never falls below 2.5, which keeps small symbols readable: s
// = 100 gives 7, while s = 30 would give 2.1 and gets 2.5.
float outline(float s) {
  return std::max(2.5f, s * 0.07f);
}

void symbol(Painter& p, const Path& shape, float s) {
  p.shape(shape, kSymbol, outline(s));
}

// Angles are in degrees, with 0 pointing right. Since y grows downwards, positive angles turn
// clockwise on the screen and -90 points up.
Vec2 polar(Vec2 c, float r, float degrees) {
  float a = degrees * std::numbers::pi_v<float> / 180.f;
  return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
}

}  // namespace

void arrow(Painter& p, Vec2 c, float s, bool right) {
  // Only the x offsets are multiplied by d, so the left arrow is an exact mirror image: with s =
  // 100 the tip lies 40 pixels to the right or to the left of the centre.
  float d = right ? 1.f : -1.f;
  Path shape = Path::polygon({c + Vec2(-0.38f * s * d, -0.13f * s), c + Vec2(0.02f * s * d, -0.13f * s),
                              c + Vec2(0.02f * s * d, -0.32f * s), c + Vec2(0.4f * s * d, 0),
                              c + Vec2(0.02f * s * d, 0.32f * s), c + Vec2(0.02f * s * d, 0.13f * s),
                              c + Vec2(-0.38f * s * d, 0.13f * s)});
  symbol(p, shape, s);
}

void cross(Painter& p, Vec2 c, float s) {
  Path shape;
  shape.add(Path::band({c + Vec2(-0.3f * s, -0.3f * s), c + Vec2(0.3f * s, 0.3f * s)}, 0.2f * s));
  Path other = Path::band({c + Vec2(0.3f * s, -0.3f * s), c + Vec2(-0.3f * s, 0.3f * s)}, 0.2f * s);
  // Both bars are outlined before either is filled, so no ink line crosses the middle. The fills
  // also cover the inner half of each stroke, which is why the stroke is twice as wide as the
  // outline that remains.
  for (const Path::Contour& contour : shape.contours()) p.stroke(Path(contour), outline(s) * 2, kInk);
  for (const Path::Contour& contour : other.contours()) p.stroke(Path(contour), outline(s) * 2, kInk);
  p.fill(shape, kSymbol);
  p.fill(other, kSymbol);
}

// The door is a notch in the single outline, 0.16 s wide and open at the bottom, so no separate
// hole is needed.
void home(Painter& p, Vec2 c, float s) {
  Path shape = Path::polygon({c + Vec2(0, -0.4f * s), c + Vec2(0.42f * s, 0), c + Vec2(0.28f * s, 0),
                              c + Vec2(0.28f * s, 0.36f * s), c + Vec2(0.08f * s, 0.36f * s),
                              c + Vec2(0.08f * s, 0.14f * s), c + Vec2(-0.08f * s, 0.14f * s),
                              c + Vec2(-0.08f * s, 0.36f * s), c + Vec2(-0.28f * s, 0.36f * s),
                              c + Vec2(-0.28f * s, 0), c + Vec2(-0.42f * s, 0)});
  symbol(p, shape, s);
}

void gear(Painter& p, Vec2 c, float s) {
  std::vector<Vec2> teeth;
  for (int i = 0; i < 32; ++i) {
    // Each tooth takes four points, two on the outer radius and two on the inner one, so 32 points
    // make 8 teeth of 45 degrees. Changing the number of points means keeping it a multiple of 4,
    // or the last tooth breaks off.
    float r = (i % 4 < 2) ? 0.42f * s : 0.31f * s;
    teeth.push_back(polar(c, r, i * 360.f / 32 + 5.6f));
  }
  Path shape = Path::polygon(teeth);
  shape.add(Path::circle(c, 0.13f * s), true);
  symbol(p, shape, s);
}

void replay(Painter& p, Vec2 c, float s) {
  std::vector<Vec2> arc;
  // The arc covers 270 degrees, from -60 to 210, and leaves a quarter turn open. The arrowhead
  // sits on its first point, at the upper right, and its corners are fixed offsets, so a new start
  // angle needs a new head.
  for (int i = 0; i <= 24; ++i) arc.push_back(polar(c, 0.28f * s, -60.f + 270.f * i / 24));
  Path ring = Path::band(arc, 0.14f * s);
  Vec2 tip = arc.front();
  Path head = Path::polygon({tip + Vec2(-0.2f * s, -0.04f * s), tip + Vec2(0.12f * s, -0.16f * s),
                             tip + Vec2(0.06f * s, 0.18f * s)});
  p.stroke(ring, outline(s) * 2, kInk);
  p.stroke(head, outline(s) * 2, kInk);
  p.fill(ring, kSymbol);
  p.fill(head, kSymbol);
}

void cup(Painter& p, Vec2 c, float s) {
  Path bowl = Path::polygon(
      {c + Vec2(-0.3f * s, -0.34f * s), c + Vec2(0.3f * s, -0.34f * s), c + Vec2(0.24f * s, -0.02f * s),
       c + Vec2(0.07f * s, 0.1f * s), c + Vec2(0.07f * s, 0.22f * s), c + Vec2(0.2f * s, 0.3f * s),
       c + Vec2(0.2f * s, 0.38f * s), c + Vec2(-0.2f * s, 0.38f * s), c + Vec2(-0.2f * s, 0.3f * s),
       c + Vec2(-0.07f * s, 0.22f * s), c + Vec2(-0.07f * s, 0.1f * s), c + Vec2(-0.24f * s, -0.02f * s)});
  // Each handle is a ring stroked twice on the same radius, ink at 0.12 s and yellow at 0.06 s,
  // which leaves an ink edge of 0.03 s on both sides. The bowl comes last and hides the halves
  // that reach into it.
  p.stroke(Path::circle(c + Vec2(-0.3f * s, -0.18f * s), 0.11f * s), 0.12f * s, kInk);
  p.stroke(Path::circle(c + Vec2(0.3f * s, -0.18f * s), 0.11f * s), 0.12f * s, kInk);
  p.stroke(Path::circle(c + Vec2(-0.3f * s, -0.18f * s), 0.11f * s), 0.06f * s, art::kYellow);
  p.stroke(Path::circle(c + Vec2(0.3f * s, -0.18f * s), 0.11f * s), 0.06f * s, art::kYellow);
  p.shape(bowl, art::kYellow, outline(s));
  art::shine(p, bowl, 0.5f);
}

void pause(Painter& p, Vec2 c, float s) {
  // The bars span -0.26 to -0.08 and 0.08 to 0.26 of `s`, so they mirror each other around the
  // centre.
  symbol(p, Path::roundedRect(c.x - 0.26f * s, c.y - 0.3f * s, 0.18f * s, 0.6f * s, 0.05f * s), s);
  symbol(p, Path::roundedRect(c.x + 0.08f * s, c.y - 0.3f * s, 0.18f * s, 0.6f * s, 0.05f * s), s);
}

void play(Painter& p, Vec2 c, float s) {
  // The triangle reaches further right than left because its centre of mass, not its box, should
  // sit near `c`: (-0.2 - 0.2 + 0.34) / 3 is -0.02.
  symbol(p,
         Path::polygon(
             {c + Vec2(-0.2f * s, -0.32f * s), c + Vec2(0.34f * s, 0), c + Vec2(-0.2f * s, 0.32f * s)}),
         s);
}

void speaker(Painter& p, Vec2 c, float s, bool sounding) {
  Path body = Path::polygon({c + Vec2(-0.36f * s, -0.12f * s), c + Vec2(-0.18f * s, -0.12f * s),
                             c + Vec2(0.02f * s, -0.3f * s), c + Vec2(0.02f * s, 0.3f * s),
                             c + Vec2(-0.18f * s, 0.12f * s), c + Vec2(-0.36f * s, 0.12f * s)});
  symbol(p, body, s);
  // The silent speaker gets a small ink cross where the sound waves would be, and returns before
  // they are drawn.
  if (!sounding) {
    p.line({c + Vec2(0.12f * s, -0.14f * s), c + Vec2(0.38f * s, 0.14f * s)}, 0.1f * s, kInk);
    p.line({c + Vec2(0.38f * s, -0.14f * s), c + Vec2(0.12f * s, 0.14f * s)}, 0.1f * s, kInk);
    return;
  }
  for (int wave = 1; wave <= 2; ++wave) {
    std::vector<Vec2> arc;
    // Eleven points run from -45 to 45 degrees; the two waves have radii of 0.14 s and 0.28 s.
    for (int i = 0; i <= 10; ++i)
      arc.push_back(polar(c + Vec2(0.02f * s, 0), 0.14f * s * wave, -45.f + 9.f * i));
    p.line(arc, 0.11f * s, kInk);
    p.line(arc, 0.05f * s, kSymbol);
  }
}

void tiltPhone(Painter& p, Vec2 c, float s, bool on) {
  Path phone =
      Path::roundedRect(c.x - 0.16f * s, c.y - 0.3f * s, 0.32f * s, 0.6f * s, 0.06f * s).rotated(20, c);
  symbol(p, phone, s);
  // The screen is turned by the same angle around the same point as the phone, or it would slip
  // out of the body.
  p.fill(Path::roundedRect(c.x - 0.1f * s, c.y - 0.22f * s, 0.2f * s, 0.4f * s, 0.03f * s).rotated(20, c),
         on ? art::kSky : art::kGrey);
  // The arcs run from -25 to 23 degrees on the right and from 155 to 203 on the left.
  for (float side : {-1.f, 1.f}) {
    std::vector<Vec2> arc;
    for (int i = 0; i <= 8; ++i)
      arc.push_back(polar(c, 0.42f * s, (side < 0 ? 180.f : 0.f) - 25.f + 6.f * i));
    p.line(arc, 0.08f * s, kInk);
    p.line(arc, 0.035f * s, on ? art::kYellow : art::kGrey);
  }
  // The slash is drawn last so that it crosses both the phone and the arcs, in red over a wider
  // ink line.
  if (!on) {
    p.line({c + Vec2(-0.36f * s, 0.36f * s), c + Vec2(0.36f * s, -0.36f * s)}, 0.12f * s, kInk);
    p.line({c + Vec2(-0.36f * s, 0.36f * s), c + Vec2(0.36f * s, -0.36f * s)}, 0.06f * s, art::kRed);
  }
}

void letters(Painter& p, Vec2 c, float s, const char* text) {
  p.text(text, s * 0.55f, c, kSymbol, s * 0.05f);
}

}  // namespace assets::icons
