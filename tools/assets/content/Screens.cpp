/*
 * Draws the full-screen backgrounds, the logo screen and two panels, and stores them in the pack.
 * Each picture has a function that builds and returns it, and writeScreenPictures gives the
 * results their paths. The functions share no state, so their order is free, but within one of
 * them later shapes cover earlier ones.
 */
#include "content/Screens.h"

#include <cmath>

#include "content/Art.h"
#include "content/Scenery.h"

namespace assets {

namespace {

using namespace art;

// A mossberry: a round cluster of shiny drupelets with two leaves.
void berry(Painter& p, Vec2 centre, float radius) {
  // Each leaf turns about its own centre, so the 25 degrees tilt it without moving it. The leaves
  // come before the body, which covers their inner ends.
  Path leafLeft =
      Path::ellipse(centre + Vec2(-radius * 0.45f, -radius * 1.05f), radius * 0.5f, radius * 0.22f)
          .rotated(-25, centre + Vec2(-radius * 0.45f, -radius * 1.05f));
  Path leafRight =
      Path::ellipse(centre + Vec2(radius * 0.45f, -radius * 1.05f), radius * 0.5f, radius * 0.22f)
          .rotated(25, centre + Vec2(radius * 0.45f, -radius * 1.05f));
  p.shape(leafLeft, kGreen, radius * 0.06f);
  p.shape(leafRight, kGreen, radius * 0.06f);
  p.shape(Path::circle(centre, radius), rgb(0xc2185b), radius * 0.07f);
  for (int ring = 0; ring < 3; ++ring) {
    // Ring 0 needs its own case, or the berry would have no middle drupelet. The rings hold 1, 6
    // and 12; the outermost reaches 0.72 + 0.24 = 0.96 of the radius and so stays within the body.
    int count = ring == 0 ? 1 : ring * 6;
    for (int i = 0; i < count; ++i) {
      float angle = 6.2832f * i / count + ring * 0.4f;
      Vec2 at = centre + Vec2(std::cos(angle), std::sin(angle)) * (radius * 0.36f * ring);
      Path drupe = Path::circle(at, radius * 0.24f);
      p.shape(drupe,
              Paint::radial(at - Vec2(radius * 0.08f, radius * 0.08f), rgb(0xff5c8a), radius * 0.26f,
                            rgb(0xb0124a)),
              radius * 0.035f);
      p.fill(Path::circle(at + Vec2(-radius * 0.08f, -radius * 0.08f), radius * 0.06f),
             withAlpha(kWhite, 0.8f));
    }
  }
}

Picture logo() {
  Picture picture(kScreenWidth, kScreenHeight);
  Painter p(picture);
  backdrop(p, rgb(0xeafbe3), rgb(0xc7efd6));
  Vec2 middle(kScreenWidth / 2.f, 260);
  p.fill(Path::ellipse(middle + Vec2(0, 150), 330, 60), rgb(0x7fd1e8));
  p.stroke(Path::ellipse(middle + Vec2(0, 150), 330, 60), 6, kInk);
  // The berry ends at y = 360 and the pond's top is at 350, so it dips 10 pixels into the water.
  berry(p, middle + Vec2(0, -10), 110);
  p.text("Mossberry", 86, {middle.x, 455}, rgb(0xc2185b), 6, kWhite);
  p.text("Pond Puzzle", 54, {middle.x, 530}, rgb(0x2f8f3a), 5, kWhite);
  return picture;
}

// Shown centred: what lies within 426 pixels of the middle is seen on every screen.
Picture menuBackground() {
  Picture picture(kScreenWidth, kScreenHeight);
  Painter p(picture);
  float middle = kScreenWidth / 2.f;
  scenery::meadow(p, 470, rgb(0x8fd66b), kGreen);
  scenery::pond(p, {middle, 560}, 380, 60);
  sun(p, {middle - 300, 100}, 52);
  cloud(p, {middle - 150, 90}, 170);
  cloud(p, {middle + 250, 140}, 210);
  // This cloud lies beyond the 426 pixels, so it shows on wider screens alone.
  cloud(p, {middle + 600, 80}, 150);
  // Flowers on the banks, left and right of the pond.
  for (int i = 0; i < 6; ++i) {
    // The pond ends 380 from the middle, so the flowers start at 390. Their centres go on to 435
    // and 480, past what the narrowest screen shows.
    float offset = 390.f + (i % 3) * 45.f;
    flower(p, {i < 3 ? middle - offset : middle + offset, 530.f + (i % 3) * 35.f}, 16,
           i % 2 ? kPink : kYellow);
  }
  return picture;
}

Picture brandBackground() {
  Picture picture(kScreenWidth, kScreenHeight);
  Painter p(picture);
  backdrop(p, rgb(0xfff6e0), rgb(0xffd9b3));
  // 1500 / 80 gives 18 rounds; the last star is centred at 1460, clear of the right edge.
  for (int i = 0; i < kScreenWidth / 80; ++i) {
    heart(p, {60.f + i * 80.f, 40.f + (i % 3) * 10.f}, 30, withAlpha(kPink, 0.5f), 0);
    starShape(p, {100.f + i * 80.f, 610.f - (i % 2) * 12.f}, 14, withAlpha(kYellow, 0.7f), 0);
  }
  return picture;
}

Picture brandBackdrop() {
  Picture picture(kScreenWidth, kScreenHeight);
  Painter p(picture);
  backdrop(p, rgb(0xffffff), rgb(0xdff3ff));
  p.fill(Path::circle({kScreenWidth / 2.f, kScreenHeight / 2.f}, 300), withAlpha(kSky, 0.35f));
  return picture;
}

// The plate behind the edition logo and the centre's name in the details panel.
Picture logoPlate() {
  Picture picture(700, 220);
  Painter p(picture);
  Path plate = Path::roundedRect(6, 6, 688, 208, 50);
  p.shape(plate, Paint::linear({0, 0}, rgb(0x6fc3ff), {0, 220}, rgb(0x2f7fd8)), 6);
  p.fill(Path::circle({169, 110}, 92), withAlpha(kWhite, 0.9f));
  p.stroke(Path::circle({169, 110}, 92), 5, kInk);
  return picture;
}

// The update dialog's panel: wide enough for its longest line ("Please, check internet
// connection." at a twentieth of the screen height, about 630 points) inside the inner frame.
Picture dialogPanel() {
  constexpr int kWidth = 720, kHeight = 400;
  Picture picture(kWidth, kHeight);
  Painter p(picture);
  Path panel = Path::roundedRect(6, 6, kWidth - 12, kHeight - 12, 36);
  p.shape(panel, Paint::linear({0, 0}, rgb(0x5b7bd8), {0, kHeight}, rgb(0x3a4fa8)), 7);
  // The inner frame is 680 wide, which leaves about 25 on either side of the longest line.
  p.stroke(Path::roundedRect(20, 20, kWidth - 40, kHeight - 40, 26), 3, withAlpha(kWhite, 0.5f));
  return picture;
}

}  // namespace

void writeScreenPictures(Pack& pack) {
  // JPEG keeps no transparency, so it serves the pictures that fill the whole screen; the panels
  // with rounded corners are PNG.
  pack.jpeg("hd/Default.jpg", logo());
  pack.jpeg("hd/DefaultBrand.jpg", brandBackdrop());
  pack.jpeg("hd/bg_menu.jpg", menuBackground());
  pack.jpeg("hd/BG_for_Brand.jpg", brandBackground());
  pack.png("hd/substrate.png", logoPlate());
  pack.png("hd/brand/backgroundBrand.png", dialogPanel());
}

}  // namespace assets
