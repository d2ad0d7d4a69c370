// The sea: a fish, a whale and a crab, animated by the generic animation list (bubbles, waves,
// clouds, a sliding sea floor, turning and waving sprites).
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

// Two variants share the water and the places of the seaweed. With rocks the weed is shorter, 120
// against 170, and the rocks stand between the plants; without them, starfish lie on the floor.
Picture seaTile(bool rocks) {
  Picture picture(kScreenWidth, kScreenHeight);
  Painter p(picture);
  scenery::underwater(p);
  for (float x : {160.f, 430.f, 720.f, 980.f, 1240.f})
    scenery::seaweed(p, {x, 610}, rocks ? 120.f : 170.f, 10);
  if (rocks) {
    for (float x : {300.f, 850.f, 1380.f}) p.shape(Path::ellipse({x, 600}, 70, 40), rgb(0x8a8fa0), 4);
  } else {
    for (float x : {290.f, 590.f, 880.f, 1120.f, 1400.f}) starShape(p, {x, 598}, 20, kOrange, 3);
  }
  return picture;
}

Picture seaMenu() {
  Picture picture = seaTile(true);
  Painter p(picture);
  // The bubbles look scattered but follow a fixed formula, so the menu comes out the same each
  // time. The remainder keeps y between 120 and 379: bubble 4 is at 120 + 212 = 332, and bubble 5
  // wraps round to 125. The radius cycles through 8, 12 and 16.
  for (int i = 0; i < kScreenWidth / 90; ++i) {
    float x = 80.f + i * 90, y = 120.f + (i * 53) % 260;
    p.stroke(Path::circle({x, y}, 8.f + i % 3 * 4), 3, withAlpha(kWhite, 0.7f));
  }
  return picture;
}

// --- fish -------------------------------------------------------------------------------------

constexpr Vec2 kTailJoint{84, 140};
// The still picture, the eye frames and the eye sprite use this point, so the blinking eye falls
// where the painted one was.
constexpr Vec2 kFishEye{298, 110};

// The tail's root at x 92 lies well inside the body, which begins at 64. That overlap leaves no
// gap when the tail swings, provided the body is in front.
void fishTail(Painter& p) {
  Path tail = Path::polygon(
      smoothLine({{92, 140}, {30, 74}, {14, 96}, {40, 140}, {14, 184}, {30, 206}, {92, 140}}, 4));
  p.shape(tail, kOrange, 5);
}

void fishEye(Painter& p, bool closed) {
  eye(p, kFishEye, 20, {0.5f, 0}, closed);
}

// Fins come before the body so that it covers their roots. The eye can be left out for the
// animated fish.
void fishBody(Painter& p, bool withEye) {
  Path fin = Path::polygon(smoothLine({{170, 56}, {214, 22}, {262, 34}, {270, 62}}, 4));
  p.shape(fin, darker(kOrange, 0.1f), 5);
  p.shape(Path::polygon({{200, 226}, {240, 262}, {262, 226}}), darker(kOrange, 0.1f), 5);
  Path body = Path::ellipse({214, 140}, 150, 98);
  p.fill(body, kOrange);
  // The stripes run from y 30 to 250, past both ends of the body (42 to 238), and are cut to it.
  // They are bowed 18 pixels to the right in the middle.
  for (float x : {168.f, 254.f}) {
    Path stripe = Path::band(smoothLine({{x - 10, 30}, {x + 8, 140}, {x - 10, 250}}), 30);
    p.fillClipped(stripe, kWhite, body);
    // The ink along a stripe is built as a coverage mask and intersected with the body's, since a
    // plain stroke would run on beyond the fish. The body's outline follows to cover the cut ends.
    Coverage edge = p.lineCoverage(stripe.contours()[0], 3, true);
    edge.intersect(p.coverage(body));
    p.composite(edge, withAlpha(kInk, 0.8f));
  }
  p.stroke(body, 5, kInk);
  shine(p, body, 0.3f);
  smile(p, {338, 168}, 40, 5);
  p.fill(Path::circle({252, 176}, 10), withAlpha(kPink, 0.5f));
  if (withEye) fishEye(p, false);
}

