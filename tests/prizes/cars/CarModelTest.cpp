/*
 * Checks how a car model builds its parts from position lists and sprite sheets, and how its touch
 * base grabs and releases. makeCar loads the sheets, fills in the frame names and puts the car on
 * the running scene; a test then calls one or more of the draws and looks the parts up by tag. A
 * test that needs other positions rewrites the list before it makes and draws the car. The grab
 * tests use a plain sprite instead, whose callbacks count into a Receiver while the driver plays
 * the fingers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Touch.h"
#include "engine/scene/SpriteFrameCache.h"
#include "prizes/BaseTouchSprite.h"
#include "prizes/CarModelClass.h"
#include "prizes/PrizeTest.h"
#include "shell/CaseName.h"

namespace {

using shelltest::PrintTo;

// A police car with every name field filled, the big and small sheets loaded, on a running scene.
class CarModelTest : public PrizeTest {
 protected:
  // The scene must run before makeCar or addSprite, as both add their node to it.
  void SetUp() override {
    PrizeTest::SetUp();
    runScene();
  }

  // Only loads sheets and fills in names; the parts do not exist until the test calls a draw. The
  // small names are built from the big ones, so policeCar_door1.png becomes
  // small_policeCar_door1.png.
  engine::RefPtr<CarModelClass> makeCar(const std::string& model) {
    CarModelClass::loadSheets(CarModelClass::bigSheets(model));
    CarModelClass::loadSheets(CarModelClass::smallSheets(model));
    engine::RefPtr<CarModelClass> car = CarModelClass::create();
    car->carName = model;
    car->bodyFrameName = model + "_body1.png";
    car->doorFrameName = model + "_door1.png";
    if (CarModelClass::hasHood(model)) car->hoodFrameName = model + "_hood1.png";
    car->headWheelFrameName = car->backWheelFrameName = "wheel2.png";
    car->smallBodyFrameName = "small_" + car->bodyFrameName;
    car->smallDoorFrameName = "small_" + car->doorFrameName;
    // A model without a hood keeps an empty name here too; a bare "small_" would look like a frame
    // to draw.
    car->smallHoodFrameName = car->hoodFrameName.empty() ? "" : "small_" + car->hoodFrameName;
    car->smallHeadWheelFrameName = car->smallBackWheelFrameName = "small_wheel2.png";
    scene()->addChild(car);
    return car;
  }

  // Gives null when no child has the tag, so a test that expects a part to be absent asks
  // getChildByTag directly.
  static engine::Sprite* part(CarModelClass* car, int tag) {
    return static_cast<engine::Sprite*>(car->getChildByTag(tag));
  }
  // Reads the frame name from the sprite's own description, so it tells what is shown and not what
  // the car's name fields ask for.
  static std::string frameOf(engine::Sprite* sprite) {
    engine::ValueMap fields;
    sprite->describe(fields);
    return fields.at("frame").asString();
  }

  // The police car's big positions list with some values taken out or set to 0.
  void writeBigPositions(const std::vector<std::string>& drop, const std::vector<std::string>& zero) {
    // Starts from the list in force, so values that are not named keep their sample pack numbers.
    engine::ValueMap list =
        engine::FileUtils::getInstance()->getValueMapFromFile(CarModelClass::bigPositionsFile("policeCar"));
    for (const std::string& key : drop) list.erase(key);
    for (const std::string& key : zero) list.set(key, 0);
    writeAsset(CarModelClass::bigPositionsFile("policeCar"), list);
    // Without the purge, a lookup remembered from before the write could still lead to the old
    // list.
    engine::FileUtils::getInstance()->purgeCachedEntries();
  }
};

// What one kind of draw must make of the same damaged positions list.
struct DrawCase {
  const char* name;
  bool withDefaults;  // drawCar, else drawBigCar
  float headScale;
  int wheelZ;
  engine::Vec2 hoodAnchor;
  int hoodZ;
};

class CarDrawDefaultsTest : public CarModelTest, public ::testing::WithParamInterface<DrawCase> {};

// Two keys are taken out and two are set to 0, so both ways of lacking a value are covered.
// drawCar must replace them with usable defaults, while drawBigCar must take them as 0.
TEST_P(CarDrawDefaultsTest, MissingOrZeroValuesFallBackOnlyInTheGiftBoxDraw) {
  const DrawCase& c = GetParam();
  writeBigPositions({"hoodAnchorPoint", "defaultHoodZOrder"}, {"defaultFWheelScale", "defaultFWheelZOrder"});
  engine::RefPtr<CarModelClass> car = makeCar("policeCar");
  if (c.withDefaults) {
    car->drawCar();
  } else {
    car->drawBigCar();
  }
  // The scale must reach both the wheel sprite and the car's own field, so the two cannot drift
  // apart.
  EXPECT_FLOAT_EQ(part(car, CarModelClass::kHeadWheelTag)->getScale(), c.headScale);
  EXPECT_FLOAT_EQ(car->headWheelScale, c.headScale);
  EXPECT_FLOAT_EQ(part(car, CarModelClass::kBackWheelTag)->getScale(), 0.8f);  // as stored
  EXPECT_EQ(part(car, CarModelClass::kHeadWheelTag)->getLocalZOrder(), c.wheelZ);
  EXPECT_EQ(part(car, CarModelClass::kHoodTag)->getAnchorPoint(), c.hoodAnchor);
  EXPECT_EQ(part(car, CarModelClass::kHoodTag)->getLocalZOrder(), c.hoodZ);
  EXPECT_EQ(part(car, CarModelClass::kDoorTag)->getLocalZOrder(), c.withDefaults ? 2 : 3);
}

// For the head wheel, the gift box draw turns a stored scale of 0 into 1 and a stored order of 0
// into 1; the zoomed draw leaves both at 0.
INSTANTIATE_TEST_SUITE_P(Draws, CarDrawDefaultsTest,
                         ::testing::Values(DrawCase{"GiftBox", true, 1.0f, 1, {0.5f, 0.5f}, 1},
                                           DrawCase{"Zoomed", false, 0.0f, 0, {0, 0}, 0}),
                         shelltest::CaseName());

TEST_F(CarModelTest, PartsSitWhereThePositionsListPutsThem) {
  engine::RefPtr<CarModelClass> car = makeCar("policeCar");
  car->drawCar();
  engine::ValueMap list =
      engine::FileUtils::getInstance()->getValueMapFromFile(CarModelClass::bigPositionsFile("policeCar"));
  // Expected places are read from the list itself, so the test holds when the sample pack's
  // numbers change.
  auto at = [&](const char* key) {
    return engine::Vec2(list.at(key).asValueMap().at("endX").asFloat(),
                        list.at(key).asValueMap().at("endY").asFloat());
  };
  EXPECT_EQ(part(car, CarModelClass::kHeadWheelTag)->getPosition(), at("headwheel"));
  EXPECT_EQ(part(car, CarModelClass::kBackWheelTag)->getPosition(), at("backwheel"));
  EXPECT_EQ(part(car, CarModelClass::kDoorTag)->getPosition(), at("door"));
  EXPECT_EQ(part(car, CarModelClass::kHoodTag)->getPosition(), at("hood"));
  EXPECT_EQ(frameOf(car), "policeCar_body1.png");
  EXPECT_EQ(frameOf(part(car, CarModelClass::kHoodTag)), "policeCar_hood1.png");
}

// Switches between small and big draws, because a draw that added parts without replacing the old
// ones would leave more than four children.
TEST_F(CarModelTest, RedrawsOfEveryKindKeepOneChildPerTag) {
  engine::RefPtr<CarModelClass> car = makeCar("policeCar");
  car->drawSmallCar();
  car->drawBigCar();
  car->drawSmallCar();
  car->drawCar();
  ASSERT_EQ(car->getChildrenCount(), 4u);
  // Four children in all and one for each of four tags leave no room for a stray or doubled part.
  for (int tag : {1, 2, 6, 7}) {
    int found = 0;
    for (engine::Node* child : car->getChildren()) found += child->getTag() == tag ? 1 : 0;
    EXPECT_EQ(found, 1) << tag;
  }
  EXPECT_EQ(frameOf(part(car, CarModelClass::kDoorTag)), "policeCar_door1.png");
  // One more small draw shows that the kept parts change to the small frames and are not left with
  // the big ones.
  car->drawSmallCar();
  EXPECT_EQ(frameOf(car), "small_policeCar_body1.png");
  EXPECT_EQ(frameOf(part(car, CarModelClass::kHeadWheelTag)), "small_wheel2.png");
  EXPECT_EQ(frameOf(part(car, CarModelClass::kHoodTag)), "small_policeCar_hood1.png");
  EXPECT_FLOAT_EQ(car->smallHeadWheelScale, 0.8f);
}

TEST_F(CarModelTest, AHiddenHoodIsShownAgainByTheNextDraw) {
  engine::RefPtr<CarModelClass> car = makeCar("policeCar");
  car->drawCar();
  part(car, CarModelClass::kHoodTag)->setVisible(false);
  car->drawSmallCar();
  EXPECT_TRUE(part(car, CarModelClass::kHoodTag)->isVisible());
}

// All three draws run on one car, so a hood added by an earlier draw would still be found at the
// end. Three children is one fewer than the police car has.
TEST_F(CarModelTest, AMotorbikeGetsNoHoodFromAnyDraw) {
  engine::RefPtr<CarModelClass> car = makeCar("motoCar");
  car->drawCar();
  car->drawBigCar();
  car->drawSmallCar();
  EXPECT_EQ(car->getChildByTag(CarModelClass::kHoodTag), nullptr);
  EXPECT_EQ(car->getChildrenCount(), 3u);
}

TEST_F(CarModelTest, WheelsTurnThreeHundredDegreesASecond) {
  engine::RefPtr<CarModelClass> car = makeCar("policeCar");
  car->drawCar();
  car->rotateWheels();
  EXPECT_TRUE(car->wheelsRotating);
  // Speed is taken between two samples, so a delay when the turning starts does not count. One
  // second must add 300 degrees to the angle already reached, which also means that the angle is
  // not wrapped at 360.
  runFor(0.5f);
  const float head = part(car, CarModelClass::kHeadWheelTag)->getRotation();
  const float back = part(car, CarModelClass::kBackWheelTag)->getRotation();
  EXPECT_GT(head, 0);
  runFor(1);
  EXPECT_NEAR(part(car, CarModelClass::kHeadWheelTag)->getRotation() - head, 300, 0.5);
  EXPECT_NEAR(part(car, CarModelClass::kBackWheelTag)->getRotation() - back, 300, 0.5);
  EXPECT_EQ(part(car, CarModelClass::kDoorTag)->getRotation(), 0);
}

TEST_F(CarModelTest, ATouchOnACarGoesThrough) {
  engine::RefPtr<CarModelClass> car = makeCar("policeCar");
  car->drawCar();
  car->setPosition(400, 300);
  engine::RefPtr<engine::Touch> touch = engine::Touch::create(0);
  // Touch positions count y from the top of a 640 high view, so 640 - 300 = 340 lands on the car
  // at y 300.
  touch->setTouchInfo({400, 640 - 300}, 640);
  EXPECT_FALSE(car->onTouchBegan(touch, nullptr));
  EXPECT_EQ(car->getTouchState(), BaseTouchSprite::TouchStateUngrabbed);
}

// --- The base's grab and release ---------------------------------------------------------------------

class Receiver : public engine::Ref {
 public:
  void grabbed(BaseTouchSprite*) { ++grabs; }
  void released(BaseTouchSprite*) { ++releases; }
  int grabs = 0;
  int releases = 0;
};

class TouchSpriteTest : public CarModelTest {
 protected:
  BaseTouchSprite* addSprite(Receiver& receiver) {
    auto* sprite = BaseTouchSprite::sprite("help_hand.png", &receiver, &Receiver::released, 4);
    // The factory call takes only a release callback, so init is called again to bind the grab
    // callback as well.
    sprite->init("help_hand.png", NumberColorNone, &receiver,
                 BaseTouchSprite::bind(&receiver, &Receiver::grabbed),
                 BaseTouchSprite::bind(&receiver, &Receiver::released), 4);
    sprite->setPosition(300, 300);
    scene()->addChild(sprite, 5);
    return sprite;
  }
};

// The scale goes from 1.5 to 1.6 and the order from 5 to 1015 while the finger is down, and both
// must return when it lifts.
TEST_F(TouchSpriteTest, AGrabAndItsReleaseLeaveScaleAndOrderAsBefore) {
  auto* receiver = new Receiver();
  BaseTouchSprite* sprite = addSprite(*receiver);
  sprite->setScale(1.5f);
  driver.touchDown(0, {300, 300});
  EXPECT_EQ(sprite->getTouchState(), BaseTouchSprite::TouchStateGrabbed);
  EXPECT_FLOAT_EQ(sprite->getScale(), 1.6f);
  EXPECT_EQ(sprite->getLocalZOrder(), 5 + 1010);
  EXPECT_EQ(receiver->grabs, 1);
  driver.touchUp(0, {300, 300});
  EXPECT_FLOAT_EQ(sprite->getScale(), 1.5f);
  EXPECT_EQ(sprite->getLocalZOrder(), 5);
  EXPECT_EQ(receiver->releases, 1);
  // The scale from before the first grab comes back, whatever changed it since.
  sprite->setScale(3);
  // The tap is a second grab and release: the scale ends at 1.5 from the first grab, not at the 3
  // set just before.
  driver.tap({300, 300});
  EXPECT_FLOAT_EQ(sprite->getScale(), 1.5f);
  receiver->release();
}

TEST_F(TouchSpriteTest, ASecondFingerIsRefused) {
  auto* receiver = new Receiver();
  BaseTouchSprite* sprite = addSprite(*receiver);
  // The first finger lands away from the sprite, so the refusal of the second cannot come from a
  // grab already under way.
  driver.touchDown(0, {700, 100});
  driver.touchDown(1, {300, 300});
  EXPECT_EQ(sprite->getTouchState(), BaseTouchSprite::TouchStateUngrabbed);
  EXPECT_EQ(receiver->grabs, 0);
  receiver->release();
}

}  // namespace
