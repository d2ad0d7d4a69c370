/*
 * Paints landscape pieces onto a Painter that the caller has already set up; nothing is kept
 * between calls. Later calls paint over earlier ones, so a scene is built from back to front: sky,
 * hills, then road or pond, trees and houses. The hills and the sand take their outline from one
 * helper, which fits a whole number of waves into the width so that the left and right ends meet
 * at the same height.
 */
#include "content/Scenery.h"

#include <cmath>
#include <numbers>

#include "content/Art.h"

namespace assets::scenery {

using namespace art;

namespace {

constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;

// The outline of a periodic wavy top edge across the picture, closed along the bottom.
Path wavyBand(float width, float bottom, float base, float amplitude, int waves, float phase) {
  // The height swings between base and base - amplitude. Because waves is a whole number, the sine
  // has the same value at x = 0 and x = width. The result holds 97 curve points from left to right
  // and then two bottom corners, an order the callers rely on when they drop the last two.
  std::vector<Vec2> points;
  const int steps = 96;
  for (int i = 0; i <= steps; ++i) {
    float x = width * i / steps;
    float y = base - amplitude * (0.5f + 0.5f * std::sin(kTwoPi * waves * x / width + phase));
    points.push_back({x, y});
  }
  points.push_back({width, bottom});
  points.push_back({0, bottom});
  return Path::polygon(points);
}

}  // namespace

void sky(Painter& p, float horizon) {
  p.fill(Path::rect(0, 0, p.width(), horizon + 40),
         Paint::linear({0, 0}, rgb(0x59b8f5), {0, horizon}, rgb(0xc9ecff)));
}

void hills(Painter& p, float base, float amplitude, int waves, float phase, Color4F colour) {
  Path band = wavyBand(p.width(), p.height() + 10.f, base, amplitude, waves, phase);
  p.fill(band, colour);
  // Only the wavy top is outlined: the band's sides and bottom lie outside the picture.
  std::vector<Vec2> top(band.contours()[0].begin(), band.contours()[0].end() - 2);
  p.line(top, 4, kInk);
}

void meadow(Painter& p, float horizon, Color4F farHills, Color4F ground) {
  sky(p, horizon);
  // The far row lies between horizon - 70 and horizon, the near row between horizon + 20 and
  // horizon + 60; painting the near one second lets it cover the foot of the far one.
  hills(p, horizon, 70, 2, 0.8f, farHills);
  hills(p, horizon + 60, 40, 3, 2.1f, ground);
  p.fill(Path::rect(0, horizon + 60, p.width(), p.height()), ground);
}

void pond(Painter& p, Vec2 centre, float radiusX, float radiusY) {
  Path water = Path::ellipse(centre, radiusX, radiusY);
  p.shape(water,
          Paint::linear(centre - Vec2(0, radiusY), rgb(0x7fd8f0), centre + Vec2(0, radiusY), rgb(0x2f9fd0)),
          5);
  p.fillClipped(
      Path::ellipse(centre + Vec2(-radiusX * 0.3f, -radiusY * 0.35f), radiusX * 0.35f, radiusY * 0.12f),
      withAlpha(kWhite, 0.5f), water);
  for (int pad = 0; pad < 3; ++pad) {
    // For a pond at x 750 with radiusX 380 the pads sit at x 541, 731 and 921, the middle one
    // lower than its neighbours. The pie runs from 30 to 330 degrees, which leaves a 60-degree
    // notch.
    Vec2 at = centre + Vec2(radiusX * (-0.55f + 0.5f * pad), radiusY * (pad == 1 ? 0.2f : -0.1f));
    Path leaf = Path::pie(at, radiusY * 0.55f, radiusY * 0.3f, 30, 330);
    p.shape(leaf, kDarkGreen, 3);
  }
}

void road(Painter& p, float top, float height) {
  float width = static_cast<float>(p.width());
  p.fill(Path::rect(0, top, width, height), rgb(0x7a7f8a));
  p.fill(Path::rect(0, top, width, 8), rgb(0xd9d9d9));
  p.line({{0, top + 1}, {width, top + 1}}, 4, kInk);
  // Dashes about 95 pixels apart, a whole number of them across the tile so that tiles join.
  float dash = width / std::round(width / 95.f);
  // A width of 1500 gives round(15.8) = 16 steps of 93.75. A mark fills 0.2 to 0.7 of its step, so
  // none crosses a tile edge, and an extra pass caused by float rounding would start beyond the
  // right edge.
  for (float x = 0; x < width; x += dash) {
    p.fill(Path::roundedRect(x + dash * 0.2f, top + height / 2 - 4, dash * 0.5f, 8, 4), rgb(0xfff2a6));
  }
}

void underwater(Painter& p) {
  float width = static_cast<float>(p.width()), height = static_cast<float>(p.height());
  // A green-blue lagoon rather than deep blue: blue fish and the silhouettes stand out on it.
  p.fill(Path::rect(0, 0, width, height), Paint::linear({0, 0}, rgb(0x8fe8dc), {0, height}, rgb(0x2fa8a4)));
  for (int ray = 0; ray < 6; ++ray) {
    float x = width * (ray + 0.3f) / 6;
    // The last ray starts at 5.3 / 6 of the width and ends 140 further right, so it stays inside
    // pictures at least 1200 wide.
    p.fill(Path::polygon({{x, 0}, {x + 60, 0}, {x + 140, height * 0.8f}, {x + 40, height * 0.8f}}),
           withAlpha(kWhite, 0.07f));
  }
  Path sand = wavyBand(width, height + 10, height - 50, 24, 4, 0.5f);
  p.fill(sand, rgb(0xf2d38a));
  std::vector<Vec2> top(sand.contours()[0].begin(), sand.contours()[0].end() - 2);
  p.line(top, 4, kInk);
}

void seaweed(Painter& p, Vec2 base, float height, float sway) {
  std::vector<Vec2> stem;
  for (int i = 0; i <= 6; ++i) {
    float t = i / 6.f;
    stem.push_back(base + Vec2(std::sin(t * 5.f) * sway, -height * t));
  }
  std::vector<Vec2> smooth = smoothLine(stem);
  // The wider ink line goes first and shows 2 pixels on either side of the green one.
  p.line(smooth, height * 0.12f + 4, kInk);
  p.line(smooth, height * 0.12f, rgb(0x3fbf6f));
}

}  // namespace assets::scenery

