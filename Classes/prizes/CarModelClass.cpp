/*
 * Builds a car picture out of sprite frames and a positions file. The static helpers derive file
 * names from the model name and put the part sheets into the shared frame cache, which must happen
 * before a draw because the parts are looked up there by frame name. The three public draws differ
 * in names, file and style and meet in `draw`, which sets the body on the sprite itself and the
 * other parts on tagged children. Those tags let a later draw, and `rotateWheels`, find the same
 * children again.
 */
#include "prizes/CarModelClass.h"

#include "engine/actions/RepeatActions.h"
#include "engine/actions/RotateActions.h"
#include "engine/base/Log.h"
#include "engine/base/StringFormat.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

constexpr const char* kTag = "CarModelClass";

engine::Vec2 pointOf(const engine::ValueMap& positions, const char* key, const char* x, const char* y) {
  const engine::ValueMap& point = positions.at(key).asValueMap();
  return engine::Vec2(point.at(x).asFloat(), point.at(y).asFloat());
}

engine::Vec2 endPoint(const engine::ValueMap& positions, const char* key) {
  return pointOf(positions, key, "endX", "endY");
}

// drawCar's rule: a missing or zero value takes the fallback.
float orFallback(float value, float fallback) {
  return value == 0 ? fallback : value;
}

// The prefix goes before both folder and file name: a small "policeCar" body is
// "hd/SmallParts/plists/small_policeCar/small_carBody.plist", with a ".png" of the same stem
// beside it.
std::vector<CarModelClass::Sheet> sheetsOf(const std::string& model, const std::string& root,
                                           const std::string& prefix) {
  std::vector<CarModelClass::Sheet> sheets;
  auto add = [&](CarModelClass::SheetPart part, const std::string& folder, const std::string& stem) {
    std::string base = root + prefix + folder + "/" + prefix + stem;
    sheets.push_back({part, base + ".plist", base + ".png"});
  };
  add(CarModelClass::SheetBody, model, "carBody");
  add(CarModelClass::SheetDoor, model, "carDoor");
  if (CarModelClass::hasHood(model)) add(CarModelClass::SheetHood, model, "carHood");
  // The wheel sheet lies in a folder shared by the models, not in the model's own, so each model's
  // list names the same wheel files.
  add(CarModelClass::SheetWheel, "wheels", "carWheel");
  return sheets;
}

}  // namespace

// --- The model's files ---------------------------------------------------------------------------

bool CarModelClass::hasHood(const std::string& model) {
  // Both the sheet list and `draw` ask this, so a model without a hood neither loads a hood sheet
  // nor looks for its frame.
  return model != "motoCar";
}

// `draw` does not consult this list; it places a hood for these models like for others, and hiding
// it is left to the caller.
bool CarModelClass::hidesHood(const std::string& model) {
  return model == "bolidSportCar" || model == "bugattiCar" || model == "mclarenCar";
}

std::vector<CarModelClass::Sheet> CarModelClass::bigSheets(const std::string& model) {
  return sheetsOf(model, "hd/Parts/plists/", "");
}

std::vector<CarModelClass::Sheet> CarModelClass::smallSheets(const std::string& model) {
  return sheetsOf(model, "hd/SmallParts/plists/", "small_");
}

std::string CarModelClass::bigPositionsFile(const std::string& model) {
  return "hd/Parts/" + model + "_parts_positions.plist";
}

std::string CarModelClass::smallPositionsFile(const std::string& model) {
  return "hd/SmallParts/small_" + model + "_parts_positions.plist";
}

void CarModelClass::loadSheets(const std::vector<Sheet>& sheets) {
  auto* frames = engine::SpriteFrameCache::getInstance();
  for (const Sheet& sheet : sheets) frames->addSpriteFramesWithFile(sheet.plist, sheet.texture);
}

void CarModelClass::unloadSheets(const std::vector<Sheet>& sheets) {
  auto* frames = engine::SpriteFrameCache::getInstance();
  // The wheel sheet is in the list too, so unloading one model also takes the wheel frames other
  // models look up by name.
  for (const Sheet& sheet : sheets) frames->removeSpriteFramesFromFile(sheet.plist);
}

// --- Making ----------------------------------------------------------------------------------------

CarModelClass* CarModelClass::create() {
  auto* car = new CarModelClass();
  // Nothing is loaded here that could fail, hence the plain true; the body picture comes with the
  // first draw.
  return finishCreate(car, true);
}

CarModelClass* CarModelClass::spriteCreateWithFileName(const std::string& file, bool) {
  auto* car = new CarModelClass();
  return finishCreate(car, car->initWithFile(file));
}

CarModelClass::~CarModelClass() {
  stopAllActions();
  removeAllChildren(true);
}

void CarModelClass::describe(engine::ValueMap& fields) const {
  BaseTouchSprite::describe(fields);
  fields.set("carName", carName);
}

bool CarModelClass::onTouchBegan(engine::Touch*, engine::Event*) {
  // Returning false leaves the touch unclaimed. As the base handler is not called, the car is
  // never grabbed and neither grows nor rises.
  return false;
}

// --- Drawing ---------------------------------------------------------------------------------------

void CarModelClass::drawCar() {
  engine::ValueMap positions =
      engine::FileUtils::getInstance()->getValueMapFromFile(bigPositionsFile(carName));
  // The style reads: use fallbacks, put a new door at z order 2, leave `hoodPoint` alone. The
  // wheel scales go in by reference, so `draw` overwrites these two fields with what it read.
  draw({bodyFrameName, headWheelFrameName, backWheelFrameName, doorFrameName, hoodFrameName}, positions,
       {true, 2, false}, headWheelScale, backWheelScale);
}