// The order matches the layers of the animation, where the tail is at -1, the body at 0 and the
// eye at 1.
void drawFish(Painter& p) {
  fishTail(p);
  fishBody(p, true);
}

void animateFish(LevelKit& kit) {
  // The finished picture gives way to three sprites that bob together: the body, the wagging tail
  // behind it and the blinking eye on it.
  ValueMap bob = move(0, 8, 1.0, with(backAndForth(60), ValueMap{{"EaseInOut", 2.0}}));
  Picture body(kit.width(), kit.height());
  {
    Painter p(body);
    fishBody(p, false);  // the blinking eye sprite draws the eye
  }
  kit.picture("clownfish_body.png", body);
  // The body sprite is placed at the middle of the picture, hence at an offset of zero, and lines
  // up with what it hides.
  ValueMap bodySprite = overPicture(kit, {kit.width() / 2.f, kit.height() / 2.f}, 0);
  bodySprite["TextureName"] = "clownfish_body.png";
  steps(bodySprite, ValueMap{{"MoveBob", bob}});
  kit.anim()["body"] = bodySprite;

  Vec2 tailCentre{54, 140};
  kit.frame("tail.png", tailCentre, 96, 150, fishTail);
  // The sprite is placed at the joint and anchored at the same joint within its frame. The tail
  // therefore turns around the point where it meets the body; if the two points differed, it would
  // also be shifted.
  ValueMap tail = overPicture(kit, kTailJoint, -1);
  anchorAt(tail, tailCentre, 96, 150, kTailJoint);
  // Starting at -8 and turning by 16 makes the tail swing evenly between -8 and 8.
  tail["InitAngle"] = -8.0;
  // The same bob is handed to the body, the tail and the eye. Changing it for one of them would
  // pull the fish apart.
  steps(tail, ValueMap{{"RotateWag", rotate(16, 0.4, with(backAndForth(75), ValueMap{{"EaseInOut", 2.0}}))},
                       {"MoveBob", bob}});
  kit.anim()["tail"] = tail;

  // Frames 1 to 3 are alike with an open eye and only frame 4 is closed, so the eye is open for
  // three quarters of a round.
  for (int frame = 1; frame <= 4; ++frame) {
    kit.frame("eye_0" + std::to_string(frame) + ".png", kFishEye, 48, 48,
              [frame](Painter& p) { fishEye(p, frame == 4); });
  }
  ValueMap eyeSprite = overPicture(kit, kFishEye, 1);
  steps(eyeSprite,
        ValueMap{{"SpriteSheet", ValueMap{{"FramesCount", 4}, {"Duration", 0.4}}}, {"MoveBob", bob}});
  kit.anim()["eye"] = eyeSprite;

  kit.anim()["MoveBackground"] = ValueMap{{"Duration", -8}};
  kit.anim()["Sounds"] = ValueMap{{"splash", 0.0}, {"bubbles", 0.8}};
}

LevelDesign fish() {
  using namespace cuts;
  // Tail and face are cut off first, which leaves the stretch from x 92 to 282; that is then
  // divided at y 140, the height of the body's centre. The order counts, because the area above
  // 140 also reaches into both ends.
  return {"clownfish",
          400,
          280,
          drawFish,
          {{withKnob(leftOf(92), {92, 150}, 12), ""},
           {rightOf(282), "", knob({282, 220}, 12)},
           {withKnob(above(140), {200, 140}, 14), ""},
           {Path(), ""}},
          animateFish};
}

// --- whale ------------------------------------------------------------------------------------

constexpr Vec2 kBlowhole{150, 120};