namespace assets::scenery {

void tree(Painter& p, Vec2 base, float height) {
  float trunk = height * 0.14f;
  p.shape(Path::roundedRect(base.x - trunk / 2, base.y - height * 0.45f, trunk, height * 0.45f, trunk * 0.3f),
          kBrown, 3);
  Path crown;
  crown.add(Path::circle(base + Vec2(0, -height * 0.68f), height * 0.3f));
  crown.add(Path::circle(base + Vec2(-height * 0.2f, -height * 0.5f), height * 0.22f));
  crown.add(Path::circle(base + Vec2(height * 0.2f, -height * 0.5f), height * 0.22f));
  // The circles are outlined first; the fill then covers the lines inside the crown and leaves one
  // outline around the whole.
  for (const Path::Contour& contour : crown.contours()) p.stroke(Path(contour), 7, kInk);
  p.fill(crown, kGreen);
  shine(p, Path::circle(base + Vec2(0, -height * 0.68f), height * 0.3f), 0.25f);
}

void building(Painter& p, Vec2 base, float width, float height, Color4F wall, Color4F roof) {
  float left = base.x - width / 2, top = base.y - height;
  p.shape(Path::rect(left, top + height * 0.3f, width, height * 0.7f), wall, 4);
  p.shape(Path::polygon(
              {{left - 10, top + height * 0.32f}, {base.x, top}, {left + width + 10, top + height * 0.32f}}),
          roof, 4);
  glassWindow(p, Path::rect(left + width * 0.15f, top + height * 0.45f, width * 0.28f, height * 0.22f), 3);
  glassWindow(p, Path::rect(left + width * 0.57f, top + height * 0.45f, width * 0.28f, height * 0.22f), 3);
  p.shape(
      Path::roundedRect(base.x - width * 0.12f, base.y - height * 0.28f, width * 0.24f, height * 0.28f, 4),
      kBrown, 3);
}

}  // namespace assets::scenery
