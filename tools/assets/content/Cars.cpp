// The prize cars: "hd/Parts/carsList.plist", each model's body, door and hood sheets in a big and
// a small size, the shared wheel sheets and the positions lists that put a car together.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "content/Art.h"
#include "content/Content.h"

namespace assets {

namespace {

using namespace art;
using engine::ValueMap;

constexpr float kSmall = 0.6f;      // the collection pages' cars are this size of the gift-box scene's
constexpr float kWheelRadius = 44;  // the wheel pictures' radius; the models scale them
// Half of this is 48, which leaves 4 pixels around the 44-pixel radius for the tyre's outline.
constexpr int kWheelFrame = 96;

using PieceDrawing = std::function<void(Painter&, int variant)>;

// A door or hood: drawn in the body picture's coordinates around `centre`.
struct Piece {
  // Used twice: pieceFrame puts this point in the middle of the piece's picture, and positions
  // writes it out as the place of that picture on the body.
  Vec2 centre;
  // The size of the piece's picture, which must also hold the outline. The police door is 76 by 46
  // in an 84 by 54 picture, a margin of 4 on each side.
  int width = 0, height = 0;
  PieceDrawing draw;
  int variants = 0;  // 0: the model has no such piece
};

// One car as data plus drawing functions. writeModel turns it into sheets and position lists, so
// adding a car needs no new writing code.
struct Model {
  std::string key;
  std::string title;
  int width = 0, height = 0;  // the body picture
  std::function<void(Painter&, Color4F)> body;
  std::vector<Color4F> colours;  // one body variant per colour
  Piece door;
  Piece hood;
  Vec2 hoodAnchor{0.5f, 0.5f};  // of the hood picture, 0..1
  // Measured from the top left with y down, like the drawing code; point flips them when they are
  // written.
  Vec2 headWheel, backWheel;    // wheel centres in the body picture
  float headScale = 1, backScale = 1;
  int wheelZ = 1, hoodZ = 2;
};

// Sets what every model has. The door and hood keep zero variants until a model fills them in, so
// a car without a hood simply leaves that field alone.
Model named(std::string key, std::string title, int width, int height) {
  Model m;
  m.key = std::move(key);
  m.title = std::move(title);
  m.width = width;
  m.height = height;
  return m;
}

// Dark wheel wells where the wheels (separate pictures) will sit.
void wells(Painter& p, const Path& body, Vec2 a, Vec2 b, float radius) {
  // Clipping keeps the wells from showing below the body. The police car's wells have radius 38
  // and its wheels 44 * 0.8 = 35.2, so a dark rim stays visible around them.
  for (Vec2 at : {a, b}) p.fillClipped(Path::circle(at, radius), kInk, body);
}

// --- police car -------------------------------------------------------------------------------

void policeBody(Painter& p, Color4F colour) {
  p.shape(Path::roundedRect(150, 8, 60, 16, 6), kRed, 3);
  p.fill(Path::rect(180, 9, 29, 14), kBlue);
  p.shape(Path::polygon({{96, 82}, {128, 24}, {236, 24}, {278, 82}}), colour, 5);
  glassWindow(p, Path::polygon({{116, 76}, {138, 34}, {178, 34}, {178, 76}}));
  glassWindow(p, Path::polygon({{190, 34}, {232, 34}, {260, 76}, {190, 76}}));
  Path lower = Path::roundedRect(8, 78, 344, 58, 24);
  // Fill and outline are separate steps here, so that the stripe and the wheel wells are painted
  // over the colour but under the outline.
  p.fill(lower, colour);
  p.fillClipped(Path::rect(0, 104, 360, 10), kInk, lower);
  wells(p, lower, {276, 126}, {84, 126}, 38);
  p.stroke(lower, 5, kInk);
  shine(p, lower, 0.3f);
  p.shape(Path::ellipse({342, 96}, 9, 8), kYellow, 3);
}

void policeDoor(Painter& p, int variant) {
  // The rectangle's middle is (150 + 38, 84 + 23) = (188, 107), the door centre given in
  // policeCar. Moving one without the other shifts the door inside its picture.
  Path door = Path::roundedRect(150, 84, 76, 46, 8);
  p.shape(door, variant == 0 ? kBlue : kWhite, 4);
  starShape(p, {188, 106}, 15, kYellow, 3);
}

void policeHood(Painter& p, int variant) {
  Path hood = Path::roundedRect(262, 78, 86, 24, 10);
  p.shape(hood, variant == 0 ? kDarkGrey : kRed, 4);
  shine(p, hood, 0.4f);
}

Model policeCar() {
  Model m = named("policeCar", "Police car", 360, 160);
  m.body = policeBody;
  m.colours = {kWhite, kSky, rgb(0xffe27a)};
  m.door = {{188, 107}, 84, 54, policeDoor, 2};
  m.hood = {{305, 90}, 94, 32, policeHood, 2};
  m.hoodAnchor = {0.5f, 0.5f};
  // The same centres as the wells in policeBody; the wheels would sit beside their wells if only
  // one of the two were changed.
  m.headWheel = {276, 126};
  m.backWheel = {84, 126};
  m.headScale = m.backScale = 0.8f;
  return m;
}

// --- racing car (its hood is hidden in the gift-box scene) ---------------------------------------

void bolidBody(Painter& p, Color4F colour) {
  // The list ends at its first point, so the smoothed line comes back to its start along the
  // bottom edge.
  Path shape = Path::polygon(smoothLine(
      {{8, 118}, {20, 84}, {120, 80}, {170, 54}, {220, 54}, {250, 82}, {332, 92}, {346, 118}, {8, 118}}, 3));
  // Painted before the body, which then covers its lower end.
  p.shape(Path::polygon({{10, 52}, {44, 52}, {54, 84}, {24, 84}}), darker(colour, 0.2f), 4);
  p.fill(shape, colour);
  wells(p, shape, {284, 120}, {76, 120}, 40);
  p.stroke(shape, 5, kInk);
  shine(p, shape, 0.35f);
  p.shape(Path::circle({196, 66}, 16), kYellow, 4);
  glassWindow(p, Path::pie({196, 66}, 18, 12, 180, 360), 3);
  p.text("1", 26, {128, 100}, kWhite, 3);
}

void bolidDoor(Painter& p, int variant) {
  Path stripe = Path::roundedRect(150, 88, 110, 20, 8);
  p.shape(stripe, variant == 0 ? kWhite : kYellow, 4);
}

// An engine cover with an air scoop behind the driver.
void bolidHood(Painter& p, int variant) {
  Path cover = Path::polygon(smoothLine({{214, 58}, {232, 36}, {270, 40}, {288, 78}, {230, 80}}, 3));
  p.shape(cover, variant == 0 ? kDarkGrey : kOrange, 4);
  p.fill(Path::ellipse({236, 46}, 7, 5), kInk);
}

Model bolidSportCar() {
  Model m = named("bolidSportCar", "Racing car", 360, 160);
  m.body = bolidBody;
  m.colours = {kRed, kGreen, kBlue};
  m.door = {{205, 98}, 118, 28, bolidDoor, 2};
  // The picture spans x from 209 to 293 and y from 31 to 85, enough for the points in bolidHood,
  // which run from 214 to 288 and from 36 to 80, and their outline.
  m.hood = {{251, 58}, 84, 54, bolidHood, 2};
  m.hoodAnchor = {0.5f, 0.5f};
  m.headWheel = {284, 120};
  m.backWheel = {76, 120};
  m.headScale = 0.78f;
  m.backScale = 0.86f;
  // One above the default of 2; wheelZ stays at 1.
  m.hoodZ = 3;
  return m;
}

// --- jeep -----------------------------------------------------------------------------------------

void jeepBody(Painter& p, Color4F colour) {
  p.shape(Path::rect(40, 22, 190, 10), kDarkGrey, 4);
  p.line({{60, 32}, {60, 64}}, 6, kInk);
  p.line({{210, 32}, {210, 64}}, 6, kInk);
  glassWindow(p, Path::polygon({{226, 30}, {250, 30}, {276, 70}, {236, 70}}));
  Path lower = Path::roundedRect(10, 64, 340, 70, 12);
  p.fill(lower, colour);
  wells(p, lower, {272, 124}, {88, 124}, 44);
  p.stroke(lower, 5, kInk);
  shine(p, lower, 0.25f);
  // These parts follow the body's outline because they overlap its ends and have to cover it.
  p.shape(Path::rect(342, 98, 14, 24), kDarkGrey, 3);
  p.shape(Path::circle({330, 84}, 9), kYellow, 3);
  p.shape(Path::roundedRect(0, 70, 16, 44, 6), kDarkGrey, 3);
}

void jeepDoor(Painter& p, int variant) {
  Path door = Path::roundedRect(120, 70, 84, 48, 6);
  p.shape(door, variant == 0 ? kDarkGreen : kBrown, 4);
  p.shape(Path::roundedRect(180, 80, 16, 6, 3), kGrey, 2);
}

void jeepHood(Painter& p, int variant) {
  Path hood = Path::roundedRect(250, 58, 96, 20, 6);
  p.shape(hood, variant == 0 ? kDarkGrey : kOrange, 4);
  // Three vents 12 long, starting at 270, 290 and 310.
  for (int vent = 0; vent < 3; ++vent) p.line({{270.f + vent * 20, 64}, {282.f + vent * 20, 64}}, 3, kInk);
}

Model jeepCar() {
  Model m = named("jeepCar", "Jeep", 360, 172);
  m.body = jeepBody;
  m.colours = {kGreen, kOrange, rgb(0xd9c27a)};
  m.door = {{162, 94}, 92, 56, jeepDoor, 2};
  m.hood = {{298, 68}, 104, 28, jeepHood, 2};
  m.hoodAnchor = {0.5f, 0.5f};
  m.headWheel = {272, 126};
  m.backWheel = {88, 126};
  m.headScale = 0.95f;
  // The back wheel is shown at its full radius of 44, the same as the well's.
  m.backScale = 1.0f;
  return m;
}

// --- motorbike (no hood) ----------------------------------------------------------------------------

void motoBody(Painter& p, Color4F colour) {
  // Each bar is drawn twice, wide in ink and then narrower in grey: 12 under 6 leaves a dark edge
  // of 3 on either side.
  p.line({{90, 116}, {170, 84}, {250, 116}}, 12, kInk);
  p.line({{90, 116}, {170, 84}, {250, 116}}, 6, kGrey);
  p.line({{250, 116}, {232, 40}}, 10, kInk);
  p.line({{250, 116}, {232, 40}}, 5, kGrey);
  p.line({{222, 36}, {248, 30}}, 8, kInk);
  Path tank = Path::polygon(smoothLine({{136, 64}, {160, 44}, {214, 46}, {222, 70}, {150, 82}}, 3));
  p.shape(tank, colour, 5);
  shine(p, tank, 0.4f);
  p.shape(Path::roundedRect(70, 56, 80, 18, 9), kInk, 3);
  p.shape(Path::roundedRect(40, 86, 60, 12, 6), kGrey, 3);
  p.shape(Path::circle({244, 50}, 9), kYellow, 3);
}

void motoPanel(Painter& p, int variant) {
  Path panel = Path::roundedRect(150, 78, 52, 30, 8);
  p.shape(panel, variant == 0 ? kWhite : kYellow, 4);
  p.text(variant == 0 ? "7" : "3", 22, {176, 93}, kInk);
}

// The hood is left unset, so no hood sheet or hood entry is written for it. The wheel centres are
// the lower ends of the frame bars in motoBody.
Model motoCar() {
  Model m = named("motoCar", "Motorbike", 320, 160);
  m.body = motoBody;
  m.colours = {kRed, kBlue, kPurple};
  m.door = {{176, 93}, 60, 38, motoPanel, 2};
  m.headWheel = {250, 116};
  m.backWheel = {90, 116};
  m.headScale = m.backScale = 0.82f;
  return m;
}

// --- writing --------------------------------------------------------------------------------------

std::vector<Model> models() {
  // Each key must be unique, since it names the model's folders, frames and position lists and is
  // its key in the cars list.
  return {motoCar(), bolidSportCar(), policeCar(), jeepCar()};
}

Picture pieceFrame(const Piece& piece, int variant) {
  Picture picture(piece.width, piece.height);
  Painter p(picture);
  // Moves the origin so that the piece's centre falls in the middle of its picture and the drawing
  // code can keep using body coordinates. For the police door the shift is (42 - 188, 27 - 107) =
  // (-146, -80).
  p.setOrigin(Vec2(piece.width / 2.f, piece.height / 2.f) - piece.centre);
  piece.draw(p, variant);
  return picture;
}

Picture smaller(const Picture& picture) {
  // Rounds to the nearest pixel and never goes below 1: 360 by 160 becomes 216 by 96, and a
  // 96-pixel wheel picture becomes 58.
  return picture.resized(std::max(1, static_cast<int>(picture.width() * kSmall + 0.5f)),
                         std::max(1, static_cast<int>(picture.height() * kSmall + 0.5f)));
}

// For example "policeCar_body0.png".
std::string frameName(const std::string& model, const char* part, int index) {
  return model + "_" + part + std::to_string(index) + ".png";
}

// The big sheet under "hd/Parts/plists/<model>/" and the small one under "hd/SmallParts/plists/".
void writeSheets(Pack& pack, const std::string& folder, const std::string& stem,
                 const std::vector<std::pair<std::string, Picture>>& frames) {
  // Both sheets are filled from the same list, so each big frame has a small counterpart. The
  // prefix "small_" goes on the frame name, the folder and the file name alike, as in
  // "hd/SmallParts/plists/small_policeCar/small_carBody.plist".
  SpriteSheet big, small;
  for (const auto& [name, picture] : frames) {
    big.add(name, picture);
    small.add("small_" + name, smaller(picture));
  }
  pack.sheet("hd/Parts/plists/" + folder + "/" + stem + ".plist", big);
  pack.sheet("hd/SmallParts/plists/small_" + folder + "/small_" + stem + ".plist", small);
}

// Subtracting from the body's height turns y around before scaling. The police car's head wheel at
// (276, 126) on a body 160 high becomes (276, 34), or (165.6, 20.4) at scale 0.6.
ValueMap point(Vec2 at, float height, float scale) {
  return ValueMap{{"endX", static_cast<double>(at.x * scale)},
                  {"endY", static_cast<double>((height - at.y) * scale)}};
}

// Where the door, hood and wheels sit on the body (points from its lower-left corner, y up).
ValueMap positions(const Model& m, float scale) {
  float h = static_cast<float>(m.height);
  ValueMap list;
  list["headwheel"] = point(m.headWheel, h, scale);
  list["backwheel"] = point(m.backWheel, h, scale);
  list["door"] = point(m.door.centre, h, scale);
  // Without a hood these three entries are left out altogether.
  if (m.hood.variants > 0) {
    list["hood"] = point(m.hood.centre, h, scale);
    list["defaultHoodZOrder"] = m.hoodZ;
    list["hoodAnchorPoint"] =
        ValueMap{{"X", static_cast<double>(m.hoodAnchor.x)}, {"Y", static_cast<double>(m.hoodAnchor.y)}};
  }
  // This entry is written for every model; one without a hood uses the door's centre instead.
  Vec2 hoodPoint = m.hood.variants > 0 ? m.hood.centre : m.door.centre;
  list["hoodPoint"] = ValueMap{{"X", static_cast<double>(hoodPoint.x * scale)},
                               {"Y", static_cast<double>((h - hoodPoint.y) * scale)}};
  list["defaultFWheelZOrder"] = m.wheelZ;
  // The wheel scales are not multiplied by `scale`, because the small wheel pictures are already
  // reduced.
  list["defaultFWheelScale"] = static_cast<double>(m.headScale);
  list["defaultBWheelScale"] = static_cast<double>(m.backScale);
  return list;
}

// Body colours and piece variants are independent lists: each is drawn alone on a transparent
// picture, and its index becomes the number in the frame name.
void writeModel(Pack& pack, const Model& m) {
  std::vector<std::pair<std::string, Picture>> bodies, doors, hoods;
  for (std::size_t i = 0; i < m.colours.size(); ++i) {
    Picture body(m.width, m.height);
    Painter p(body);
    m.body(p, m.colours[i]);
    bodies.emplace_back(frameName(m.key, "body", static_cast<int>(i)), body);
  }
  for (int i = 0; i < m.door.variants; ++i)
    doors.emplace_back(frameName(m.key, "door", i), pieceFrame(m.door, i));
  for (int i = 0; i < m.hood.variants; ++i)
    hoods.emplace_back(frameName(m.key, "hood", i), pieceFrame(m.hood, i));
  writeSheets(pack, m.key, "carBody", bodies);
  writeSheets(pack, m.key, "carDoor", doors);
  // Only the hood is treated as optional; the models listed above all have two door variants.
  if (!hoods.empty()) writeSheets(pack, m.key, "carHood", hoods);
  pack.plist("hd/Parts/" + m.key + "_parts_positions.plist", positions(m, 1));
  // Computed from the same model as the big list, so the two differ only by the factor applied to
  // the points.
  pack.plist("hd/SmallParts/small_" + m.key + "_parts_positions.plist", positions(m, kSmall));
}

void writeWheels(Pack& pack) {
  const Color4F rims[] = {kGrey, kRed, kYellow, kBlue, kGreen};
  std::vector<std::pair<std::string, Picture>> wheels;
  // The bound has to match the number of rim colours above.
  for (int i = 0; i < 5; ++i) {
    Picture picture(kWheelFrame, kWheelFrame);
    Painter p(picture);
    // Each wheel is turned 15 degrees further than the one before, from 0 to 60.
    wheel(p, {kWheelFrame / 2.f, kWheelFrame / 2.f}, kWheelRadius, rims[i], i * 15.f);
    wheels.emplace_back("wheel" + std::to_string(i) + ".png", picture);
  }
  writeSheets(pack, "wheels", "carWheel", wheels);
}

}  // namespace

// Writes every model and collects its title under its key for the cars list. The wheels do not
// belong to any one model, so their sheets are written once, after the loop.
void writeCars(Pack& pack) {
  ValueMap list;
  for (const Model& m : models()) {
    writeModel(pack, m);
    list[m.key] = m.title;
  }
  writeWheels(pack);
  pack.plist("hd/Parts/carsList.plist", list);
}

}  // namespace assets
