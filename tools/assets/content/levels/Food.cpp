// Treats: a birthday cake, a teapot with a cup and an ice cream, animated by the generic list
// (falling toppings, stars, smoke and steam, fireworks, a hopping lid and a bouncing cherry).
#include <cmath>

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

// A kitchen wall above a wooden table; the wallpaper repeats every 60 pixels across the tile. The
// shelves are the bright daytime kitchen of the menu; the play screen's kitchen is the evening one,
// dark behind the fireworks (their sparks add their light to the wall, and on a pale wall every
// colour adds up to white) and under the candle, the steam and the stars.
Picture kitchenTile(bool shelves) {
  // The flag picks colours and furniture, while the table below is the same for both, so the two
  // kitchens keep one horizon at y 520.
  Picture picture(kScreenWidth, kScreenHeight);
  Painter p(picture);
  p.fill(Path::rect(0, 0, kScreenWidth, kScreenHeight), rgb(shelves ? 0xffe4ad : 0x2d5540));
  // Each stripe fills the middle third of its 60 pixels, for example 20 to 40 and then 80 to 100.
  // The integer division drops a partial period, so the pattern meets itself at the tile's edges
  // as long as kScreenWidth is a multiple of 60.
  for (int stripe = 0; stripe < kScreenWidth / 60; ++stripe) {
    p.fill(Path::rect(stripe * 60.f + 20, 0, 20, 520),
           withAlpha(shelves ? kOrange : kGreen, shelves ? 0.25f : 0.12f));
  }
  if (shelves) {
    // Jars are 64 high from y 166, so they end at 230, exactly on top of the board. For the shelf
    // at 250 the board runs from 130 to 370 and the jars start at 150, 220 and 290.
    for (float x : {250.f, 850.f, 1100.f}) {
      p.shape(Path::rect(x - 120, 230, 240, 14), kBrown, 4);
      for (int jar = 0; jar < 3; ++jar) {
        p.shape(Path::roundedRect(x - 100 + jar * 70.f, 166, 54, 64, 10), withAlpha(kGlass, 0.9f), 4);
        p.fill(Path::roundedRect(x - 94 + jar * 70.f, 190, 42, 36, 8), jar == 1 ? kRed : kOrange);
      }
    }
  } else {
    Path window = Path::roundedRect(470, 90, 200, 180, 12);
    p.shape(window, rgb(0x141c3f), 6);
    // The crescent is a pale disc partly covered by a second one in the colour of the night sky,
    // shifted 12 right and 8 up. Change the window's colour and the covering disc's together, or
    // the disc becomes visible.
    p.fillClipped(Path::circle({625, 130}, 26), rgb(0xfff2b0), window);
    p.fillClipped(Path::circle({637, 122}, 22), rgb(0x141c3f), window);
    for (Vec2 at : {Vec2(500, 120), Vec2(545, 215), Vec2(600, 240), Vec2(650, 205), Vec2(520, 250)})
      starShape(p, at, 6, rgb(0xfff2b0), 0);
    // The bars come after the moon and stars so that they pass in front of them, and they stop 2
    // pixels inside the frame.
    p.line({{570, 92}, {570, 268}}, 6, kInk);
    p.line({{472, 180}, {668, 180}}, 6, kInk);
  }
  // A dark walnut table: the light waffle cone and the cakes stand out on it.
  p.fill(Path::rect(0, 520, kScreenWidth, 120), rgb(0x9c5f34));
  // This edge covers the seam where the stripes end and the table begins.
  p.line({{0, 520}, {static_cast<float>(kScreenWidth), 520}}, 5, kInk);
  for (int line = 1; line < 4; ++line) {
    p.line({{0, 520.f + line * 30}, {static_cast<float>(kScreenWidth), 520.f + line * 30}}, 3, rgb(0x7f4a26));
  }
  return picture;
}

// --- cake -------------------------------------------------------------------------------------

constexpr Vec2 kFlame{170, 50};

