// Plants: an apple tree, a sunflower and a fir tree, animated by the generic list (rain,
// clouds, turning rays, falling apples, a buzzing bee, a spinning star).
#include <vector>

#include "content/Art.h"
#include "content/Catalogue.h"
#include "content/Cuts.h"
#include "content/Scenery.h"
#include "content/Screens.h"
#include "content/levels/Generic.h"

namespace assets {

namespace {

using namespace art;
using namespace generic;

// A pale spring meadow, so that the green leaves and crowns of the parts stand out on it, with
// trees standing at `trees` (x) or flowers when there are none.
Picture meadowTile(const std::vector<float>& trees) {
  // Later calls paint over earlier ones, so the meadow goes down first, then the trees or flowers,
  // then the grass tufts. With no trees, the flowers alternate between y 560 and 590, and each
  // third one, starting with the first, is yellow instead of pink.
  Picture picture(kScreenWidth, kScreenHeight);
  Painter p(picture);
  scenery::meadow(p, 430, rgb(0xd6f2bd), rgb(0xb8e595));
  if (!trees.empty()) {
    for (float x : trees) scenery::tree(p, {x, 520}, 200);
  } else {
    for (int i = 0; i < kScreenWidth / 120; ++i)
      flower(p, {140.f + i * 120, 560.f + (i % 2) * 30}, 15, i % 3 ? kPink : kYellow);
  }
  for (float x : {90.f, 420.f, 700.f, 1050.f, 1320.f}) grass(p, {x, 610}, 36, kDarkGreen);
  return picture;
}

// Shown centred on the main menu.
Picture forest() {
  float middle = kScreenWidth / 2.f;
  Picture picture = meadowTile({middle - 330, middle + 330});
  Painter p(picture);
  sun(p, {middle - 10, 110}, 56);
  cloud(p, {middle - 270, 90}, 160);
  cloud(p, {middle + 270, 130}, 190);
  cloud(p, {middle - 620, 120}, 150);
  return picture;
}

// --- apple tree -------------------------------------------------------------------------------

void apple(Painter& p, Vec2 at) {
  Path fruit = Path::circle(at, 14);
  p.shape(fruit, kRed, 3);
  shine(p, fruit, 0.6f);
  p.line({at + Vec2(0, -12), at + Vec2(3, -20)}, 3, kBrown);
}

void drawAppleTree(Painter& p) {
  p.shape(Path::ellipse({170, 344}, 96, 12), kGreen, 4);
  p.shape(Path::polygon({{150, 200}, {190, 200}, {202, 344}, {138, 344}}), kBrown, 5);
  Path crown;
  // Only the first element names std::tuple. The braced ones after it take their type from it, so
  // it must stay spelled out, with float values.
  for (auto [x, y, r] : {std::tuple{170.f, 124.f, 96.f},
                         {92.f, 162.f, 62.f},
                         {248.f, 162.f, 62.f},
                         {124.f, 72.f, 60.f},
                         {216.f, 72.f, 60.f}}) {
    crown.add(Path::circle({x, y}, r));
  }
  // All the circles are stroked before the fill, which then covers every line inside the crown and
  // leaves one outline round the whole shape. Drawing each circle with shape() would leave ink
  // arcs across the leaves.
  for (const Path::Contour& contour : crown.contours()) p.stroke(Path(contour), 10, kInk);
  p.fill(crown, kGreen);
  shine(p, Path::circle({150, 90}, 90), 0.2f);
  for (Vec2 at : {Vec2(110, 120), Vec2(200, 60), Vec2(250, 170), Vec2(160, 170), Vec2(84, 190)}) apple(p, at);
}

// Adds one apple as its own sprite. The frame sits 4 points above the fruit's centre because the
// stalk reaches 20 up while the fruit reaches only 14 down. Picture y grows downwards but move()
// takes y upwards, so the fall is -150.
void fallingApple(LevelKit& kit, const std::string& name, Vec2 at, double delay) {
  kit.frame(name + ".png", at + Vec2(0, -4), 36, 44, [at](Painter& p) { apple(p, at); });
  ValueMap sprite = inPicture(kit, at + Vec2(0, -4), 2);
  // A ValueMap keeps no order of its own, so the vector gives the sequence. Its names must match
  // the keys of the map.
  steps(sprite,
        ValueMap{{"SequenceStart", ""},
                 {"Delay", delay},
                 {"MoveFall", move(0, -150, 0.8, ValueMap{{"EaseIn", 3.0}})},
                 {"SequenceStop", ValueMap{}}},
        ValueVector{"SequenceStart", "Delay", "MoveFall", "SequenceStop"});
  kit.anim()[name] = sprite;
}

// These two apples are extra to the five in drawAppleTree and sit at other places. The first
// starts at 2.0 s and falls for 0.8 s, so it has landed before the second starts at 3.5 s.
void animateAppleTree(LevelKit& kit) {
  fallingApple(kit, "apple1", {130, 196}, 2.0);
  fallingApple(kit, "apple2", {226, 206}, 3.5);
  kit.anim()["Rain01"] = true;
  kit.anim()["MoveClouds"] = ValueMap{{"Duration", 12}};
  kit.anim()["Sounds"] = ValueMap{{"rain", 0.0}, {"Loop", ValueVector{"rain"}}};
}

LevelDesign appleTree() {
  using namespace cuts;
  return {"tree1",
          340,
          360,
          drawAppleTree,
          {{below(236), ""},
           {withKnob(box(-kFar, -kFar, 170, 128), {170, 80}, 12), ""},
           {withKnob(above(128), {120, 128}, 12), ""},
           {withKnob(leftOf(170), {170, 180}, 12), ""},
           {Path(), ""}},
          animateAppleTree};
}

// --- sunflower --------------------------------------------------------------------------------

constexpr Vec2 kHead{150, 108};

// The wings come first so that the body overlaps their roots. The stripes are plain rectangles as
// tall as the body, trimmed to its oval by the clip.
void bee(Painter& p, Vec2 at) {
  p.shape(Path::ellipse(at + Vec2(-6, -14), 9, 12).rotated(-20, at), withAlpha(kWhite, 0.85f), 2.5f);
  p.shape(Path::ellipse(at + Vec2(6, -14), 9, 12).rotated(20, at), withAlpha(kWhite, 0.85f), 2.5f);
  Path body = Path::ellipse(at, 18, 12);
  p.shape(body, kYellow, 3);
  p.fillClipped(Path::rect(at.x - 4, at.y - 12, 6, 24), kInk, body);
  p.fillClipped(Path::rect(at.x + 6, at.y - 12, 5, 24), kInk, body);
  eye(p, at + Vec2(-11, -2), 4);
}

void drawSunflower(Painter& p) {
  p.shape(Path::band({{150, 272}, {150, 150}}, 14), kGreen, 4);
  p.shape(Path::ellipse({116, 222}, 30, 12).rotated(-30, {116, 222}), kGreen, 4);
  p.shape(Path::ellipse({184, 236}, 30, 12).rotated(30, {184, 236}), kGreen, 4);
  // Each petal is centred 68 from the middle of the head and turned to point outwards, so it spans
  // 38 to 98. The disc of radius 48, drawn afterwards, hides the inner ends; the stem's lower end
  // is hidden by the pot in the same way.
  for (int petal = 0; petal < 14; ++petal) {
    float angle = petal * 360.f / 14;
    Vec2 at = kHead + Vec2(std::cos(angle * 3.14159f / 180), std::sin(angle * 3.14159f / 180)) * 68;
    p.shape(Path::ellipse(at, 30, 14).rotated(angle, at), kYellow, 4);
  }
  Path centre = Path::circle(kHead, 48);
  p.shape(centre, kBrown, 5);
  eye(p, kHead + Vec2(-16, -8), 9);
  eye(p, kHead + Vec2(16, -8), 9);
  smile(p, kHead + Vec2(0, 12), 30, 4);
  p.shape(Path::rect(88, 262, 124, 20), rgb(0xd8733f), 4);
  p.shape(Path::polygon({{98, 282}, {202, 282}, {190, 352}, {110, 352}}), rgb(0xe5864f), 5);
}

void animateSunflower(LevelKit& kit) {
  // The y axis is flipped between the two: 0.32 x 852 = 272.6, and 360 - 0.42 x 640 = 91.2. Change
  // this point together with InitPositionX and InitPositionY.
  Vec2 start{272, 91};  // 0.32 and 0.42 of an 852 x 640 screen, in the picture's own points
  kit.frame("bee.png", start, 48, 44, [start](Painter& p) { bee(p, start); });
  ValueMap sprite{{"IsNeedToHideComplete", false},
                  {"IsInitPositionRelative", true},
                  {"InitPositionX", 0.32},
                  {"InitPositionY", 0.42},
                  {"ZOrder", 3}};
  // The four moves add up to zero, so the bee ends each lap where it began and repeats do not make
  // it drift. A lap takes 0.6 + 0.5 + 0.6 + 0.5 = 2.2 s, so 25 laps last about 55 s.
  steps(sprite,
        ValueMap{{"SequenceStart", ""},
                 {"MoveRight", move(30, 0, 0.6, ValueMap{{"EaseSineIn", ""}})},
                 {"MoveUp", move(0, 24, 0.5, ValueMap{{"EaseSineOut", ""}})},
                 {"MoveLeft", move(-30, 0, 0.6, ValueMap{{"EaseSineInOut", ""}})},
                 {"MoveDown", move(0, -24, 0.5)},
                 {"SequenceStop", ValueMap{{"RepeatCount", 25}}}},
        ValueVector{"SequenceStart", "MoveRight", "MoveUp", "MoveLeft", "MoveDown", "SequenceStop"});
  kit.anim()["bee"] = sprite;
  kit.anim()["Rays01"] = true;
  kit.anim()["Sounds"] = ValueMap{{"birds", 0.5}};
}

// The cuts follow the drawing. The head's circle has radius 51 to take in the disc of 48 with its
// outline, and 260 lies just above the pot's rim at 262. Moving either in drawSunflower means
// moving its cut too.
LevelDesign sunflower() {
  using namespace cuts;
  return {"flower1",
          300,
          360,
          drawSunflower,
          {{below(260), ""},
           {Path::circle(kHead, 51), ""},
           {withKnob(box(-kFar, -kFar, 150, 184), {150, 60}, 0), ""},
           {above(184), ""},
           {Path(), ""}},
          animateSunflower};
}

// --- fir tree ---------------------------------------------------------------------------------

constexpr Vec2 kTreeStar{150, 46};

void treeStar(Painter& p) {
  starShape(p, kTreeStar, 28, kYellow, 4);
}

// Tiers are painted from the lowest up, so each overlaps the tip of the one below. The colour
// index runs on across tiers: the lowest gets red, blue, yellow, the next pink, purple, red.
void drawFir(Painter& p, bool withStar) {
  p.shape(Path::rect(134, 300, 32, 40), kBrown, 4);
  p.shape(Path::polygon({{100, 330}, {200, 330}, {190, 358}, {110, 358}}), kRed, 4);
  const Color4F baubles[] = {kRed, kBlue, kYellow, kPink, kPurple};
  int colour = 0;
  for (auto [top, bottom, half] :
       {std::tuple{170.f, 310.f, 120.f}, {110.f, 236.f, 100.f}, {56.f, 160.f, 74.f}}) {
    Path tier = Path::polygon({{150 - half, bottom}, {150, top}, {150 + half, bottom}});
    p.shape(tier, kDarkGreen, 5);
    // The garland is drawn to the tier's full width, wider than the triangle is at that height,
    // and the clip trims its ends to the sloping sides.
    p.fillClipped(
        Path::band(smoothLine({{150 - half, bottom - 30}, {150, bottom - 16}, {150 + half, bottom - 36}}), 7),
        kYellow, tier);
    for (int i = -1; i <= 1; ++i) {
      p.shape(Path::circle({150 + i * half * 0.5f, bottom - 12}, 9), baubles[colour++ % 5], 3);
    }
  }
  if (withStar) treeStar(p);
}

// The tree is painted without its star, which becomes a separate sprite so that it can spin while
// the tree stays upright.
void animateFir(LevelKit& kit) {
  Picture tree(kit.width(), kit.height());
  {
    Painter p(tree);
    drawFir(p, false);
  }
  kit.picture("pine1_tree.png", tree);
  Vec2 base{150, 360};
  ValueMap trunk = overPicture(kit, base, 0);
  trunk["TextureName"] = "pine1_tree.png";
  // Anchoring at the bottom middle makes the tree grow from its foot. At scale 0.96 the top of the
  // highest tier, y 56, starts at 360 - 0.96 x 304 = 68 and rises to 56 in 0.8 s.
  anchorAt(trunk, {150, 180}, kit.width(), kit.height(), base);
  trunk["InitScale"] = 0.96;
  steps(trunk, ValueMap{{"Scale", ValueMap{{"ScaleFactor", 1.0}, {"Duration", 0.8}}}});
  kit.anim()["tree"] = trunk;

  kit.frame("star.png", kTreeStar, 64, 64, treeStar);
  ValueMap star = overPicture(kit, kTreeStar, 1);
  // One turn takes 3 s, so 20 repeats spin the star for a minute.
  steps(star, ValueMap{{"RotateSpin", rotate(360, 3.0, ValueMap{{"RepeatCount", 20}})}, {"Particle", ""}});
  kit.anim()["star"] = star;
  kit.anim()["Sounds"] = ValueMap{{"magic", 0.5}};
}

// The regions are nested, each reaching to the top of the picture, so they must run from the
// smallest to the largest. With 302 first, nothing would be left for the cuts at 146 and 226.
LevelDesign fir() {
  using namespace cuts;
  return {"pine1",
          300,
          360,
          [](Painter& p) { drawFir(p, true); },
          {{withKnob(above(146), {150, 146}, 12), ""},
           {withKnob(above(226), {150, 226}, 12), ""},
           {withKnob(above(302), {150, 302}, 10), ""},
           {Path(), ""}},
          animateFir};
}

}  // namespace

// The backgrounds are stored as functions and painted when called, while the level designs are
// built here. The single group of 3 matches the three levels, so keep both in mind when adding
// one.
CategoryDesign treesCategory() {
  CategoryDesign category;
  category.name = "trees";
  category.folder = "hd/trees/";
  category.levelsPlist = "trees_levels.plist";
  category.colour = kGreen;
  category.menuBackground = forest;
  // The play screen shows the tiles from their left edge, its silhouette in the middle and the
  // parts in two columns beside it: the one tree stands beyond all of them, seen on wide screens.
  category.firstTile = [] { return meadowTile({1080}); };
  // An empty list selects the flowers in meadowTile, so this tile has no trees.
  category.secondTile = [] { return meadowTile({}); };
  category.levels = {appleTree(), sunflower(), fir()};
  category.groups = {3};
  category.menuSheet = 3;
  return category;
}

}  // namespace assets
