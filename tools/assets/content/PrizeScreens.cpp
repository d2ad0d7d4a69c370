// The prize screens: the gift box that is unwrapped in nine taps, the prize loading screen and
// the collection screen.
#include <cmath>
#include <functional>
#include <string>

#include "content/Art.h"
#include "content/Content.h"
#include "content/Screens.h"

namespace assets {

namespace {

using namespace art;

constexpr int kBoxFrame = 280;  // every gift-box frame is this square, the box's centre in its middle
constexpr Color4F kPaper = rgb(0xff6fae), kCardboard = rgb(0xd8a25e);
constexpr int kPieces = 6;

// The wrapping paper in six torn-off pieces: three columns over two rows of the box.
Path paperPiece(int index) {
  // Pieces 0 to 5 run left to right, the upper row first. Index 4 gives column 1 of the lower row:
  // left 112, top 168, right 170, bottom 254. The grid spans 54 to 228 across and 92 to 254 down,
  // a little beyond the box body, so callers clip it to the box.
  float left = 54 + (index % 3) * 58.f, top = index < 3 ? 92.f : 168.f;
  float right = left + 58, bottom = index < 3 ? 168.f : 254.f;
  std::vector<Vec2> outline;
  // Each side has seven points, and every odd one is pushed 6 pixels right or down. Opposite sides
  // are pushed the same way, so the bottom of one piece is the very line that is the top of the
  // piece below it, and likewise for left and right. Neighbours therefore meet without gap or
  // overlap. The corners have even steps and stay on the grid.
  for (int step = 0; step <= 6; ++step)
    outline.push_back({left + (right - left) * step / 6, top + (step % 2) * 6.f});
  for (int step = 0; step <= 6; ++step)
    outline.push_back({right + (step % 2) * 6.f, top + (bottom - top) * step / 6});
  for (int step = 6; step >= 0; --step)
    outline.push_back({left + (right - left) * step / 6, bottom + (step % 2) * 6.f});
  for (int step = 6; step >= 0; --step)
    outline.push_back({left + (step % 2) * 6.f, top + (bottom - top) * step / 6});
  return Path::polygon(outline);
}

// The body and lid rectangles, used to clip the paper. cardboardBox and the two strokes at the end
// of giftBox repeat the same numbers, so a change to the box's size has to be made in all of them.
Path boxShape() {
  Path shape = Path::rect(60, 120, 160, 130);
  shape.add(Path::rect(48, 96, 184, 36));
  return shape;
}

void cardboardBox(Painter& p) {
  // The body goes first because the lid, which reaches down to 132, covers its top 12 pixels.
  p.shape(Path::rect(60, 120, 160, 130), kCardboard, 5);
  p.shape(Path::rect(48, 96, 184, 36), lighter(kCardboard, 0.15f), 5);
  p.fill(Path::rect(128, 98, 24, 32), withAlpha(rgb(0xf2e3b0), 0.9f));
}

// The box with the first `torn` pieces of paper gone.
void giftBox(Painter& p, int torn) {
  // The whole cardboard box is painted under the paper, so a missing piece simply uncovers it.
  cardboardBox(p);
  Path shape = boxShape();
  Path paper;
  // Pieces go in index order: with `torn` 2, pieces 2 to 5 remain. With `torn` 6 the path stays
  // empty and the paper, stars and ribbon are all skipped.
  for (int piece = torn; piece < kPieces; ++piece) paper.add(paperPiece(piece));
  if (!paper.empty()) {
    p.fillClipped(paper, kPaper, shape);
    for (int dot = 0; dot < 24; ++dot) {
      // The place depends on `dot` alone, so the pattern stays put from one tearing stage to the
      // next. Dot 5 lands at 64 + 185 % 150 = 99 and 104 + 265 % 140 = 229.
      Vec2 at(64.f + (dot * 37) % 150, 104.f + (dot * 53) % 140);
      Path star = Path::star(at, 7, 3, 5);
      Coverage inside = p.coverage(star);
      // Cutting each star to the remaining paper makes it vanish, in part if need be, along with
      // the piece it lies on. The ribbon below is treated the same way.
      inside.intersect(p.coverage(paper));
      p.composite(inside, kYellow);
    }
    Coverage ribbon = p.coverage(Path::rect(126, 96, 28, 154));
    ribbon.intersect(p.coverage(paper));
    p.composite(ribbon, rgb(0xffd23f));
  }
  // The paper has covered the outlines drawn by cardboardBox, so they are stroked again on top.
  p.stroke(Path::rect(60, 120, 160, 130), 5, kInk);
  p.stroke(Path::rect(48, 96, 184, 36), 5, kInk);
  // The bow sits over piece 1, which spans 112 to 170, so it goes when that piece does, at `torn`
  // 2.
  if (torn < 2) {
    p.shape(Path::ellipse({118, 82}, 24, 14).rotated(-20, {118, 82}), kYellow, 4);
    p.shape(Path::ellipse({162, 82}, 24, 14).rotated(20, {162, 82}), kYellow, 4);
    p.shape(Path::circle({140, 90}, 10), kOrange, 4);
  }
}

Picture frame(int width, int height, const std::function<void(Painter&)>& draw, Vec2 shift = {}) {
  Picture picture(width, height);
  Painter p(picture);
  // Centres the 280-pixel box drawing in a frame of another size: a 320 x 360 frame moves it by
  // (20, 40). `shift` is added to that.
  p.setOrigin(Vec2((width - kBoxFrame) / 2.f, (height - kBoxFrame) / 2.f) + shift);
  draw(p);
  return picture;
}

// The picture scaled by (sx, sy) about the middle of its bottom edge, in a frame of the same size.
Picture squashed(const Picture& picture, float sx, float sy, int lift) {
  Picture out(picture.width(), picture.height());
  // Sizes are cut down to whole pixels. A 280-pixel picture at 0.2 becomes 56 wide, placed at x
  // 112, y 224; at 1.1 it becomes 308, placed at x -14, y -28, so it reaches past the frame's
  // sides and top while its bottom edge stays put. `lift` then raises it.
  int w = static_cast<int>(picture.width() * sx), h = static_cast<int>(picture.height() * sy);
  out.draw(picture.resized(w, h), (picture.width() - w) / 2, picture.height() - h - lift);
  return out;
}

void writeGiftSheets(Pack& pack) {
  Picture wrapped = frame(kBoxFrame, kBoxFrame, [](Painter& p) { giftBox(p, 0); });
  SpriteSheet appearance;
  const float grow[] = {0.2f, 0.45f, 0.7f, 0.95f, 1.1f, 1.0f};
  for (int i = 0; i < 6; ++i)
    appearance.add("gift_appearance_" + std::to_string(i + 1) + ".png",
                   squashed(wrapped, grow[i], grow[i], 0));
  pack.sheet("hd/Prize/New/GiftAppearanceAnimation.plist", appearance);

  for (int torn = 1; torn <= kPieces; ++torn) {
    pack.png("hd/Prize/New/gift" + std::to_string(torn) + ".png",
             frame(kBoxFrame, kBoxFrame, [torn](Painter& p) { giftBox(p, torn); }));
    SpriteSheet piece;
    for (int step = 1; step <= 6; ++step) {
      Picture flying = frame(kBoxFrame, kBoxFrame, [torn, step](Painter& p) {
        Path shape = paperPiece(torn - 1);
        engine::Rect box = shape.bounds();
        Vec2 middle(box.getMidX(), box.getMidY());
        float side = torn % 3 == 1 ? -1.f : torn % 3 == 0 ? 1.f : 0.3f;
        Path moved = shape.rotated(side * step * 12.f, middle).translated(side * step * 10.f, -step * 13.f);
        p.shape(moved, kPaper, 3);
      });
      flying.multiplyAlpha(1.f - step / 7.f);
      piece.add("piece" + std::to_string(torn) + "_" + std::to_string(step) + ".png", flying);
    }
    pack.sheet("hd/Prize/New/Piece" + std::to_string(torn) + ".plist", piece);
  }

  Picture plain = frame(kBoxFrame, 340, cardboardBox, {0, 30});
  SpriteSheet jump;
  const float shape[6][3] = {{1, 1, 0},  {1.12f, 0.85f, 0},  {0.92f, 1.08f, 30},
                             {1, 1, 56}, {0.95f, 1.04f, 28}, {1.1f, 0.9f, 0}};
  for (int i = 0; i < 6; ++i) {
    jump.add("gift_jump_" + std::to_string(i + 1) + ".png",
             squashed(plain, shape[i][0], shape[i][1], static_cast<int>(shape[i][2])));
  }
  pack.sheet("hd/Prize/New/GiftJump.plist", jump);

  // The scene lifts the glowing box by a quarter of this sheet's texture height above the middle:
  // one row of frames keeps that to a quarter of a frame.
  SpriteSheet glow;
  glow.packInOneRow();
  for (int i = 1; i <= 8; ++i) {
    glow.add("gift_glow_" + std::to_string(i) + ".png", frame(320, 360, [i](Painter& p) {
               float strength = i / 8.f;
               for (int ray = 0; ray < 9; ++ray) {
                 float angle = -160.f + ray * 17.5f + i * 2;
                 p.fill(Path::pie({140, 120}, 170 * strength + 30, 170 * strength + 30, angle, angle + 8),
                        withAlpha(rgb(0xfff3a0), 0.3f + 0.5f * strength));
               }
               p.shape(Path::rect(60, 120, 160, 130), kCardboard, 5);
               p.fill(Path::rect(66, 122, 148, 20), darker(kCardboard, 0.4f));
               p.shape(Path::rect(48, 96, 184, 36)
                           .rotated(-25.f * strength - 10, {48, 132})
                           .translated(-30 * strength, -20),
                       lighter(kCardboard, 0.15f), 5);
               for (int sparkle = 0; sparkle < i; ++sparkle) {
                 starShape(p, {90.f + (sparkle * 47) % 110, 70.f - (sparkle * 29) % 60}, 8, kYellow, 2);
               }
             }));
  }
  pack.sheet("hd/Prize/New/OpenBox.plist", glow);
}

constexpr Color4F kFestivePurple = rgb(0x5a2fb0);

// Confetti strewn over a picture, about 70 pieces per screen.
void confetti(Painter& p) {
  const Color4F colours[] = {kYellow, kPink, kGreen, kSky, kOrange};
  int pieces = 70 * p.height() / kScreenHeight;
  for (int i = 0; i < pieces; ++i) {
    Vec2 at(static_cast<float>((i * 197) % p.width()), static_cast<float>((i * 131) % p.height()));
    p.fill(Path::roundedRect(at.x, at.y, 14, 6, 3).rotated(i * 23.f, at), colours[i % 5]);
  }
}

Picture festive() {
  Picture picture(kScreenWidth, kScreenHeight);
  Painter p(picture);
  p.fill(Path::rect(0, 0, kScreenWidth, kScreenHeight),
         Paint::radial({kScreenWidth / 2.f, kScreenHeight / 2.f}, rgb(0xb58cff), 650, kFestivePurple));
  confetti(p);
  return picture;
}

// The gift box's room, two screens high. The scene stands it on the bottom of the screen, so the
// box is seen in the lower half; at the reveal the picture slides down by the screen height less
// 30 points, and the upper half comes into view with a warm glow in the middle, where the car grows.
Picture giftRoom() {
  constexpr int kHeight = 2 * kScreenHeight;
  constexpr float kMiddle = kScreenWidth / 2.f;
  // The screen's middle after the slide, in the picture's rows.
  constexpr float kRevealMiddle = kScreenHeight / 2.f + 30;
  Picture picture(kScreenWidth, kHeight);
  Painter p(picture);
  p.fill(Path::rect(0, 0, kScreenWidth, kHeight),
         Paint::linear({0, 0}, rgb(0x3a2394), {0, kScreenHeight}, kFestivePurple));
  p.fill(Path::rect(0, 0, kScreenWidth, kHeight),
         Paint::radial({kMiddle, kHeight - kScreenHeight / 2.f}, rgb(0xb58cff), 650,
                       withAlpha(kFestivePurple, 0)));
  p.fill(Path::rect(0, 0, kScreenWidth, kHeight),
         Paint::radial({kMiddle, kRevealMiddle}, rgb(0xffc7ec), 520, withAlpha(rgb(0xb58cff), 0)));
  for (int ray = 0; ray < 12; ++ray) {
    float from = ray * 30.f;
    p.fill(Path::pie({kMiddle, kRevealMiddle}, 700, 700, from, from + 12),
           Paint::radial({kMiddle, kRevealMiddle}, withAlpha(rgb(0xfff3a0), 0.35f), 700,
                         withAlpha(rgb(0xfff3a0), 0)));
  }
  for (int i = 0; i < 36; ++i) {
    Vec2 at(static_cast<float>((i * 263) % kScreenWidth), 20.f + (i * 157) % (kScreenHeight + 40));
    starShape(p, at, 7.f + (i % 3) * 4, withAlpha(kYellow, 0.85f), 0);
  }
  confetti(p);
  return picture;
}

// A showroom with two long shelves where the collection's rows of cars stand.
Picture showroom() {
  Picture picture(kScreenWidth, kScreenHeight);
  Painter p(picture);
  p.fill(Path::rect(0, 0, kScreenWidth, kScreenHeight),
         Paint::linear({0, 0}, rgb(0xffe9c2), {0, kScreenHeight}, rgb(0xf5c98f)));
  for (float y : {282.f, 528.f}) {
    // Starting at -10 and running 20 wider than the screen keeps the shelf's end outlines out of
    // sight.
    p.shape(Path::rect(-10, y, kScreenWidth + 20.f, 18), kBrown, 4);
    p.fill(Path::rect(0, y + 20, kScreenWidth, 10), withAlpha(kInk, 0.15f));
  }
  for (int i = 0; i < 8; ++i) starShape(p, {70.f + i * 145, 40}, 14, withAlpha(kYellow, 0.8f), 2);
  return picture;
}

Picture bar(int width, int height, const Paint& fill, float outline) {
  Picture picture(width, height);
  Painter p(picture);
  // The inset of half the outline plus one pixel keeps the stroke inside the picture; with no
  // outline a one-pixel margin remains.
  p.shape(Path::roundedRect(outline / 2 + 1, outline / 2 + 1, width - outline - 2, height - outline - 2,
                            std::min(width, height) / 2.f - 2),
          fill, outline);
  return picture;
}

void writeLoadingAndCollection(Pack& pack) {
  Picture loading = festive();
  pack.jpeg("hd/bg_loading_prizes.jpg", loading, 75);
  pack.jpeg("hd/bg_prizes.jpg", loading, 60);
  pack.png("hd/prize_bar_0.png", bar(74, 324, withAlpha(kWhite, 0.35f), 6));
  pack.png("hd/prize_bar_1.png", bar(74, 324, Paint::linear({0, 0}, kYellow, {0, 324}, kGreen), 0));
  Picture trophy(96, 96);
  {
    Painter p(trophy);
    starShape(p, {48, 50}, 40, kYellow, 4);
  }
  pack.png("hd/prizes_.png", trophy);

  pack.jpeg("hd/screen_for_gift_new.jpg", showroom(), 75);
  Picture dim(kScreenWidth, kScreenHeight);
  Painter(dim).fill(Path::rect(0, 0, kScreenWidth, kScreenHeight), rgb(0x10142a));
  // JPEG holds no transparency, so this is a solid dark picture.
  pack.jpeg("hd/FG_for_gift.jpg", dim, 60);
  pack.png("hd/bar_00.png", bar(440, 44, withAlpha(kWhite, 0.6f), 5));
  pack.png("hd/bar_02.png", bar(400, 22, rgb(0xc9a06a), 3));
  pack.png("hd/bar_01.png", bar(400, 22, kOrange, 3));
  pack.png("hd/bar_0.png", bar(420, 30, withAlpha(kWhite, 0.6f), 4));
  pack.png("hd/bar_1.png", bar(420, 30, kGreen, 0));
}

}  // namespace

void writePrizeScreens(Pack& pack) {
  pack.jpeg("hd/Prize/New/BackGroundPrizeLayer.jpg", giftRoom(), 75);
  writeGiftSheets(pack);
  writeLoadingAndCollection(pack);
}

}  // namespace assets
