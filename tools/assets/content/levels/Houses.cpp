// The houses: a cottage, a tower and a castle, animated by the houses path (a rising sun,
// drifting clouds, chimney smoke and frame animations).
#include <cmath>
#include <vector>

#include "content/Art.h"
#include "content/Catalogue.h"
#include "content/Cuts.h"
#include "content/Scenery.h"
#include "content/Screens.h"

namespace assets {

namespace {

using namespace art;
using engine::ValueMap;

// The centre has to be the one given to kit.frame for the same part, or the moving part would sit
// beside its painted copy. The frame count must equal the number of frames added under the part's
// name.
ValueMap housePart(LevelKit& kit, Vec2 centre, int frames, double duration) {
  return ValueMap{{"endX", kit.x(centre.x)},
                  {"endY", kit.y(centre.y)},
                  {"animFrames", frames},
                  {"animDuration", duration}};
}

// A window with a cross of bars; lit windows glow yellow.
void crossWindow(Painter& p, float x, float y, float w, float h, bool lit = false) {
  // Bars are drawn the same way for lit and unlit panes, so switching between the two changes
  // nothing but the glass.
  Path frame = Path::roundedRect(x, y, w, h, 6);
  if (lit) {
    p.shape(frame, rgb(0xffe98a), 4);
  } else {
    glassWindow(p, frame);
  }
  p.line({{x + w / 2, y + 2}, {x + w / 2, y + h - 2}}, 4, kInk);
  p.line({{x + 2, y + h / 2}, {x + w - 2, y + h / 2}}, 4, kInk);
}

void door(Painter& p, float x, float y, float w, float h, Color4F colour) {
  // A corner radius of 0.45 of the width gives an almost round arch: 25 pixels for a door 56 wide.
  Path shape = Path::roundedRect(x, y, w, h, w * 0.45f);
  p.shape(shape, colour, 4);
  // Rounding affects the lower corners too, so this strip fills them near the ground. For the
  // cottage's door, which ends at y 332, it covers 324 to 330.
  p.fill(Path::rect(x + 2, y + h - 8, w - 4, 6), colour);
  p.stroke(Path::roundedRect(x + 8, y + 12, w - 16, h - 20, w * 0.3f), 3, darker(colour, 0.3f));
  p.fill(Path::circle({x + w * 0.78f, y + h * 0.58f}, 4), kYellow);
}

Picture skyTile() {
  Picture picture(kScreenWidth, kScreenHeight);
  Painter p(picture);
  // The colour changes from top to bottom and not sideways, so copies of the tile join without a
  // seam.
  p.fill(Path::rect(0, 0, kScreenWidth, kScreenHeight),
         Paint::linear({0, 0}, rgb(0x4fb0f0), {0, kScreenHeight}, rgb(0xd9f2ff)));
  return picture;
}

// A sandy lane along the whole tile just below where the houses stand: a house in the middle of
// any screen, narrow or wide, has it at its door. It waves a whole number of times across the tile.
void lane(Painter& p) {
  std::vector<Vec2> top, bottom;
  // Both ends are included, giving 101 points. The wave is at 498 at either edge of the tile, so
  // neighbouring tiles continue the lane; in between, its upper edge moves from 493 to 503, and
  // the lower edge runs 34 below.
  for (int i = 0; i <= 100; ++i) {
    float x = kScreenWidth * i / 100.f;
    float y = 498 + 5 * std::sin(x / kScreenWidth * 2 * 6.2832f);
    top.push_back({x, y});
    bottom.push_back({x, y + 34});
  }
  std::vector<Vec2> outline = top;
  // The lower edge is appended backwards so that the outline runs around the lane. In forward
  // order the polygon would cross itself.
  outline.insert(outline.end(), bottom.rbegin(), bottom.rend());
  p.fill(Path::polygon(outline), rgb(0xe8c98a));
  // Inking the two long edges separately, not the whole outline, keeps a vertical line from
  // appearing where tiles meet.
  p.line(top, 3, withAlpha(kInk, 0.6f));
  p.line(bottom, 3, withAlpha(kInk, 0.6f));
}

// The ground in front of the sky: hills, grass and a lane, see-through above the hills so the
// sun can rise behind them.
Picture groundTile() {
  // No background is filled in here; the untouched part of the picture is what lets the sky tile
  // show through.
  Picture picture(kScreenWidth, kScreenHeight);
  Painter p(picture);
  // The farther hills come first, and the nearer green ones then cover their feet.
  scenery::hills(p, 400, 70, 2, 1.3f, rgb(0x8fd66b));
  scenery::hills(p, 470, 40, 3, 0.2f, kGreen);
  lane(p);
  for (float x : {120.f, 300.f, 840.f, 1010.f, 1220.f, 1420.f}) grass(p, {x, 600}, 40);
  for (float x : {210.f, 760.f, 940.f, 1130.f, 1330.f})
    flower(p, {x, 560}, 14, x < 500 || x > 1200 ? kPink : kYellow);
  return picture;
}

// This joins both play tiles into one opaque picture. The ground must be laid over the sky before
// the buildings are painted, otherwise the hills and the lane would cover them.
Picture village() {
  Picture picture = skyTile();
  Painter p(picture);
  picture.draw(groundTile(), 0, 0);
  scenery::building(p, {300, 470}, 150, 180, kCream, kRed);
  scenery::building(p, {840, 480}, 130, 160, rgb(0xffd7e8), kBlue);
  cloud(p, {560, 110}, 200);
  sun(p, {1030, 100}, 50);
  return picture;
}

// The sun and clouds go into one sheet for the whole category, while parts belonging to a single
// house are added through its LevelKit.
void writeHouseAnimation(Pack& pack) {
  SpriteSheet sheet;
  Picture sunPicture(160, 160);
  {
    Painter p(sunPicture);
    sun(p, {80, 80}, 52);
  }
  sheet.add("sun.png", sunPicture);
  const float widths[] = {130, 170, 210, 150, 240};
  for (int i = 0; i < 5; ++i) {
    // The picture's size follows the cloud's width with 20 pixels to spare: a width of 130 gives
    // 150 by 100, as 0.62 * 130 = 80.6 is cut to 80. The loop's 5 must match the number of widths.
    Picture picture(static_cast<int>(widths[i]) + 20, static_cast<int>(widths[i] * 0.62f) + 20);
    Painter p(picture);
    cloud(p, {picture.width() / 2.f, picture.height() * 0.58f}, widths[i]);
    sheet.add("cloud_0" + std::to_string(i + 1) + ".png", picture);
  }
  pack.sheet("hd/houses/house-animation.plist", sheet);
}

// --- cottage ----------------------------------------------------------------------------------

void cottageWindow(Painter& p, bool lit) {
  // The animated window has its own function so that the drawing and both frames share one
  // position. Its middle is (247, 219), the centre used for the frames, and 72 by 68 leaves 5
  // pixels around it.
  crossWindow(p, 216, 190, 62, 58, lit);
}

// The middle flower sways against the other two. With a sway of 3 the heads are at 75, 92 and 121
// over stems rooted at 72, 95 and 118. The box is painted last to hide the roots.
void flowerBox(Painter& p, float sway) {
  for (int i = 0; i < 3; ++i) {
    Vec2 base(72.f + 23 * i, 252);
    Vec2 head = base + Vec2(sway * (i % 2 ? -1.f : 1.f), -20);
    p.line({base, head}, 3, kDarkGreen);
    flower(p, head, 9, i == 1 ? kPurple : kPink);
  }
  p.shape(Path::rect(58, 250, 72, 16), kBrown, 3);
}

void drawCottage(Painter& p) {
  // The chimney precedes the roof, whose slope then covers its lower end.
  p.shape(Path::rect(226, 56, 38, 80), rgb(0xc0553a), 4);
  p.shape(Path::rect(220, 48, 50, 14), darker(rgb(0xc0553a), 0.2f), 4);
  Path walls = Path::rect(40, 150, 260, 182);
  p.shape(walls, kCream, 5);
  Path roof = Path::polygon({{14, 168}, {170, 36}, {326, 168}});
  p.shape(roof, kRed, 5);
  shine(p, roof, 0.25f);
  // Tile rows follow the slope of the roof, which is 156 to either side over a height of 132. At y
  // 69 the half width is 33 * 156 / 132 = 39, and the line stops 8 short of the edge.
  for (int row = 1; row <= 3; ++row) {
    float y = 36 + row * 33.f, half = (y - 36) * 156 / 132;
    p.line({{170 - half + 8, y}, {170 + half - 8, y}}, 3, darker(kRed, 0.25f));
  }
  p.shape(Path::circle({170, 118}, 16), kGlass, 4);
  door(p, 142, 220, 56, 112, kBrown);
  crossWindow(p, 62, 190, 62, 58);
  // The right window is drawn dark, like the first frame of its animation, and the flower box with
  // no sway, halfway between its two frames.
  cottageWindow(p, false);
  flowerBox(p, 0);
}

void animateCottage(LevelKit& kit) {
  // Smoke starts over the middle of the chimney's cap, which spans 220 to 270 with its top at y
  // 48.
  kit.anim()["smoke"] = ValueMap{{"endX", kit.x(245)}, {"endY", kit.y(46)}, {"angle", 90.0}};
  kit.frame("window_01.png", {247, 219}, 72, 68, [](Painter& p) { cottageWindow(p, false); });
  kit.frame("window_02.png", {247, 219}, 72, 68, [](Painter& p) { cottageWindow(p, true); });
  kit.anim()["window"] = housePart(kit, {247, 219}, 2, 0.8);
  kit.frame("flowers_01.png", {94, 240}, 96, 52, [](Painter& p) { flowerBox(p, -3); });
  kit.frame("flowers_02.png", {94, 240}, 96, 52, [](Painter& p) { flowerBox(p, 3); });
  kit.anim()["flowers"] = housePart(kit, {94, 240}, 2, 0.5);
  kit.anim()["Sounds"] = ValueMap{{"doorBell", 1.5}, {"birds", 3.0}};
}

LevelDesign cottage() {
  using namespace cuts;
  // The chimney must come before the roof, since the area above 171 contains it; its slanted lower
  // edge runs about 4 pixels above the roof's slope. The door's cut leaves 3 pixels around the
  // door at the sides and top. The last knob, at y 198, fits between the roof's cut and the
  // door's.
  return {"house1",
          340,
          340,
          drawCottage,
          {{Path::polygon({{218, -100}, {272, -100}, {272, 118}, {218, 73}}), ""},
           {withKnob(above(171), {170, 171}, 13), ""},
           {Path::roundedRect(139, 217, 62, 120, 27), ""},
           {withKnob(leftOf(170), {170, 198}, 12), ""},
           {Path(), ""}},
          animateCottage};
}

// --- tower ------------------------------------------------------------------------------------

void flag(Painter& p, int frame) {
  // The pole and the outer tip stay still while the middle of the cloth moves: its upper and lower
  // points are at 11 and 35 in frame 1, 16 and 30 in frame 2, and 21 and 25 in frame 3.
  float wave = (frame - 2) * 5.f;
  p.line({{150, 58}, {150, 10}}, 4, kInk);
  p.shape(Path::polygon(smoothLine({{152, 12}, {174, 16 + wave}, {198, 22}, {174, 30 - wave}, {152, 36}}, 4)),
          kRed, 3);
}

void towerWindow(Painter& p, bool cat) {
  crossWindow(p, 172, 160, 56, 56);
  // Without the cat this is just the plain window, which serves as the still picture and as the
  // first frame. The cat is painted after the bars and therefore sits in front of them, and its
  // head covers the base of its ears.
  if (!cat) return;
  Vec2 c(200, 196);
  p.shape(Path::polygon({c + Vec2(-16, -8), c + Vec2(-12, -24), c + Vec2(-4, -12)}), kOrange, 3);
  p.shape(Path::polygon({c + Vec2(16, -8), c + Vec2(12, -24), c + Vec2(4, -12)}), kOrange, 3);
  p.shape(Path::ellipse(c, 18, 15), kOrange, 3);
  eye(p, c + Vec2(-7, -3), 4);
  eye(p, c + Vec2(7, -3), 4);
  p.fill(Path::circle(c + Vec2(0, 5), 2.5f), kPink);
}

void drawTower(Painter& p) {
  // The flag goes first because the roof's tip at y 56 has to cover the foot of the pole at 58.
  flag(p, 2);
  Path walls = Path::rect(50, 130, 200, 222);
  p.shape(walls, rgb(0xa8d8ff), 5);
  Path roof = Path::polygon({{34, 142}, {150, 56}, {266, 142}});
  p.shape(roof, kPurple, 5);
  shine(p, roof, 0.25f);
  p.shape(Path::circle({150, 112}, 14), kGlass, 4);
  crossWindow(p, 72, 160, 56, 56);
  towerWindow(p, false);
  crossWindow(p, 72, 228, 56, 52);
  crossWindow(p, 172, 228, 56, 52);
  door(p, 122, 290, 56, 62, kRed);
}

void animateTower(LevelKit& kit) {
  for (int frame = 1; frame <= 3; ++frame) {
    kit.frame("flag_0" + std::to_string(frame) + ".png", {176, 30}, 64, 56,
              [frame](Painter& p) { flag(p, frame); });
  }
  kit.anim()["flag"] = housePart(kit, {176, 30}, 3, 0.25);
  // Both frames are centred on the middle of the window, (172 + 28, 160 + 28), and leave 4 pixels
  // around it, so the entire window is replaced when the cat appears.
  kit.frame("cat_01.png", {200, 188}, 64, 64, [](Painter& p) { towerWindow(p, false); });
  kit.frame("cat_02.png", {200, 188}, 64, 64, [](Painter& p) { towerWindow(p, true); });
  kit.anim()["cat"] = housePart(kit, {200, 188}, 2, 1.5);
  kit.anim()["Sounds"] = ValueMap{{"birds", 0.5}, {"Loop", engine::ValueVector{"birds"}}};
}

LevelDesign tower() {
  using namespace cuts;
  // The roof is cut just below its eaves, which are at 142 plus half an outline. The knob on the
  // vertical cut, at (150, 222), lies between the two columns of windows and clear of the door.
  return {"house2",
          300,
          360,
          drawTower,
          {{withKnob(above(146), {150, 146}, 12), ""},
           {Path::roundedRect(119, 287, 62, 70, 26), ""},
           {withKnob(leftOf(150), {150, 222}, 12), ""},
           {Path(), ""}},
          animateTower};
}

// --- castle -----------------------------------------------------------------------------------

void torch(Painter& p, Vec2 at, int frame) {
  // The flame is painted over the top of the stick. Its foot is fixed and the tip leans 3 pixels
  // left in frame 1 and 3 right in any other.
  p.shape(Path::rect(at.x - 4, at.y, 8, 22), kBrown, 3);
  float lean = frame == 1 ? -3.f : 3.f;
  Path flame = Path::polygon(
      smoothLine({at + Vec2(-9, 0), at + Vec2(lean, -26), at + Vec2(9, 0), at + Vec2(-9, 0)}, 6));
  p.shape(flame, kOrange, 3);
  p.fill(Path::ellipse(at + Vec2(lean * 0.3f, -6), 4, 7), kYellow);
}

// This overload paints one castle tower with its left wall at x; the overload without parameters
// is the level called house2. The roof overhangs the 80 pixel body by 8 on both sides, which the
// cuts of the castle have to allow for.
void tower(Painter& p, float x) {
  Path body = Path::rect(x, 90, 80, 222);
  p.shape(body, rgb(0xc9ccd6), 5);
  Path cone = Path::polygon({{x - 8, 98}, {x + 40, 12}, {x + 88, 98}});
  p.shape(cone, kBlue, 5);
  shine(p, cone, 0.3f);
  p.shape(Path::roundedRect(x + 30, 150, 20, 40, 10), rgb(0x3a3550), 3);
}

void drawCastle(Painter& p) {
  Color4F stone = rgb(0xb3b8c6);
  // The teeth reach 6 pixels below the top of the wall, and the wall painted afterwards hides
  // their feet.
  for (int tooth = 0; tooth < 5; ++tooth) p.shape(Path::rect(96.f + 40 * tooth, 110, 26, 26), stone, 4);
  Path wall = Path::rect(90, 130, 200, 182);
  p.shape(wall, stone, 5);
  for (int row = 0; row < 4; ++row)
    p.line({{94, 160.f + 36 * row}, {286, 160.f + 36 * row}}, 2, darker(stone, 0.2f));
  // Towers follow the wall and cover its ends: the wall spans 90 to 290, and the towers reach in
  // to 100 and 280.
  tower(p, 20);
  tower(p, 280);
  Path gate = Path::roundedRect(150, 212, 80, 100, 40);
  p.shape(gate, kBrown, 5);
  for (int bar = 1; bar < 4; ++bar) p.line({{150.f + 20 * bar, 222}, {150.f + 20 * bar, 310}}, 3, kInk);
  torch(p, {128, 196}, 1);
  torch(p, {252, 196}, 1);
}

void animateCastle(LevelKit& kit) {
  // The explicit std::pair in the first entry fixes the element type of the list, which the second
  // entry then takes. Each name serves both as the key in the list and as the start of the frame
  // files' names.
  for (auto [name, at] : {std::pair{"torchleft", Vec2(128, 196)}, {"torchright", Vec2(252, 196)}}) {
    for (int frame = 1; frame <= 2; ++frame) {
      kit.frame(std::string(name) + "_0" + std::to_string(frame) + ".png", at + Vec2(0, -4), 28, 60,
                [at = at, frame](Painter& p) { torch(p, at, frame); });
    }
    kit.anim()[name] = housePart(kit, at + Vec2(0, -4), 2, 0.3);
  }
  kit.anim()["Sounds"] = ValueMap{{"tada", 0.5}};
}

LevelDesign castle() {
  using namespace cuts;
  // The tower cuts step outwards near the roofs: x 103 clears the body, which ends at 100, and 111
  // clears the eaves at 108, both with the outline. The right side mirrors this across the 380
  // pixel width, 277 and 269. Both towers come before the gate and the battlements because the
  // area above 160 would otherwise take their tops.
  return {"house3",
          380,
          320,
          drawCastle,
          {{withKnob(Path::polygon(
                         {{-kFar, -kFar}, {111, -kFar}, {111, 104}, {103, 104}, {103, kFar}, {-kFar, kFar}}),
                     {103, 262}, 12),
            ""},
           {Path::polygon({{kFar, -kFar}, {269, -kFar}, {269, 104}, {277, 104}, {277, kFar}, {kFar, kFar}}),
            "", knob({277, 250}, 12)},
           {Path::roundedRect(147, 209, 86, 108, 42), ""},
           {withKnob(above(160), {190, 160}, 12), ""},
           {Path(), ""}},
          animateCastle};
}

}  // namespace

CategoryDesign housesCategory() {
  CategoryDesign category;
  category.name = "houses";
  category.folder = "hd/houses/";
  category.levelsPlist = "houses_levels.plist";
  category.colour = kOrange;
  category.menuBackground = village;
  category.firstTile = groundTile;
  category.secondTile = skyTile;
  // This goes with groundTile, which is transparent above the hills; the sky belongs to the second
  // tile.
  category.firstTileSeeThrough = true;
  category.levels = {cottage(), tower(), castle()};
  category.groups = {3};
  category.menuSheet = 1;
  // The sun and clouds aren't part of a single level, so they are written through this hook.
  category.extras = writeHouseAnimation;
  return category;
}

}  // namespace assets