// Only the tip and the bright core follow the frame number; the foot stays put, so the flame seems
// fixed to its wick. Frames 1, 2 and 3 lean by -4, 0 and 4 pixels. The outline repeats its first
// point to close the smoothed loop.
void flame(Painter& p, int frame) {
  float lean = (frame - 2) * 4.f;
  Path shape = Path::polygon(smoothLine(
      {kFlame + Vec2(-11, 12), kFlame + Vec2(lean, -20), kFlame + Vec2(11, 12), kFlame + Vec2(-11, 12)}, 6));
  p.shape(shape, kOrange, 3);
  p.fill(Path::ellipse(kFlame + Vec2(lean * 0.3f, 6), 5, 8), kYellow);
}

// Painted from back to front: plate, lower tier, upper tier, then candle. The upper tier ends at y
// 210, 4 pixels below the lower one's top edge, so no gap shows between them.
void drawCake(Painter& p) {
  p.shape(Path::ellipse({170, 316}, 162, 18), rgb(0xf4f4f8), 4);
  Path bottom = Path::roundedRect(40, 206, 260, 104, 14);
  p.shape(bottom, kPink, 5);
  // The icing starts 2 pixels above the tier and runs the full width, 40 + 10 * 26 = 300, with its
  // lower edge switching between 228 and 238. Clipping to the tier trims it at the rounded
  // corners.
  std::vector<Vec2> icing{{40, 204}};
  for (int scallop = 0; scallop <= 10; ++scallop) {
    icing.push_back({40.f + scallop * 26, 228.f + (scallop % 2) * 10});
  }
  icing.push_back({300, 204});
  p.fillClipped(Path::polygon(icing), kWhite, bottom);
  for (int dot = 0; dot < 6; ++dot) p.fill(Path::circle({66.f + dot * 42, 272}, 7), dot % 2 ? kYellow : kSky);
  // The icing covers the inner half of the tier's outline, so the outline is drawn again on top.
  // The chocolate on the upper tier needs the same.
  p.stroke(bottom, 5, kInk);
  Path top = Path::roundedRect(90, 130, 160, 80, 12);
  p.shape(top, kCream, 5);
  std::vector<Vec2> chocolate{{90, 128}};
  for (int drip = 0; drip <= 8; ++drip) chocolate.push_back({90.f + drip * 20, 148.f + (drip % 2) * 12});
  chocolate.push_back({250, 128});
  p.fillClipped(Path::polygon(chocolate), kBrown, top);
  p.stroke(top, 5, kInk);
  for (float x : {110.f, 230.f}) p.shape(Path::circle({x, 132}, 11), kRed, 3);
  // The candle reaches down to 132, 2 pixels into the tier that begins at 130, so it stands in the
  // cake and not above it.
  p.shape(Path::roundedRect(160, 70, 20, 62, 4), kSky, 4);
  for (int band = 0; band < 3; ++band) p.fill(Path::rect(162, 78.f + band * 18, 16, 7), kWhite);
  p.line({{170, 70}, {170, 60}}, 3, kInk);
  // Frame 2 is the upright flame, which makes the still picture match the middle frame of the
  // animation.
  flame(p, 2);
}

// The frames are painted by the same function and around the same point as the flame in the
// picture, so the sprite lies exactly over it. The loop's 3 and FramesCount have to agree.
void animateCake(LevelKit& kit) {
  for (int frame = 1; frame <= 3; ++frame) {
    kit.frame("flame_0" + std::to_string(frame) + ".png", kFlame, 40, 48,
              [frame](Painter& p) { flame(p, frame); });
  }
  ValueMap sprite = inPicture(kit, kFlame, 1);
  steps(sprite, ValueMap{{"SpriteSheet", ValueMap{{"FramesCount", 3}, {"Duration", 0.15}}}});
  kit.anim()["flame"] = sprite;
  kit.anim()["ToppingFalls"] = true;
  kit.anim()["Stars01"] = ValueMap{{"ZOrder", 5.0}};
  kit.anim()["Sounds"] = ValueMap{{"tada", 0.2}};
}

