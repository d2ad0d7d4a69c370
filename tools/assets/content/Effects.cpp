// Particle textures, effect strips, balloons, the prize boxes and the hint hand.
#include <cmath>
#include <string>

#include "content/Art.h"
#include "content/Content.h"
#include "content/Screens.h"

namespace assets {

namespace {

using namespace art;

// A round soft blob fading out towards its edge.
Picture softBlob(int size, Color4F colour) {
  // The gradient ends at the circle's own radius, so the blob has no visible rim, and a pixel of
  // margin stays around it. Only alpha changes on the way out; the alpha of `colour` is the
  // opacity at the centre.
  Picture picture(size, size);
  Painter p(picture);
  float r = size / 2.f;
  p.fill(Path::circle({r, r}, r - 1), Paint::radial({r, r}, colour, r - 1, withAlpha(colour, 0)));
  return picture;
}

Picture starPicture(int size, Color4F colour, float outline) {
  Picture picture(size, size);
  Painter p(picture);
  // At size 32 the centre is (16, 17) and the radius 14.72, which leaves a little more room above
  // for the outline.
  starShape(p, {size / 2.f, size / 2.f + 1}, size * 0.46f, colour, outline);
  return picture;
}

Picture helpHand() {
  // The fingertip is the picture's top-left corner: the game anchors the hand there.
  Picture picture(96, 110);
  Painter p(picture);
  // The turn is about the centre of the rounded end, so the fingertip stays put while the rest
  // swings. After the shift its edge is 6 pixels from the left and top, of which the outline takes
  // 4.
  Path finger = Path::roundedRect(0, 0, 26, 70, 13).rotated(-32, {13, 13}).translated(6, 6);
  Path palm = Path::roundedRect(30, 44, 58, 58, 24);
  Path thumb = Path::roundedRect(14, 58, 26, 44, 13).rotated(35, {27, 80});
  Color4F skin = rgb(0xffd2a8);
  // All outlines come before all fills, so the fills hide the ink where finger, palm and thumb
  // overlap and one silhouette remains. Half of each 8 pixel stroke stays visible outside.
  p.stroke(finger, 8, kInk);
  p.stroke(palm, 8, kInk);
  p.stroke(thumb, 8, kInk);
  p.fill(finger, skin);
  p.fill(palm, skin);
  p.fill(thumb, skin);
  p.fill(Path::roundedRect(34, 92, 50, 14, 6), rgb(0x3f8fe8));
  p.stroke(Path::roundedRect(34, 92, 50, 14, 6), 3, kInk);
  return picture;
}

Picture balloon(Color4F colour) {
  Picture picture(84, 130);
  Painter p(picture);
  // Drawn from back to front: the knot covers the upper end of the string, and the body covers the
  // tip of the knot.
  p.line(smoothLine({{42, 96}, {36, 108}, {46, 118}, {40, 128}}), 3, kInk);
  p.shape(Path::polygon({{36, 100}, {48, 100}, {42, 90}}), darker(colour, 0.15f), 3);
  Path body = Path::ellipse({42, 50}, 38, 46);
  p.shape(body, Paint::radial({30, 34}, lighter(colour, 0.35f), 60, colour), 4);
  p.fill(Path::ellipse({28, 30}, 9, 14).rotated(25, {28, 30}), withAlpha(kWhite, 0.7f));
  return picture;
}

// Each name is part of both a frame name in the sheet and the file name of the matching confetti,
// so changing one here renames both. The sheet is written after the loop because it needs all six
// balloons.
void writeBalloons(Pack& pack) {
  struct Colour {
    const char* name;
    Color4F colour;
  };
  const Colour colours[] = {{"Yellow", kYellow}, {"Orange", kOrange}, {"Red", kRed},
                            {"Green", kGreen},   {"Purple", kPurple}, {"Blue", kBlue}};
  SpriteSheet sheet;
  for (const Colour& c : colours) {
    sheet.add(std::string(c.name) + "_ball.png", balloon(c.colour));
    // The burst's confetti: the emitter's colours clamp to white, so the picture gives the colour.
    Picture confetti(20, 20);
    Painter p(confetti);
    p.shape(Path::star({10, 10}, 9, 5, 4), c.colour, 1.5f);
    pack.png(std::string("hd/baloons/") + c.name + ".png", confetti);
  }
  pack.sheet("hd/baloons/balloons.plist", sheet);
}

Picture rays() {
  Picture picture(520, 520);
  Painter p(picture);
  for (int ray = 0; ray < 16; ++ray) {
    // Sixteen steps of 22.5 degrees make a full turn, each with 11 degrees of light and 11.5 of
    // gap; ray 1 runs from 22.5 to 33.5. The even spacing makes the pattern repeat every 22.5
    // degrees.
    float from = ray * 22.5f, to = from + 11.f;
    p.fill(Path::pie({260, 260}, 258, 258, from, to),
           Paint::radial({260, 260}, withAlpha(rgb(0xfff3a0), 0.75f), 258, withAlpha(rgb(0xfff3a0), 0)));
  }
  return picture;
}

Picture topping(int index) {
  const Color4F colours[] = {kRed,    kYellow, kGreen, kBlue,  kPink, kPurple,
                             kOrange, kWhite,  kSky,   kBrown, kRed};
  // Colours repeat after eleven and shapes after four, so the two reds still differ: index 0 is a
  // sprinkle and index 10 a star.
  Color4F colour = colours[index % 11];
  Picture picture(28, 28);
  Painter p(picture);
  switch (index % 4) {
    case 0:  // a sprinkle
      // Sprinkles have indices 0, 4 and 8, which tilts them by 0, 148 and 296 degrees.
      p.shape(Path::roundedRect(4, 11, 20, 7, 3.5f).rotated(index * 37.f, {14, 14}), colour, 2);
      break;
    case 1:
      p.shape(Path::circle({14, 14}, 8), colour, 2);
      shine(p, Path::circle({14, 14}, 8), 0.6f);
      break;
    case 2:
      starShape(p, {14, 15}, 11, colour, 2);
      break;
    default:
      heart(p, {14, 14}, 20, colour, 2);
      break;
  }
  return picture;
}

Picture waves() {
  Picture picture(kScreenWidth, 90);
  Painter p(picture);
  std::vector<Vec2> top;
  // A whole number of crests about 94 pixels apart, so two strips side by side join seamlessly.
  const int crests = 16;
  // Both ends of the strip get a point, 321 in all and 20 steps to a crest. The surface swings
  // between y 12 and 32.
  for (int i = 0; i <= 320; ++i) {
    float x = kScreenWidth * i / 320.f;
    top.push_back({x, 22 + 10 * std::sin(x / kScreenWidth * crests * 6.2832f)});
  }
  // The copy is closed through the bottom corners for filling, while `top` stays an open line for
  // the strokes below.
  std::vector<Vec2> shape = top;
  shape.push_back({static_cast<float>(kScreenWidth), 90});
  shape.push_back({0, 90});
  p.fill(Path::polygon(shape),
         Paint::linear({0, 10}, withAlpha(rgb(0x6fd3ff), 0.95f), {0, 90}, rgb(0x2f8fd8)));
  // Only the surface is inked; outlining the whole shape would draw a dark seam wherever two
  // strips meet.
  p.line(top, 4, kInk);
  std::vector<Vec2> foam;
  for (Vec2 point : top) foam.push_back(point + Vec2(0, 8));
  p.line(foam, 3, withAlpha(kWhite, 0.7f));
  return picture;
}

Picture cloudStrip() {
  Picture picture(520, 150);
  Painter p(picture);
  cloud(p, {110, 90}, 170);
  cloud(p, {300, 70}, 130);
  cloud(p, {440, 100}, 140);
  return picture;
}

// The flag changes colours only, so both boxes have the same geometry and one can replace the
// other without a shift. Ribbon and bow are centred on x = 33, the middle of the picture.
Picture prizeBox(bool coloured) {
  Picture picture(66, 62);
  Painter p(picture);
  Color4F box = coloured ? kRed : rgb(0xa9adb5), ribbon = coloured ? kYellow : rgb(0xd7d9dd);
  p.shape(Path::roundedRect(6, 22, 54, 36, 5), box, 3);
  p.shape(Path::roundedRect(3, 14, 60, 14, 4), lighter(box, 0.15f), 3);
  // The ribbon runs from the top of the lid to the bottom of the box (y 14 to 58), so it has to be
  // painted after both.
  p.fill(Path::rect(27, 14, 12, 44), ribbon);
  p.stroke(Path::rect(27, 14, 12, 44), 2.5f, kInk);
  p.shape(Path::ellipse({24, 10}, 10, 7).rotated(-20, {24, 10}), ribbon, 2.5f);
  p.shape(Path::ellipse({42, 10}, 10, 7).rotated(20, {42, 10}), ribbon, 2.5f);
  return picture;
}

}  // namespace

// May run beside the other parts of the pack: the pictures are all local, and the shared `pack` is
// the only thing written to. Its paths must not be used by another part.
void writeEffects(Pack& pack) {
  pack.png("hd/help_hand.png", helpHand());
  pack.png("hd/star.png", starPicture(32, kYellow, 2));
  pack.png("hd/particle-stars.png", starPicture(32, kWhite, 0));
  pack.png("hd/smoke.png", softBlob(64, rgb(0x8e939c)));
  pack.png("hd/steam.png", softBlob(64, rgb(0xffffff, 0.85f)));
  // Fireworks sparks add their light, a thousand in one burst: faint each, so a burst's dense
  // middle keeps its colour instead of adding up to white.
  pack.png("hd/fire.png", softBlob(32, rgb(0xfff4c2, 0.45f)));
  Picture drop(14, 26);
  // The tip (7, 1) is given at both ends because smoothLine() takes an open line; this brings the
  // curve back to where it began.
  Painter(drop).shape(Path::polygon(smoothLine({{7, 1}, {12, 15}, {7, 24}, {2, 15}, {7, 1}}, 6)),
                      rgb(0x7fc8ff), 2);
  pack.png("hd/rainDrop.png", drop);
  Picture bubble(28, 28);
  {
    Painter p(bubble);
    // The rim reaches 13.25 pixels from the centre, just inside the 14 available.
    p.fill(Path::circle({14, 14}, 12), withAlpha(rgb(0xd8f4ff), 0.35f));
    p.stroke(Path::circle({14, 14}, 12), 2.5f, withAlpha(kWhite, 0.95f));
    p.fill(Path::ellipse({10, 9}, 4, 3), withAlpha(kWhite, 0.9f));
  }
  pack.png("hd/bubble.png", bubble);
  // File names count from 1, the drawing index from 0: Topping_6.png is index 5, a purple circle.
  for (int i = 1; i <= 11; ++i) pack.png("hd/Topping_" + std::to_string(i) + ".png", topping(i - 1));
  pack.png("hd/rays.png", rays());
  pack.png("hd/waves.png", waves());
  pack.png("hd/clouds.png", cloudStrip());
  pack.png("hd/PrizeBoxColor.png", prizeBox(true));
  pack.png("hd/PrizeBoxGray.png", prizeBox(false));
  writeBalloons(pack);
}

}  // namespace assets
