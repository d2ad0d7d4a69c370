// The vehicles: a car, a truck and a bus, animated by the vehicle path (spinning wheels, smoke,
// frame animations, the road scrolling under them).
#include "content/Art.h"
#include "content/Catalogue.h"
#include "content/Cuts.h"
#include "content/Scenery.h"
#include "content/Screens.h"

namespace assets {

namespace {

using namespace art;
using engine::Value;
using engine::ValueMap;

// Every vehicle stands with its wheels on the road at 440 pixels from the top of the screen: a
// picture of height H centred on the 640-point screen has them 120 + H / 2 below its top.
constexpr float kRoadTop = 425;

// A part of the vehicle path: frames "L<name>_NN.png" at a point of the picture.
ValueMap vehiclePart(LevelKit& kit, Vec2 centre, int frames, double duration) {
  // animFrames must match the number of frames the caller draws under the part's name. The map is
  // returned by value, so a caller can add keys such as "angle" before storing it.
  return ValueMap{{"endX", kit.x(centre.x)},
                  {"endY", kit.y(centre.y)},
                  {"animFrames", frames},
                  {"animDuration", duration}};
}

void wheelFrame(LevelKit& kit, const std::string& name, Vec2 centre, float radius, Color4F rim) {
  // The cast comes first, so the division is a whole-number one and rounds the size down to an
  // even number. A radius of 40 gives 88, which leaves 4 pixels around the wheel for its outline.
  int size = static_cast<int>(radius * 2 + 8) / 2 * 2;
  // The name has to be the same for the frame and the entry below. The lambda copies what it uses,
  // so it doesn't depend on this call's locals.
  kit.frame(name + "_01.png", centre, size, size, [=](Painter& p) { wheel(p, centre, radius, rim); });
  kit.anim()[name] = vehiclePart(kit, centre, 1, 0.6);
}

// Used both in the vehicle's own drawing and in its smoke frame, with the same numbers, so the two
// pipes coincide.
void exhaust(Painter& p, float x, float y, float length) {
  p.shape(Path::roundedRect(x, y, length, 10, 5), kGrey, 3);
}

// The two road tiles follow each other as the road scrolls: the hills, the road and the grass run on
// from either tile into the other; only the trees and houses between the edges differ.
Picture roadTile(bool withHouses) {
  Picture picture(kScreenWidth, kScreenHeight);
  Painter p(picture);
  scenery::sky(p, kRoadTop);
  // The number of waves is whole, so the hills end at the right edge as they begin at the left.
  scenery::hills(p, kRoadTop - 30, 60, 4, 2.5f, rgb(0x8fd66b));
  // Spread evenly over the whole tile, so the widest screens see them all along the road, and
  // the next tile goes on at the same pace.
  for (int i = 0; i < 4; ++i) {
    // The spots are 190, 565, 940 and 1315. The next tile's first one follows at 1500 + 190 =
    // 1690, again 375 further on.
    float x = 190.f + i * kScreenWidth / 4.f;
    if (withHouses) {
      scenery::building(p, {x, kRoadTop - 4}, 130, 150, i % 2 ? rgb(0xffd7e8) : kCream, i % 2 ? kBlue : kRed);
    } else {
      scenery::tree(p, {x, kRoadTop - 4}, 170);
    }
  }
  cloud(p, {withHouses ? 380.f : 700.f, 110}, 170);
  cloud(p, {withHouses ? 1180.f : 1420.f, 150}, 130);
  scenery::road(p, kRoadTop, 135);
  // The grass starts where the road ends, at 560. The rectangle is taller than the 80 rows left,
  // and the picture's edge cuts it off.
  p.fill(Path::rect(0, kRoadTop + 135, kScreenWidth, kScreenHeight), kGreen);
  p.line({{0, kRoadTop + 135}, {static_cast<float>(kScreenWidth), kRoadTop + 135}}, 4, kInk);
  return picture;
}

Picture garage() {
  Picture picture = roadTile(true);
  Painter p(picture);
  // The sun is added here and not in roadTile, so the scrolling tiles don't carry one.
  sun(p, {1040, 90}, 48);
  return picture;
}

// --- car ------------------------------------------------------------------------------------

constexpr Vec2 kCarBack{104, 210}, kCarFront{296, 210};
// The radius and the wheels' centre go together: 210 + 40 = 250, which is the 120 + 260 / 2 that
// puts the wheels on the road. Change one and the other must follow.
constexpr float kCarWheel = 40;

void drawCar(Painter& p) {
  Color4F body = kRed;
  exhaust(p, 2, 194, 24);
  Path cabin = Path::polygon({{110, 124}, {148, 48}, {270, 48}, {320, 124}});
  p.shape(cabin, lighter(body, 0.1f), 5);
  glassWindow(p, Path::polygon({{132, 116}, {157, 61}, {204, 61}, {204, 116}}));
  glassWindow(p, Path::polygon({{216, 61}, {262, 61}, {294, 116}, {216, 116}}));
  // The body's top at 118 covers the cabin's lower edge at 124.
  Path lower = Path::roundedRect(16, 118, 368, 90, 30);
  p.fill(lower, body);
  // The wheel arches are 10 wider than the wheels and are cut to the body's shape. The outline
  // comes after them, or they would paint over it.
  for (Vec2 at : {kCarBack, kCarFront}) p.fillClipped(Path::circle(at, 50), darker(body, 0.35f), lower);
  p.stroke(lower, 5, kInk);
  shine(p, lower, 0.3f);
  p.line({{210, 124}, {210, 196}}, 4, kInk);
  p.shape(Path::roundedRect(222, 138, 26, 8, 4), kGrey, 3);
  p.shape(Path::roundedRect(18, 136, 14, 24, 5), kOrange, 3);
  p.shape(Path::ellipse({368, 148}, 13, 12), kYellow, 3);
  p.shape(Path::roundedRect(358, 180, 34, 14, 6), kGrey, 3);
  p.shape(Path::roundedRect(8, 180, 34, 14, 6), kGrey, 3);
  wheel(p, kCarBack, kCarWheel, kGrey);
  wheel(p, kCarFront, kCarWheel, kGrey);
}

void animateCar(LevelKit& kit) {
  wheelFrame(kit, "headwheel", kCarFront, kCarWheel, kGrey);
  wheelFrame(kit, "backwheel", kCarBack, kCarWheel, kGrey);
  // The frame draws in the vehicle's own coordinates, not from the frame's corner. It covers 191
  // to 207, which is the pipe's 194 to 204 with 3 to spare for the outline.
  kit.frame("smoke_01.png", {14, 199}, 30, 16, [](Painter& p) { exhaust(p, 2, 194, 24); });
  ValueMap smoke = vehiclePart(kit, {14, 199}, 1, 1.0);
  // The entry below takes a copy, so the angle must be set before it. The level pipes of the car
  // and the bus have 180, the truck's upright stack 90.
  smoke["angle"] = 180.0;
  kit.anim()["smoke"] = smoke;
  kit.frame("lights_01.png", {368, 148}, 44, 40, [](Painter& p) {
    p.shape(Path::ellipse({368, 148}, 13, 12), kYellow, 3);
  });
  // Both lamp frames have the same size and centre, so the lamp stays in place as they change. The
  // glow's radius of 20 just fills the height of 40.
  kit.frame("lights_02.png", {368, 148}, 44, 40, [](Painter& p) {
    p.fill(Path::circle({368, 148}, 20), withAlpha(rgb(0xfff7b0), 0.7f));
    p.shape(Path::ellipse({368, 148}, 13, 12), rgb(0xfffbe0), 3);
  });
  kit.anim()["lights"] = vehiclePart(kit, {368, 148}, 2, 0.5);
  kit.anim()["Sounds"] = ValueMap{{"engine", 0.0}, {"carHorn", 0.4}, {"Loop", engine::ValueVector{"engine"}}};
}

LevelDesign car() {
  using namespace cuts;
  // The cuts use the same coordinates as drawCar. Each knob sits on its cut's line, (210, 115) on
  // the line at 115 and (200, 165) on the one at 200, so a line and its knob must move together.
  // The wheel cuts are 2 smaller than the wheels.
  return {"car1",
          400,
          260,
          drawCar,
          {{Path::circle(kCarBack, 38), "1"},
           {Path::circle(kCarFront, 38), "1"},
           {withKnob(above(115), {210, 115}, 13), ""},
           {withKnob(leftOf(200), {200, 165}, 16), ""},
           {Path(), ""}},
          animateCar};
}

// --- truck ----------------------------------------------------------------------------------

constexpr Vec2 kTruckBack{74, 224}, kTruckMiddle{160, 224}, kTruckFront{344, 224};
// As with the car, 224 + 36 = 260 matches 120 + 280 / 2.
constexpr float kTruckWheel = 36;

void crate(Painter& p, float x, float y, float w, float h, Color4F colour) {
  Path box = Path::roundedRect(x, y, w, h, 6);
  p.shape(box, colour, 4);
  p.line({{x + 8, y + 8}, {x + w - 8, y + h - 8}}, 4, darker(colour, 0.3f));
  p.line({{x + w - 8, y + 8}, {x + 8, y + h - 8}}, 4, darker(colour, 0.3f));
  p.stroke(Path::roundedRect(x + 6, y + 6, w - 12, h - 12, 4), 3, darker(colour, 0.3f));
}

// The two crates meet at x = 140 and both end at y = 160, the top of the truck bed. They take just
// a painter, so drawTruck and bouncingCrate can use the same functions.
void firstCrate(Painter& p) {
  crate(p, 36, 74, 104, 86, rgb(0xe0a050));
}
void secondCrate(Painter& p) {
  crate(p, 140, 96, 114, 64, kGreen);
}
void truckBed(Painter& p) {
  p.shape(Path::roundedRect(20, 160, 252, 28, 6), kOrange, 4);
}
void stack(Painter& p) {
  p.shape(Path::roundedRect(284, 26, 12, 52, 5), kGrey, 3);
}

void drawTruck(Painter& p) {
  // The stack comes before the cab, whose roof at 70 hides the stack's foot at 78.
  stack(p);
  Path cabShape = Path::polygon({{280, 192}, {280, 70}, {356, 70}, {404, 126}, {410, 192}});
  p.shape(cabShape, kBlue, 5);
  shine(p, cabShape, 0.3f);
  glassWindow(p, Path::polygon({{292, 84}, {350, 84}, {386, 126}, {292, 126}}));
  p.line({{340, 134}, {340, 182}}, 4, kInk);
  p.shape(Path::roundedRect(350, 144, 22, 8, 4), kGrey, 3);
  p.shape(Path::ellipse({400, 160}, 9, 11), kYellow, 3);
  truckBed(p);
  firstCrate(p);
  secondCrate(p);
  // The chassis covers the cab's lower edge, so the cab part ends cleanly above it.
  p.shape(Path::roundedRect(20, 186, 390, 26, 8), kDarkGrey, 4);
  wheel(p, kTruckBack, kTruckWheel, kYellow);
  wheel(p, kTruckMiddle, kTruckWheel, kYellow);
  wheel(p, kTruckFront, kTruckWheel, kYellow);
}

// A parcel bouncing on the truck bed: the second frame lifts it and hides its old place.
void bouncingCrate(LevelKit& kit, const std::string& name, Vec2 centre, int w, int h,
                   void (*draw)(Painter&)) {
  // Both frames are 12 taller than the size passed in, so the lifted crate still fits. For the
  // first crate they cover 64 to 170, while the crate moves from 74 to 70.
  kit.frame(name + "_01.png", centre, w, h + 12, draw);
  kit.frame(name + "_02.png", centre, w, h + 12, [=](Painter& p) {
    // The origin is moved on a copy, which leaves the caller's painter as it was. Moving it up by
    // 4 lifts the whole crate without a second drawing function.
    Painter lifted = p;
    lifted.setOrigin(p.origin() + Vec2(0, -4));
    draw(lifted);
  });
  kit.anim()[name] = vehiclePart(kit, centre, 2, 0.3);
}

void animateTruck(LevelKit& kit) {
  wheelFrame(kit, "headwheel", kTruckFront, kTruckWheel, kYellow);
  wheelFrame(kit, "middlewheel", kTruckMiddle, kTruckWheel, kYellow);
  wheelFrame(kit, "backwheel", kTruckBack, kTruckWheel, kYellow);
  // The bed covers 20 to 272 across and 160 to 188 down; the frame adds 4 on each side.
  kit.frame("holder_01.png", {146, 174}, 260, 36, truckBed);
  kit.anim()["holder"] = vehiclePart(kit, {146, 174}, 1, 1.0);
  bouncingCrate(kit, "piece1", {88, 117}, 112, 94, firstCrate);
  bouncingCrate(kit, "piece2", {197, 128}, 122, 72, secondCrate);
  kit.frame("smoke_01.png", {290, 52}, 20, 58, stack);
  ValueMap smoke = vehiclePart(kit, {290, 52}, 1, 1.0);
  smoke["angle"] = 90.0;
  kit.anim()["smoke"] = smoke;
  kit.anim()["runRoad"] = "true";
  kit.anim()["Sounds"] = ValueMap{{"truckHorn", 0.6}};
}

LevelDesign truck() {
  using namespace cuts;
  // The cab and the load part at x = 277, in the gap between the bed's end at 272 and the cab's
  // start at 280. The load's cut stops at 158, just above the bed, and the cab's at 183, just
  // above the chassis.
  return {"truck1",
          420,
          280,
          drawTruck,
          {{Path::circle(kTruckBack, 34), "wheel"},
           {Path::circle(kTruckMiddle, 34), "wheel"},
           {Path::circle(kTruckFront, 34), "wheel"},
           {box(277, -kFar, kFar, 183), ""},
           {withKnob(box(-kFar, -kFar, 277, 158), {200, 158}, 12), ""},
           {Path(), ""}},
          animateTruck};
}

// --- bus ------------------------------------------------------------------------------------

constexpr Vec2 kBusBack{100, 216}, kBusFront{322, 216};
// Again 216 + 34 = 250 matches 120 + 260 / 2.
constexpr float kBusWheel = 34;

// Both states fill the same 44 x 136 shape, so the open door fully covers the closed one that
// drawBus paints.
void busDoor(Painter& p, bool open) {
  Path door = Path::roundedRect(304, 60, 44, 136, 6);
  if (!open) {
    glassWindow(p, door);
    p.line({{326, 62}, {326, 194}}, 4, kInk);
    return;
  }
  p.shape(door, rgb(0x3a3550), 4);
  p.shape(Path::rect(308, 176, 36, 10), kGrey, 3);
}

void drawBus(Painter& p) {
  exhaust(p, 2, 192, 22);
  Path body = Path::roundedRect(14, 40, 392, 168, 26);
  p.shape(body, kYellow, 5);
  shine(p, body, 0.3f);
  p.fill(Path::rect(16, 148, 388, 12), kInk);
  // The windows start at 34, 100, 166 and 232; the last ends at 286, before the door at 304.
  for (int i = 0; i < 4; ++i) glassWindow(p, Path::roundedRect(34.f + 66 * i, 62, 54, 52, 8));
  busDoor(p, false);
  glassWindow(p, Path::roundedRect(356, 60, 40, 60, 8));
  p.shape(Path::ellipse({394, 176}, 9, 11), kWhite, 3);
  p.shape(Path::roundedRect(8, 184, 30, 14, 6), kGrey, 3);
  p.shape(Path::roundedRect(382, 184, 30, 14, 6), kGrey, 3);
  p.text("BUS", 26, {180, 182}, kInk);
  wheel(p, kBusBack, kBusWheel, kRed);
  wheel(p, kBusFront, kBusWheel, kRed);
}

void animateBus(LevelKit& kit) {
  wheelFrame(kit, "wheel01", kBusBack, kBusWheel, kRed);
  wheelFrame(kit, "wheel02", kBusFront, kBusWheel, kRed);
  // wheelFrame stores a whole new entry with a duration of 0.6, so the slower value has to be set
  // after it.
  kit.anim()["wheel01"].asValueMap()["animDuration"] = 2.5;
  kit.anim()["wheel02"].asValueMap()["animDuration"] = 2.5;
  kit.frame("door_01.png", {326, 128}, 52, 144, [](Painter& p) { busDoor(p, false); });
  kit.frame("door_02.png", {326, 128}, 52, 144, [](Painter& p) { busDoor(p, true); });
  kit.anim()["door"] = vehiclePart(kit, {326, 128}, 2, 1.2);
  kit.frame("smoke_01.png", {13, 197}, 28, 16, [](Painter& p) { exhaust(p, 2, 192, 22); });
  ValueMap smoke = vehiclePart(kit, {13, 197}, 1, 1.0);
  smoke["angle"] = 180.0;
  kit.anim()["smoke"] = smoke;
  kit.anim()["runRoad"] = false;  // the bus waits at its stop
  kit.anim()["Sounds"] = ValueMap{{"busBell", 0.8}};
}

LevelDesign bus() {
  using namespace cuts;
  // The cut right of 160 also takes in what lies right of 294, the door's side, which is listed
  // before it. As in car(), the knobs sit on their lines.
  return {"bus1",
          420,
          260,
          drawBus,
          {{Path::circle(kBusBack, 32), ""},
           {Path::circle(kBusFront, 32), ""},
           {withKnob(rightOf(294), {294, 132}, 12), ""},
           {rightOf(160), "", knob({160, 132}, 12)},
           {Path(), ""}},
          animateBus};
}

}  // namespace

CategoryDesign carsCategory() {
  CategoryDesign category;
  category.name = "cars";
  category.folder = "hd/cars/";
  category.levelsPlist = "cars_levels.plist";
  category.colour = kRed;
  category.menuBackground = garage;
  // roadTile needs an argument, so the tiles are wrapped in lambdas, while garage can be assigned
  // as it is. Trees fill the first tile and houses the second; their edges match either way round.
  category.firstTile = [] { return roadTile(false); };
  category.secondTile = [] { return roadTile(true); };
  category.levels = {car(), truck(), bus()};
  category.groups = {2, 1};
  category.menuSheet = 1;
  return category;
}

}  // namespace assets