LevelDesign cake() {
  using namespace cuts;
  // Order matters here, because the area above 206 contains the area above 118. The first cut
  // passes just over the cherries, whose tops are at 121, and so takes the flame and most of the
  // candle; the next follows the joint between the tiers, and the third halves the lower tier. The
  // empty path at the end stands for the remainder.
  return {"cake1",
          340,
          340,
          drawCake,
          {{above(118), ""},
           {withKnob(above(206), {170, 206}, 13), ""},
           {withKnob(leftOf(170), {170, 262}, 13), ""},
           {Path(), ""}},
          animateCake};
}

// --- teapot -----------------------------------------------------------------------------------

constexpr Vec2 kSpoutTip{316, 124}, kLidCentre{150, 94};

// One painter serves both the still picture and the lid sprite, so the two can't drift apart. The
// half ellipse spans y 82 to 110 and the button on it reaches up to 68; the 136 by 60 frame around
// kLidCentre covers y 64 to 124 and holds both with their outlines.
void lid(Painter& p) {
  p.shape(Path::pie({150, 110}, 62, 28, 180, 360), darker(kBlue, 0.1f), 5);
  p.shape(Path::circle({150, 80}, 12), kYellow, 4);
}

void drawTeapot(Painter& p) {
  // An outlined ring is made from two strokes: 20 pixels of ink under 11 of blue leave 4.5 pixels
  // of ink on either side. The cup's handle uses the same method with 12 and 5. Both handles come
  // before the body they join, which hides the inner part of the ring.
  p.stroke(Path::circle({52, 176}, 40), 20, kInk);
  p.stroke(Path::circle({52, 176}, 40), 11, kBlue);
  Path spout =
      Path::polygon(smoothLine({{230, 184}, {292, 134}, {304, 116}, {326, 128}, {306, 150}, {252, 228}}, 3));
  p.shape(spout, kBlue, 5);
  Path body = Path::ellipse({150, 190}, 110, 88);
  p.fill(body, kBlue);
  // Three rows of three dots, with the middle row moved 35 to the right: 70, 140, 210 and then
  // 105, 175, 245. The clip matters for the leftmost dots of the outer rows, which reach x 58
  // where the pot's edge is near 59.5.
  for (int dot = 0; dot < 9; ++dot) {
    p.fillClipped(Path::circle({70.f + (dot % 3) * 70 + (dot / 3 % 2) * 35, 140.f + (dot / 3) * 50}, 12),
                  kWhite, body);
  }
  p.stroke(body, 5, kInk);
  shine(p, body, 0.3f);
  // The lid follows the body because its flat edge at y 110 has to cover the top of the body,
  // which is at 102.
  lid(p);
  p.shape(Path::ellipse({330, 282}, 60, 10), kWhite, 4);
  Path cup = Path::polygon(smoothLine({{286, 224}, {374, 224}, {362, 272}, {298, 272}, {286, 224}}, 2));
  p.stroke(Path::circle({378, 244}, 12), 12, kInk);
  p.stroke(Path::circle({378, 244}, 12), 5, kWhite);
  p.shape(cup, kWhite, 4);
  p.fillClipped(Path::rect(280, 244, 100, 10), kRed, cup);
  // The tea goes on last, and at 84 pixels wide it closes the cup's 88 pixel opening.
  p.shape(Path::ellipse({330, 226}, 42, 7), kBrown, 3);
}