// The jet splits into two plumes with a dip between them, all in proportion to the height: for 82
// the plumes rise 82 and the dip lies 67 above the blowhole. Widths and drops don't scale; the
// middle drop flies 8 higher than its neighbours.
void spout(Painter& p, float height) {
  Vec2 base = kBlowhole;
  Path jet =
      Path::polygon(smoothLine({base + Vec2(-8, 0), base + Vec2(-4, -height * 0.7f),
                                base + Vec2(-30, -height), base + Vec2(0, -height * 0.82f),
                                base + Vec2(30, -height), base + Vec2(4, -height * 0.7f), base + Vec2(8, 0)},
                               4));
  p.shape(jet, withAlpha(rgb(0x9fe3ff), 0.9f), 3);
  for (int drop = 0; drop < 3; ++drop) {
    p.shape(Path::circle(base + Vec2(-30.f + 30 * drop, -height - 10.f - (drop % 2) * 8), 6), rgb(0x9fe3ff),
            2);
  }
}

// The still whale has no spout; that exists just as a sprite. The tail goes first so that the body
// hides its root.
void drawWhale(Painter& p) {
  Path tail = Path::polygon(
      smoothLine({{330, 196}, {372, 150}, {366, 108}, {392, 136}, {414, 104}, {404, 158}, {356, 222}}, 4));
  p.shape(tail, kBlue, 5);
  Path body = Path::polygon(smoothLine({{24, 220},
                                        {40, 150},
                                        {120, 118},
                                        {230, 122},
                                        {330, 170},
                                        {360, 226},
                                        {300, 278},
                                        {150, 288},
                                        {50, 270},
                                        {24, 220}},
                                       6));
  p.fill(body, kBlue);
  // The belly is a large ellipse centred near the whale's underside, and clipping leaves its upper
  // part, from y 240 down. The grooves at 258, 266, 274 and 282 are clipped too, and the outline
  // is drawn after them.
  p.fillClipped(Path::ellipse({170, 300}, 170, 60), rgb(0xbfe4ff), body);
  for (int groove = 0; groove < 4; ++groove) {
    float y = 258.f + groove * 8;
    p.fillClipped(Path::rect(70, y, 190, 2.5f), withAlpha(kInk, 0.3f), body);
  }
  p.stroke(body, 5, kInk);
  shine(p, body, 0.3f);
  eye(p, {104, 186}, 16, {-0.4f, 0});
  smile(p, {72, 232}, 60, 5);
  p.fill(Path::ellipse(kBlowhole + Vec2(0, 4), 9, 4), kInk);
}

void animateWhale(LevelKit& kit) {
  // The spout waits behind the whale's body, lowered so far that the body hides all of it, and
  // again and again rises out of the blowhole, stays a moment and sinks back: a sequence of moves and
  // pauses, played forward and then reversed (the reverse of a move is a real move back). The very
  // first spout also swells and fades in once.
  constexpr float kHidden = 112;
  Vec2 centre = kBlowhole + Vec2(0, -52);
  kit.frame("spout.png", centre, 84, 108, [](Painter& p) { spout(p, 82); });
  // Picture points count y downwards, so adding kHidden lowers the spout, from 120 to 232.
  // MoveSpout counts upwards and uses the same constant, which brings it back exactly to the
  // blowhole. Layer -1 puts it behind the whale.
  ValueMap sprite = inPicture(kit, kBlowhole + Vec2(0, kHidden), -1);
  // Anchoring at the blowhole keeps the foot of the jet in place while it grows from 0.6 to full
  // size.
  anchorAt(sprite, centre, 84, 108, kBlowhole);
  sprite["InitScale"] = 0.6;
  sprite["InitOpacity"] = 0;
  // A map can't hold two entries called "Delay", but the series may name one twice. Forward, the
  // round is 0.7 + 0.5 + 0.7 = 1.9; played back, it adds a second pause on the far side, so the
  // spout rests for 1.4 at the top and 1.4 out of sight between rounds.
  steps(sprite,
        ValueMap{{"Scale", ValueMap{{"ScaleFactor", 1.0}, {"Duration", 1.2}}},
                 {"FadeTo", ValueMap{{"Opacity", 235}, {"Duration", 1.2}}},
                 {"SequenceStart", ""},
                 {"Delay", 0.7},
                 {"MoveSpout", move(0, kHidden, 0.5, ValueMap{{"EaseOut", 2.0}})},
                 {"SequenceStop", ValueMap{{"IsReverse", true}, {"RepeatCount", 40}}}},
        ValueVector{"Scale", "FadeTo", "SequenceStart", "Delay", "MoveSpout", "Delay", "SequenceStop"});
  kit.anim()["spout"] = sprite;
  kit.anim()["MoveWaves"] = ValueMap{{"Duration", -6}, {"PositionY", 160}};
  kit.anim()["MoveClouds"] = ValueMap{{"Duration", -18}};
  kit.anim()["Sounds"] = ValueMap{{"splash", 0.3}};
}

