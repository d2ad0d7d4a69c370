/*
 * Builds reusable picture motifs out of layered Painter calls, where later calls cover earlier
 * ones, so the order of statements is the order from back to front. Nearly all sizes are fractions
 * of a radius, width or height passed in, which lets a motif scale as a whole. Y grows downwards,
 * so negative y offsets move a part up. The small motifs serve the larger ones: shine finishes
 * stars, hearts and buttons, the sun borrows eye and smile, and miniCar uses wheel and
 * glassWindow.
 */
#include "content/Art.h"

#include <cmath>
#include <numbers>

namespace assets::art {

namespace {

// With y growing downwards, angles run clockwise from the right: around (50, 50) with radius 10,
// 90 degrees gives (50, 60) and -90 gives (50, 40).
Vec2 onCircle(Vec2 centre, float radius, float degrees) {
  float angle = degrees * std::numbers::pi_v<float> / 180.f;
  return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

}  // namespace

// The gleam is placed by the bounding box but clipped to the shape, so it cannot spill over a
// slanted or curved edge. For a 100 by 50 box its centre lies 33 right of and 14 below the
// top-left corner.
void shine(Painter& p, const Path& shape, float strength) {
  engine::Rect box = shape.bounds();
  Vec2 centre(box.getMinX() + box.size.width * 0.33f, box.getMinY() + box.size.height * 0.28f);
  p.fillClipped(Path::ellipse(centre, box.size.width * 0.3f, box.size.height * 0.18f),
                withAlpha(kWhite, strength), shape);
}

void wheel(Painter& p, Vec2 centre, float radius, Color4F rim, float turn) {
  p.shape(Path::circle(centre, radius), kDarkGrey, radius * 0.1f);
  p.shape(Path::circle(centre, radius * 0.58f), rim, radius * 0.07f);
  p.fill(Path::circle(centre, radius * 0.22f), kGrey);
  p.stroke(Path::circle(centre, radius * 0.22f), radius * 0.05f, kInk);
  // The bolts sit at 45, 135, 225 and 315 degrees plus the turn. A quarter turn maps them onto
  // each other, so only the tread mark below tells such positions apart.
  for (int bolt = 0; bolt < 4; ++bolt) {
    p.fill(Path::circle(onCircle(centre, radius * 0.4f, turn + 45.f + 90.f * bolt), radius * 0.07f), kInk);
  }
  // A lighter tread mark, so a turning wheel is seen to turn.
  p.line({onCircle(centre, radius * 0.78f, turn - 100), onCircle(centre, radius * 0.78f, turn - 80)},
         radius * 0.09f, rgb(0x777d8a));
}

void glassWindow(Painter& p, const Path& frame, float outline) {
  p.shape(frame, kGlass, outline);
  engine::Rect box = frame.bounds();
  Vec2 a(box.getMinX() + box.size.width * 0.25f, box.getMaxY() - box.size.height * 0.15f);
  Vec2 b(box.getMinX() + box.size.width * 0.6f, box.getMinY() + box.size.height * 0.15f);
  // The streak's width follows the shorter side, so it stays in proportion in narrow windows, and
  // clipping cuts it off at the frame.
  p.fillClipped(Path::band({a, b}, std::min(box.size.width, box.size.height) * 0.18f),
                withAlpha(kWhite, 0.7f), frame);
}

void eye(Painter& p, Vec2 centre, float radius, Vec2 look, bool closed) {
  // A shut eye is a line sagging in the middle; the look direction has no effect on it.
  if (closed) {
    p.line({centre + Vec2(-radius, 0), centre + Vec2(0, radius * 0.4f), centre + Vec2(radius, 0)},
           radius * 0.35f, kInk);
    return;
  }
  p.shape(Path::circle(centre, radius), kWhite, radius * 0.2f);
  // A look of length 1 moves the pupil by 0.35 of the radius. With its own radius of 0.5 it then
  // reaches 0.85, still inside the white; beyond a length of about 1.4 it would cross the edge.
  Vec2 pupil = centre + look * (radius * 0.35f);
  p.fill(Path::circle(pupil, radius * 0.5f), kInk);
  p.fill(Path::circle(pupil + Vec2(-radius * 0.18f, -radius * 0.18f), radius * 0.16f), kWhite);
}

void smile(Painter& p, Vec2 centre, float width, float outline) {
  std::vector<Vec2> curve;
  // Thirteen points follow half a sine wave. The ends stay at the centre's height and the middle
  // hangs 0.3 of the width lower: 30 for a width of 100.
  for (int i = 0; i <= 12; ++i) {
    float t = i / 12.f;
    curve.push_back({centre.x - width / 2 + width * t,
                     centre.y + std::sin(t * std::numbers::pi_v<float>) * width * 0.3f});
  }
  p.line(curve, outline, kInk);
}

Path cloudShape(Vec2 centre, float width) {
  // The base is 4.5 of these units wide, 2.25 to each side. The right puff reaches 1.35 + 0.75 =
  // 2.1, so the base alone sets the cloud's width, while the middle puff rises 1.7 units above the
  // centre.
  float r = width / 4.5f;
  Path shape = Path::roundedRect(centre.x - width / 2, centre.y - r * 0.2f, width, r * 1.3f, r * 0.65f);
  Path out;
  out.add(shape);
  out.add(Path::circle(centre + Vec2(-r * 0.9f, -r * 0.25f), r * 0.85f));
  out.add(Path::circle(centre + Vec2(r * 0.35f, -r * 0.6f), r * 1.1f));
  out.add(Path::circle(centre + Vec2(r * 1.35f, -r * 0.05f), r * 0.75f));
  return out;
}

void cloud(Painter& p, Vec2 centre, float width, float outline) {
  Path shape = cloudShape(centre, width);
  // Outline first, then the fill over it, so the overlapping puffs read as one cloud.
  for (const Path::Contour& contour : shape.contours()) p.stroke(Path(contour), outline * 2, kInk);
  // Hides the inner parts of the outlines, including those where puffs overlap, which is why they
  // were stroked at double width.
  p.fill(shape, kWhite);
  // A pale shadow along the bottom: the cloud minus itself moved up.
  Coverage shadow = p.coverage(shape);
  // What remains is the strip that the raised copy no longer covers, 12 pixels high for a cloud
  // 200 wide.
  shadow.subtract(p.coverage(shape.translated(0, -width * 0.06f)));
  p.composite(shadow, rgb(0xdceaf7));
}

void sun(Painter& p, Vec2 centre, float radius, bool face) {
  for (int ray = 0; ray < 12; ++ray) {
    float angle = ray * 30.f;
    Vec2 tip = onCircle(centre, radius * 1.45f, angle);
    // The base corners lie at 0.95 of the radius, inside the disc drawn afterwards, which hides
    // where the rays join it.
    Vec2 left = onCircle(centre, radius * 0.95f, angle - 9),
         right = onCircle(centre, radius * 0.95f, angle + 9);
    p.shape(Path::polygon({left, tip, right}), kOrange, radius * 0.06f);
  }
  Path disc = Path::circle(centre, radius);
  p.shape(disc,
          Paint::radial(centre - Vec2(radius * 0.3f, radius * 0.3f), rgb(0xfff27a), radius * 1.2f, kYellow),
          radius * 0.08f);
  if (!face) return;
  eye(p, centre + Vec2(-radius * 0.35f, -radius * 0.15f), radius * 0.14f, {0, 0.3f});
  eye(p, centre + Vec2(radius * 0.35f, -radius * 0.15f), radius * 0.14f, {0, 0.3f});
  smile(p, centre + Vec2(0, radius * 0.22f), radius * 0.7f, radius * 0.08f);
  p.fill(Path::circle(centre + Vec2(-radius * 0.6f, radius * 0.25f), radius * 0.12f), withAlpha(kRed, 0.35f));
  p.fill(Path::circle(centre + Vec2(radius * 0.6f, radius * 0.25f), radius * 0.12f), withAlpha(kRed, 0.35f));
}

void starShape(Painter& p, Vec2 centre, float radius, Color4F colour, float outline) {
  Path shape = Path::star(centre, radius, radius * 0.48f, 5);
  p.shape(shape, colour, outline);
  shine(p, shape, 0.45f);
}

void heart(Painter& p, Vec2 centre, float size, Color4F colour, float outline) {
  std::vector<Vec2> points;
  for (int i = 0; i < 64; ++i) {
    float t = 2.f * std::numbers::pi_v<float> * i / 64;
    // The curve's x runs from -16 to 16, so dividing by 32 makes the heart exactly `size` wide.
    // Its y points up and is negated below. The tip is at y = -17, so for size 64 it ends 34 below
    // the centre. The exponent is a whole number, so pow accepts negative sines and keeps their
    // sign.
    float x = 16 * std::pow(std::sin(t), 3.f);
    float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    points.push_back({centre.x + x * size / 32, centre.y - y * size / 32});
  }
  Path shape = Path::polygon(points);
  p.shape(shape, colour, outline);
  shine(p, shape);
}

void flower(Painter& p, Vec2 centre, float radius, Color4F petals) {
  for (int petal = 0; petal < 6; ++petal) {
    Vec2 at = onCircle(centre, radius * 0.62f, petal * 60.f);
    p.shape(Path::circle(at, radius * 0.45f), petals, radius * 0.1f);
  }
  // Drawn last to cover the inner edges of the petals, which reach to 0.17 of the radius from the
  // centre.
  p.shape(Path::circle(centre, radius * 0.42f), kYellow, radius * 0.1f);
}

void grass(Painter& p, Vec2 base, float height, Color4F colour) {
  for (int blade = -2; blade <= 2; ++blade) {
    float lean = blade * height * 0.18f;
    Vec2 left = base + Vec2(blade * height * 0.12f - height * 0.08f, 0);
    Vec2 right = base + Vec2(blade * height * 0.12f + height * 0.08f, 0);
    // Outer blades are shorter and lean further out. For a height of 100 the last one on the right
    // is rooted 24 from the base point, and its tip is 60 to the right and 70 up.
    Vec2 tip = base + Vec2(blade * height * 0.12f + lean, -height * (1.f - std::abs(blade) * 0.15f));
    p.shape(Path::polygon({left, tip, right}), colour, height * 0.06f);
  }
}

void backdrop(Painter& p, Color4F top, Color4F bottom) {
  p.fill(Path::rect(0, 0, p.width(), p.height()),
         Paint::linear({0, 0}, top, {0, static_cast<float>(p.height())}, bottom));
}

// An unpressed face stands on a darker copy shifted down, which shows as its side. When pressed,
// that copy is left out and the face moves down by 0.6 of the depth: 4.2 of 7 pixels for a height
// of 100. The picture therefore needs room below the shape for the side and its outline.
void buttonFace(Painter& p, const Path& shape, Color4F colour, bool pressed) {
  engine::Rect box = shape.bounds();
  float depth = std::max(3.f, box.size.height * 0.07f);
  Color4F face = pressed ? darker(colour, 0.18f) : colour;
  Path raised = pressed ? shape.translated(0, depth * 0.6f) : shape;
  if (!pressed) p.fill(shape.translated(0, depth), darker(colour, 0.45f));
  // The gradient is tied to the unshifted box in both states.
  p.shape(raised, Paint::linear({0, box.getMinY()}, lighter(face, 0.3f), {0, box.getMaxY()}, face),
          std::max(3.f, box.size.height * 0.05f));
  shine(p, raised, pressed ? 0.2f : 0.45f);
}

}  // namespace assets::art

namespace assets::art {

// The body overlaps the cabin's lower edge, as it starts at 0.4 of the height and the cabin ends
// at 0.55. The wheels come last, over the body, and reach 1.04 of the height, slightly below the
// nominal box.
void miniCar(Painter& p, Vec2 centre, float width, Color4F body) {
  float h = width * 0.42f;
  float left = centre.x - width / 2, top = centre.y - h / 2;
  float outline = std::max(2.f, width * 0.025f);
  Path cabin = Path::roundedRect(left + width * 0.24f, top, width * 0.44f, h * 0.55f, h * 0.22f);
  p.shape(cabin, body, outline);
  glassWindow(p, Path::roundedRect(left + width * 0.3f, top + h * 0.1f, width * 0.32f, h * 0.36f, h * 0.1f),
              outline * 0.8f);
  Path base = Path::roundedRect(left, top + h * 0.4f, width, h * 0.42f, h * 0.18f);
  p.shape(base, body, outline);
  shine(p, base, 0.3f);
  p.fill(Path::circle({left + width * 0.93f, top + h * 0.55f}, h * 0.07f), kYellow);
  wheel(p, {left + width * 0.24f, top + h * 0.82f}, h * 0.22f, kGrey);
  wheel(p, {left + width * 0.76f, top + h * 0.82f}, h * 0.22f, kGrey);
}

// Covers the picture from its origin, so it has to be painted before anything that goes on the
// card. The insets of 4 and 1 leave room for the two strokes, and both sides must be larger than
// 8.
void card(Painter& p, float width, float height, Color4F colour) {
  Path shape = Path::roundedRect(4, 4, width - 8, height - 8, std::min(width, height) * 0.14f);
  p.shape(shape, Paint::linear({0, 0}, lighter(colour, 0.35f), {0, height}, colour), 7, kWhite);
  p.stroke(Path::roundedRect(1, 1, width - 2, height - 2, std::min(width, height) * 0.15f), 2.5f, kInk);
}

}  // namespace assets::art