void animateTeapot(LevelKit& kit) {
  kit.frame("lid.png", kLidCentre, 136, 60, lid);
  ValueMap sprite = inPicture(kit, kLidCentre, 1);
  // The series gives the playing order; the map just holds the steps by name. Inside the sequence
  // comes a hop of 8 up and back, then a pause of 1.5, and that round is repeated. Moves count y
  // upwards, unlike picture points, so a positive 8 lifts the lid.
  steps(sprite,
        ValueMap{{"SequenceStart", ""},
                 {"MoveHop", move(0, 8, 0.12, with(backAndForth(2), ValueMap{{"EaseExponentialIn", ""}}))},
                 {"Delay", 1.5},
                 {"SequenceStop", ValueMap{{"RepeatCount", 25}}}},
        ValueVector{"SequenceStart", "MoveHop", "Delay", "SequenceStop"});
  kit.anim()["lid"] = sprite;
  // Particles take their place through kit.x and kit.y, which convert a picture point, so moving
  // the spout means changing kSpoutTip as well as its outline.
  kit.anim()["Smoke01"] = ValueMap{{"InitPositionX", kit.x(kSpoutTip.x)},
                                   {"InitPositionY", kit.y(kSpoutTip.y)},
                                   {"Angle", 60.0},
                                   {"ZOrder", 2}};
  kit.anim()["Steam01cup"] = ValueMap{{"ZOrder", 1},
                                      {"InitPositionX", kit.x(330)},
                                      {"InitPositionY", kit.y(222)},
                                      {"EndSize", 50.0},
                                      {"TotalParticles", 40.0}};
  kit.anim()["Sounds"] = ValueMap{{"bubbles", 0.5}};
}

// Everything right of the pot's body and above the cup: the spout.
Path spoutRegion() {
  // The inner edge follows an ellipse 2 pixels larger than the pot's body in both directions, so
  // the spout comes off along the curve of the pot. The arc runs from about (179, 103) above the
  // body to (255, 221) at its lower right, and two far points close the shape beyond the spout.
  std::vector<Vec2> outline;
  for (int degrees = -75; degrees <= 20; degrees += 5) {
    // Since y grows downwards, negative angles lie above the centre: -75 degrees is near the top
    // and 20 is a little below the middle.
    float a = degrees * 3.14159265f / 180;
    outline.push_back({150 + 112 * std::cos(a), 190 + 90 * std::sin(a)});
  }
  outline.push_back({350, 214});
  outline.push_back({350, 96});
  return Path::polygon(outline);
}

LevelDesign teapot() {
  using namespace cuts;
  // The lid's box comes before the spout's region because they overlap in a thin strip near y 105,
  // which should go with the lid. Likewise the spout precedes the cup's box. What is left of the
  // pot is then split at its middle, x 150.
  return {"teapot1",
          400,
          300,
          drawTeapot,
          {{box(-kFar, -kFar, 226, 107), ""},
           {spoutRegion(), ""},
           {box(264, 214, kFar, kFar), ""},
           {withKnob(leftOf(150), {150, 220}, 14), ""},
           {Path(), ""}},
          animateTeapot};
}

// --- ice cream --------------------------------------------------------------------------------

constexpr Vec2 kCherry{140, 30};

// The berry is painted over the lower end of the stem. The stem leans right and up to y 6, which
// is why the sprite's frame is centred 4 right of and 6 above kCherry.
void cherry(Painter& p) {
  p.line(smoothLine({kCherry + Vec2(0, -10), kCherry + Vec2(6, -20), kCherry + Vec2(16, -24)}), 4, kInk);
  Path berry = Path::circle(kCherry, 15);
  p.shape(berry, kRed, 4);
  shine(p, berry, 0.6f);
}

void scoop(Painter& p, Vec2 centre, float radius, Color4F colour) {
  Path ball = Path::circle(centre, radius);
  p.shape(ball, colour, 5);
  // For a radius of 60 the points lie 20 apart, alternately 33 and 45 below the centre before the
  // shift of 4. Clipping to the ball keeps the darker edge inside, and the outline is then drawn
  // again over it.
  std::vector<Vec2> drips{centre + Vec2(-radius, 0)};
  for (int i = 0; i <= 6; ++i)
    drips.push_back(centre + Vec2(-radius + i * radius / 3, radius * 0.55f + (i % 2) * 12));
  p.fillClipped(Path::polygon(drips).translated(0, 4), darker(colour, 0.12f), ball);
  p.stroke(ball, 5, kInk);
  shine(p, ball, 0.4f);
}