LevelDesign whale() {
  using namespace cuts;
  // The tail starts at x 330, and the first cut lies 4 pixels before it. The head is taken next,
  // with the smile whole, and the trunk between 120 and 326 is divided at y 200.
  return {"whale1",
          420,
          300,
          drawWhale,
          {{withKnob(rightOf(326), {326, 200}, 12), ""},
           {leftOf(120), "", knob({120, 230}, 12)},
           {withKnob(above(200), {220, 200}, 14), ""},
           {Path(), ""}},
          animateWhale};
}

// --- crab -------------------------------------------------------------------------------------

constexpr Vec2 kLeftWrist{82, 122}, kRightWrist{318, 122};

// The side is 1 for the left claw and -1 for the right, and it mirrors the position of the pincer:
// 20 pixels outwards from the wrist and 36 above it, so (62, 86) and (338, 86).
void claw(Painter& p, Vec2 wrist, float side) {
  Vec2 centre = wrist + Vec2(-side * 20, -36);
  Path pincer = Path::circle(centre, 32);
  pincer.add(Path::pie(centre, 40, 40, -side * 20 - 70 + (side > 0 ? 0 : 180),
                       -side * 20 - 20 + (side > 0 ? 0 : 180)),
             true);
  p.shape(pincer, kRed, 5);
  shine(p, Path::circle(centre, 32), 0.3f);
}

// The stalks slant inwards by 6 pixels and end at y 128, below the upper edge of the shell.
// Painted before the body, as in drawCrab, their feet disappear behind it.
void crabEyes(Painter& p, float look) {
  for (float x : {166.f, 234.f}) {
    p.line({{x + (x < 200 ? 6.f : -6.f), 128}, {x, 74}}, 6, kInk);
    eye(p, {x, 62}, 17, {look, 0});
  }
}

void drawCrab(Painter& p) {
  // Right legs mirror the left ones around x 200, for example 96 and 304. Their inner ends lie
  // inside the shell, which is painted over them later.
  for (int leg = 0; leg < 3; ++leg) {
    float y = 184.f + leg * 22;
    p.line(smoothLine({{150, y}, {96, y + 12}, {70, y + 40}}), 7, kInk);
    p.line(smoothLine({{250, y}, {304, y + 12}, {330, y + 40}}), 7, kInk);
  }
  // Ink 16 wide under red 9 wide leaves an outline of 3.5 on both sides of the arm. The claws are
  // painted last and cover the wrists.
  p.line({{130, 170}, kLeftWrist}, 16, kInk);
  p.line({{130, 170}, kLeftWrist}, 9, kRed);
  p.line({{270, 170}, kRightWrist}, 16, kInk);
  p.line({{270, 170}, kRightWrist}, 9, kRed);
  crabEyes(p, 0);
  Path body = Path::ellipse({200, 186}, 114, 70);
  p.shape(body, kRed, 5);
  shine(p, body, 0.3f);
  smile(p, {200, 206}, 56, 5);
  claw(p, kLeftWrist, 1);
  claw(p, kRightWrist, -1);
}

void clawSprite(LevelKit& kit, const std::string& name, Vec2 wrist, float side, const char* ease) {
  // This repeats the offset used in claw, so the two must be changed together; otherwise the
  // pincer would slide out of its frame. The frame reaches 42 in every direction from a pincer of
  // radius 32.
  Vec2 centre = wrist + Vec2(-side * 20, -36);
  kit.frame(name + ".png", centre, 84, 84, [=](Painter& p) { claw(p, wrist, side); });
  ValueMap sprite = inPicture(kit, wrist, 2);
  // With the anchor at the wrist the claw turns on its arm and not around its own middle.
  anchorAt(sprite, centre, 84, 84, wrist);
  // The sign of the side makes the claws turn in opposite directions, 14 and -14. The name of the
  // easing is itself the key of its entry, so a caller can give each claw a different rhythm.
  steps(sprite,
        ValueMap{{"RotateSnap", rotate(side * 14, 0.5, with(backAndForth(40), ValueMap{{ease, ""}}))}});
  kit.anim()[name] = sprite;
}