void CarModelClass::drawBigCar() {
  engine::ValueMap positions =
      engine::FileUtils::getInstance()->getValueMapFromFile(bigPositionsFile(carName));
  draw({bodyFrameName, headWheelFrameName, backWheelFrameName, doorFrameName, hoodFrameName}, positions,
       {false, 3, true}, headWheelScale, backWheelScale);
}

void CarModelClass::drawSmallCar() {
  engine::ValueMap positions =
      engine::FileUtils::getInstance()->getValueMapFromFile(smallPositionsFile(carName));
  // The small draw has its own frame names and wheel scales, but `hoodPoint` is shared with the
  // big draw, so it holds the point of whichever of the two ran last.
  draw({smallBodyFrameName, smallHeadWheelFrameName, smallBackWheelFrameName, smallDoorFrameName,
        smallHoodFrameName},
       positions, {false, 3, true}, smallHeadWheelScale, smallBackWheelScale);
}

void CarModelClass::draw(const Names& names, const engine::ValueMap& positions, const Style& style,
                         float& headScale, float& backScale) {
  // The body is the sprite's own picture; each draw sets it up anew.
  if (engine::SpriteFrame* body = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(names.body)) {
    engine::Sprite::init();
    setSpriteFrame(body);
  } else {
    engine::logf(kTag, "%s: no body frame %s", carName.c_str(), names.body.c_str());
  }
  // A stored wheel scale of 0 becomes 1 in `drawCar`, while the other two draws take the 0 as it
  // is.
  auto value = [&](const char* key, float fallback) {
    float read = positions.at(key).asFloat();
    return style.defaults ? orFallback(read, fallback) : read;
  };
  // One key sets the z order of both wheels. The cast cuts off any fraction.
  const int wheelZ = static_cast<int>(value("defaultFWheelZOrder", 1));
  // The scale is written to the caller's field first, as `placePart` reads it through the pointer.
  headScale = value("defaultFWheelScale", 1);
  placePart(kHeadWheelTag, names.headWheel, endPoint(positions, "headwheel"), wheelZ, &headScale);
  backScale = value("defaultBWheelScale", 1);
  placePart(kBackWheelTag, names.backWheel, endPoint(positions, "backwheel"), wheelZ, &backScale);
  // An existing door gets a new frame and place but keeps its z order: one made by `drawCar` stays
  // at 2 when `drawBigCar` follows, though a new door would get 3.
  if (engine::Node* door = getChildByTag(kDoorTag)) {
    static_cast<engine::Sprite*>(door)->setSpriteFrame(names.door);
    door->setPosition(endPoint(positions, "door"));
  } else {
    placePart(kDoorTag, names.door, endPoint(positions, "door"), style.doorZ, nullptr);
  }

  engine::Node* hood = getChildByTag(kHoodTag);
  if (!hasHood(carName)) {
    // A hood can be left from an earlier draw under another `carName`; it is hidden, not removed,
    // so a later draw can show it again.
    if (hood) hood->setVisible(false);
    if (style.readsHoodPoint) readHoodPoint(positions);
    return;
  }
  if (style.readsHoodPoint) readHoodPoint(positions);
  // The centre is used when `drawCar` finds no anchor entry. The other draws read the entry
  // without asking whether it is there.
  engine::Vec2 anchor(0.5f, 0.5f);
  if (!style.defaults || positions.contains("hoodAnchorPoint"))
    anchor = pointOf(positions, "hoodAnchorPoint", "X", "Y");
  const int hoodZ = static_cast<int>(value("defaultHoodZOrder", 1));
  if (!hood) {
    placePart(kHoodTag, names.hood, endPoint(positions, "hood"), hoodZ, nullptr);
    hood = getChildByTag(kHoodTag);
  } else {
    // An earlier draw of a model without a hood may have hidden this child.
    hood->setVisible(true);
    static_cast<engine::Sprite*>(hood)->setSpriteFrame(names.hood);
    hood->setPosition(endPoint(positions, "hood"));
    reorderChild(hood, hoodZ);
  }
  // The hood is still null here when `placePart` found no frame for it.
  if (hood) hood->setAnchorPoint(anchor);
}

// Adds the part as a new child, or gives the existing child the frame, place, z order and scale.
void CarModelClass::placePart(int tag, const std::string& frame, engine::Vec2 at, int z, const float* scale) {
  // The tag alone decides between adding and reusing. The cast below relies on these tags being
  // given to sprites and to no other kind of node.
  engine::Node* part = getChildByTag(tag);
  if (!part) {
    part = engine::Sprite::createWithSpriteFrameName(frame);
    if (!part) {
      engine::logf(kTag, "%s: no part frame %s", carName.c_str(), frame.c_str());
      return;
    }
    addChild(part, z, tag);
  } else {
    static_cast<engine::Sprite*>(part)->setSpriteFrame(frame);
    reorderChild(part, z);
  }
  // Door and hood pass null and keep the scale they have; the wheels pass theirs.
  if (scale) part->setScale(*scale);
  part->setPosition(at);
}

void CarModelClass::readHoodPoint(const engine::ValueMap& positions) {
  // The point is just stored for others to read; no part is placed by it.
  hoodPoint = pointOf(positions, "hoodPoint", "X", "Y");
}

// The flag is set even when no wheel exists yet. Later draws reuse the wheel nodes, so a running
// turn goes on with the new frames.
void CarModelClass::rotateWheels() {
  wheelsRotating = true;
  for (int tag : {kHeadWheelTag, kBackWheelTag}) {
    if (engine::Node* wheel = getChildByTag(tag)) {
      wheel->runAction(
          engine::RepeatForever::create(engine::RotateBy::create(kWheelStepSeconds, kWheelStepDegrees)));
    }
  }
}