// The flag exists for the animation, whose body picture must come without the cherry.
void drawIceCream(Painter& p, bool withCherry) {
  Path cone = Path::polygon({{84, 196}, {196, 196}, {140, 350}});
  p.shape(cone, rgb(0xf0b860), 5);
  // The two sets of waffle lines mirror each other around x 140, the axis of the cone: 60 + offset
  // against 220 - offset. They overshoot the cone on purpose, and the clip cuts them to its edge.
  for (int line = 0; line < 6; ++line) {
    float offset = line * 24.f;
    p.fillClipped(Path::band({{60 + offset, 190}, {160 + offset, 360}}, 3), rgb(0xc9863a), cone);
    p.fillClipped(Path::band({{220 - offset, 190}, {120 - offset, 360}}, 3), rgb(0xc9863a), cone);
  }
  p.stroke(cone, 5, kInk);
  // Scoops go from the lowest to the highest, each overlapping the one before, and the first
  // covers the cone's rim at y 196.
  scoop(p, {140, 180}, 60, kPink);
  scoop(p, {140, 126}, 52, rgb(0x9be8b5));
  scoop(p, {140, 78}, 44, rgb(0x8a5a3a));
  if (withCherry) cherry(p);
}

void animateIceCream(LevelKit& kit) {
  // The finished picture has the cherry painted in, so a cherry jumping over it would show twice.
  // A second picture without it therefore takes its place, with the sprite one layer higher.
  Picture body(kit.width(), kit.height());
  {
    Painter p(body);
    drawIceCream(p, false);
  }
  kit.picture("icecream1_body.png", body);
  ValueMap bodySprite = overPicture(kit, {kit.width() / 2.f, kit.height() / 2.f}, 0);
  // The texture is named outright because the file isn't called after the entry "body".
  bodySprite["TextureName"] = "icecream1_body.png";
  kit.anim()["body"] = bodySprite;

  Vec2 centre = kCherry + Vec2(4, -6);
  kit.frame("cherry.png", centre, 44, 56, cherry);
  ValueMap sprite = overPicture(kit, centre, 1);
  // Up 30 and down 30 cancel out, so the cherry lands where it started and the 30 rounds don't
  // drift. A round takes 0.4 + 0.5 = 0.9.
  steps(sprite,
        ValueMap{{"SequenceStart", ""},
                 {"MoveUp", move(0, 30, 0.4, ValueMap{{"EaseOut", 2.0}})},
                 {"MoveDown", move(0, -30, 0.5, ValueMap{{"EaseExponentialInOut", ""}})},
                 {"SequenceStop", ValueMap{{"RepeatCount", 30}}}},
        ValueVector{"SequenceStart", "MoveUp", "MoveDown", "SequenceStop"});
  kit.anim()["cherry"] = sprite;
  kit.anim()["Fireworks01"] = ValueMap{{"ZOrder", 3.0}};
  kit.anim()["Sounds"] = ValueMap{{"magic", 0.3}, {"fireworks", 1.0}};
}

LevelDesign iceCream() {
  using namespace cuts;
  // The scoop circles are 3 pixels larger than the painted balls, 47 against 44 here, which takes
  // in the outline. Everything above y 40 is added for the cherry and its stem, which stick out
  // beyond the circle. This piece goes first because the scoops overlap and the top one is in
  // front.
  Path top = Path::circle({140, 78}, 47);
  top.add(above(40));
  return {"icecream1",
          280,
          360,
          [](Painter& p) { drawIceCream(p, true); },
          {{top, ""}, {Path::circle({140, 126}, 55), ""}, {Path::circle({140, 180}, 63), ""}, {Path(), ""}},
          animateIceCream};
}

}  // namespace

CategoryDesign foodCategory() {
  CategoryDesign category;
  category.name = "food";
  category.folder = "hd/food/";
  category.levelsPlist = "food_levels.plist";
  category.colour = kPink;
  // Lambdas supply the flag, and a kitchen is painted when one of them is called, not while the
  // category is being filled in.
  category.menuBackground = [] { return kitchenTile(true); };
  category.firstTile = [] { return kitchenTile(false); };
  category.secondTile = [] { return kitchenTile(true); };
  category.levels = {cake(), teapot(), iceCream()};
  category.groups = {3};
  category.menuSheet = 2;
  return category;
}

}  // namespace assets