void animateCrab(LevelKit& kit) {
  clawSprite(kit, "clawleft", kLeftWrist, 1, "EaseSineIn");
  clawSprite(kit, "clawright", kRightWrist, -1, "EaseSineOut");
  // The frames look left and right, while the still picture looks straight ahead. They hold the
  // eyes and the upper ends of the stalks, from y 40 to 84; the lower parts remain in the picture.
  kit.frame("eyes_01.png", {200, 62}, 120, 44, [](Painter& p) { crabEyes(p, -0.6f); });
  kit.frame("eyes_02.png", {200, 62}, 120, 44, [](Painter& p) { crabEyes(p, 0.6f); });
  ValueMap eyes = inPicture(kit, {200, 62}, 1);
  steps(eyes, ValueMap{{"SpriteSheet", ValueMap{{"FramesCount", 2}, {"Duration", 0.7}}}, {"Particle", ""}});
  kit.anim()["eyes"] = eyes;
  // This plant isn't in the crab's picture at all. It stands at y 150 and is 130 tall, which fits
  // a frame reaching from 5 to 155.
  kit.frame("seaweed.png", {40, 80}, 50, 150, [](Painter& p) { scenery::seaweed(p, {40, 150}, 130, 8); });
  // Waving moves the sprite onto the play screen, where its position counts from the screen's corner.
  ValueMap seaweed = inPicture(kit, {90, 150}, 5);
  steps(seaweed,
        ValueMap{{"WavesEffect", ValueMap{{"Duration", 200.0}, {"WavesCount", 3}, {"Amplitude", 5.0}}}});
  kit.anim()["seaweed"] = seaweed;
  // Bubbles start over the middle of the crab, a little above its eyes, whose tops are at 45.
  kit.anim()["Bubbles01crab"] = ValueMap{{"InitPositionX", kit.x(200)},
                                         {"InitPositionY", kit.y(40)},
                                         {"PositionVarX", 80.0},
                                         {"PositionVarY", 10.0},
                                         {"Delay", 0.8}};
  kit.anim()["BackgroundBubbles"] = true;
  kit.anim()["Sounds"] = ValueMap{{"bubbles", 1.0}, {"Loop", ValueVector{"bubbles"}}};
}

LevelDesign crab() {
  using namespace cuts;
  // The side cuts at 112 and 288 mirror each other in the 400 pixel width and take the claws. The
  // cut at y 112 passes just above the shell, which begins at 116, and so separates the eyes.
  // These three must precede leftOf(200), which would otherwise take the left claw and one eye as
  // well.
  return {"crab1",
          400,
          280,
          drawCrab,
          {{withKnob(leftOf(112), {112, 200}, 12), ""},
           {rightOf(288), "", knob({288, 200}, 12)},
           {withKnob(above(112), {200, 112}, 12), ""},
           {withKnob(leftOf(200), {200, 200}, 14), ""},
           {Path(), ""}},
          animateCrab};
}

}  // namespace

CategoryDesign fishCategory() {
  CategoryDesign category;
  category.name = "fish";
  category.folder = "hd/fish/";
  category.levelsPlist = "fish_levels.plist";
  category.colour = kBlue;
  // The menu uses the rocky tile with bubbles added, the same rocks as the second tile; the first
  // tile has the starfish.
  category.menuBackground = seaMenu;
  category.firstTile = [] { return seaTile(false); };
  category.secondTile = [] { return seaTile(true); };
  category.levels = {fish(), whale(), crab()};
  category.groups = {3};
  category.menuSheet = 2;
  return category;
}

}  // namespace assets
