/*
 * Drives a running carousel with scroll steps, fingers, frames and tilt samples, then checks where
 * its items stand, what speed is left and which taps were counted. The usual geometry is four
 * items 300 wide on a screen 852 wide, laid out at 276, 646, 1016 and -94 in a strip of 1480, so
 * an expected position is the laid-out one plus the scroll, give or take whole strips. A test has
 * to call runCarousel before anything else, because that fills the strip and the tap counters the
 * other helpers read. Cases that differ in numbers alone sit in parameter tables; longer sequences
 * have tests of their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Device.h"
#include "engine/testing/GameDriver.h"
#include "shell/CaseName.h"
#include "shell/carousel/CarouselTest.h"

namespace {

using shelltest::PrintTo;

// --- Layout and wrap-around -------------------------------------------------------------------

struct LayoutCase {
  std::string name;
  int count;
  std::vector<float> steps;     // scroll steps after the layout
  std::vector<float> expected;  // x of each item, in array order
  float stripWidth;
};

// WithParamInterface stands beside CarouselTest, which is already a gtest fixture; TestWithParam
// would bring in a second ::testing::Test base.
class CarouselLayoutTest : public CarouselTest, public ::testing::WithParamInterface<LayoutCase> {};

// A wrap shifts an item by one strip width. After -700 the last of four items would stand at -94 -
// 700 = -794, beyond -726, so it reappears at -794 + 1480 = 686. After +700 the second reaches
// 1346, past 1152, and comes back at -134.
TEST_P(CarouselLayoutTest, ItemsStandWhereTheStripPutsThem) {
  const LayoutCase& c = GetParam();
  runCarousel(c.count);
  for (float dx : c.steps) strip->setPositionForMenuItems(dx);
  EXPECT_FLOAT_EQ(strip->getStripWidth(), c.stripWidth);
  std::vector<float> xs = positions();
  // Stops on a wrong item count, since the loop below indexes the expected values by the positions
  // found.
  ASSERT_EQ(xs.size(), c.expected.size());
  for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], c.expected[i], 0.01) << "item " << i;
}

// Four items 300 wide on an 852-point screen: left edges 276 (centred), 646, 1016 and -94 (left of
// the first), limits at -726 and 1152. One to three items are centred 400 points apart.
INSTANTIATE_TEST_SUITE_P(
    Strips, CarouselLayoutTest,
    ::testing::Values(LayoutCase{"FourItemsFirstCentredLastOnItsLeft", 4, {}, {276, 646, 1016, -94}, 1480},
                      LayoutCase{
                          "StepOfMinus700WrapsTheLastToTheRight", 4, {-700}, {-424, -54, 316, 686}, 1480},
                      LayoutCase{"StepOfPlus700WrapsTwoToTheLeft", 4, {700}, {976, -134, 236, 606}, 1480},
                      LayoutCase{"TwoItemsNeverWrap", 2, {-2000}, {-1574, -1174}, 800},
                      LayoutCase{"ThreeItemsWrapAtTheShortStripLimits", 3, {}, {426, 826, 26}, 1200}),
    shelltest::CaseName());

TEST_F(CarouselTest, EveryItemKeepsItsPlaceModuloTheStripAndStaysBetweenTheLimits) {
  runCarousel(4);
  const std::vector<float> laidOut = positions();
  // One round adds up to 116 points, so twenty rounds scroll 2320. That is more than a whole strip
  // of 1480, which forces wraps on the way.
  const float steps[] = {-90, -90, 35, -60, 80, 95, 95, 95, -15, 70, -99};
  double scrolled = 0;
  for (int round = 0; round < 20; ++round) {
    for (float dx : steps) {
      strip->setPositionForMenuItems(dx);
      scrolled += dx;
      for (std::size_t i = 0; i < laidOut.size(); ++i) {
        float x = item(static_cast<int>(i))->getPositionX();
        EXPECT_GT(x, -726.f) << "item " << i;
        EXPECT_LT(x, 1152.f) << "item " << i;
        // The remainder is the signed distance to the nearest multiple of 1480, so an item that
        // has wrapped still yields about 0. The tolerance leaves room for float rounding piled up
        // over 220 steps.
        double offset = std::remainder(static_cast<double>(x) - laidOut[i] - scrolled, 1480.0);
        EXPECT_NEAR(offset, 0, 0.05) << "item " << i;
      }
    }
  }
}

// --- Touches ----------------------------------------------------------------------------------

struct FingerStep {
  enum Kind { Down, Move, Up, Cancel } kind;
  float x;
  float y;
};

// The item follows the sum of the moves, while the speed keeps the last move alone. Dragging from
// 426 to 400 to 380 shifts the item by -26 and -20, from 276 to 230, and leaves a speed of -20.
struct TouchCase {
  std::string name;
  std::vector<FingerStep> steps;
  int firstItemTaps;
  float speed;       // inertia left by the gesture
  float firstItemX;  // laid out at 276
};

class CarouselTouchTest : public CarouselTest, public ::testing::WithParamInterface<TouchCase> {};

// Four items 300 x 200: the first spans x 276 to 576 and y 220 to 420; the gap to the second runs
// from 576 to 646.
TEST_P(CarouselTouchTest, AGestureActivatesOnlyATapOnAnItem) {
  const TouchCase& c = GetParam();
  runCarousel(4);
  for (const FingerStep& step : c.steps) {
    switch (step.kind) {
      case FingerStep::Down:
        finger.down(step.x, step.y);
        break;
      case FingerStep::Move:
        finger.move(step.x, step.y);
        break;
      case FingerStep::Up:
        finger.up(step.x, step.y);
        break;
      case FingerStep::Cancel:
        finger.cancel(step.x, step.y);
        break;
    }
  }
  EXPECT_EQ(taps[0], c.firstItemTaps);
  EXPECT_EQ(taps[1] + taps[2] + taps[3], 0);
  // Checked before the test runs any frames, so this is the speed the release left, not yet slowed
  // down.
  EXPECT_NEAR(strip->getSpeed(), c.speed, 0.01);
  EXPECT_NEAR(item(0)->getPositionX(), c.firstItemX, 0.01);
  // Catches an item that keeps its pressed look after a drag, a slide or a cancel.
  for (const auto& each : strip->getItems()) EXPECT_FALSE(each->isSelected());
}

using F = FingerStep;
// One percent of the 852 points is 8.52, so a wobble of 2 points is still a tap, while 11 points
// in the gap are a drag. The move that leaves the items does not scroll; the next one does, by 400
// - 426 = -26, which takes the item from 276 to 250.
INSTANTIATE_TEST_SUITE_P(
    Gestures, CarouselTouchTest,
    ::testing::Values(
        TouchCase{"TapActivatesOnce", {{F::Down, 426, 320}, {F::Up, 426, 320}}, 1, 0, 276},
        TouchCase{"DragFlingsWithItsLastMoveAndActivatesNothing",
                  {{F::Down, 426, 320}, {F::Move, 400, 320}, {F::Move, 380, 320}, {F::Up, 380, 320}},
                  0,
                  -20,
                  230},
        TouchCase{"WobbleUnderOnePercentOfTheWidthIsNoDrag",
                  {{F::Down, 426, 320}, {F::Move, 428, 320}, {F::Move, 426, 320}, {F::Up, 426, 320}},
                  1,
                  0,
                  276},
        TouchCase{"SlidingOffEveryItemUnpressesWithoutScrolling",
                  {{F::Down, 426, 320}, {F::Move, 426, 600}, {F::Up, 426, 600}},
                  0,
                  0,
                  276},
        TouchCase{"MovesAfterSlidingOffScroll",
                  {{F::Down, 426, 320}, {F::Move, 426, 600}, {F::Move, 400, 600}, {F::Up, 400, 600}},
                  0,
                  -26,
                  250},
        TouchCase{"ATouchBetweenItemsDragsAndFlings",
                  {{F::Down, 611, 320}, {F::Move, 600, 320}, {F::Up, 600, 320}},
                  0,
                  -11,
                  265},
        TouchCase{"CancelUnpressesAndTheNextTapWorks",
                  {{F::Down, 426, 320}, {F::Cancel, 426, 320}, {F::Down, 426, 320}, {F::Up, 426, 320}},
                  1,
                  0,
                  276},
        TouchCase{"ACancelBetweenItemsSpoilsOnlyTheNextTap",
                  {{F::Down, 611, 320},
                   {F::Cancel, 611, 320},
                   {F::Down, 426, 320},
                   {F::Up, 426, 320},
                   {F::Down, 426, 320},
                   {F::Up, 426, 320}},
                  1,
                  0,
                  276}),
    shelltest::CaseName());

TEST_F(CarouselTest, OnALongStripAnItemLeavingOnTheRightPastTheLeftLimitGoesToTheFarRight) {
  // Six items of 300: the strip (2220) is longer than the span between the limits.
  runCarousel(6);
  ASSERT_FLOAT_EQ(strip->getStripWidth(), 2220);
  // The fourth item stays at 1386 although that is past the right limit: a strip less would be
  // -834, beyond the left limit too. The last two come from 1756 and 2126, less 2220.
  EXPECT_EQ(positions(), (std::vector<float>{276, 646, 1016, 1386, -464, -94}));
  finger.down(426, 320);
  finger.move(476, 320);  // one scroll step of +50
  // The fourth item leaves on the right (1436), would land beyond the left limit (-784), and so
  // ends a strip further on.
  EXPECT_EQ(positions(), (std::vector<float>{326, 696, 1066, 3656, -414, -44}));
}

TEST_F(CarouselTest, ASecondFingerNeitherMovesNorFlingsTheStrip) {
  runCarousel(4);
  testsupport::TouchDriver second(1);
  finger.down(426, 320);
  finger.move(416, 320);  // the strip follows the first finger: -10
  second.down(100, 320);
  second.move(700, 320);
  finger.move(406, 320);  // -10 again, not the jump from the second finger's place
  second.up(700, 320);
  // The two followed moves of -10 take the item from 276 to 256; the 600 points of the second
  // finger add nothing.
  EXPECT_NEAR(item(0)->getPositionX(), 256, 0.01);
  finger.up(406, 320);
  EXPECT_NEAR(strip->getSpeed(), -10, 0.01);
  // A tap of the second finger while the first is down presses nothing.
  strip->setSpeed(0);
  // The strip now stands 20 points further left, so the gap runs from 556 to 626. 611 still misses
  // the items, and 426 is still on the first one.
  finger.down(611, 320);
  second.tap(426, 320);
  finger.up(611, 320);
  EXPECT_EQ(taps[0] + taps[1] + taps[2] + taps[3], 0);
  // Once the first finger is up, any finger is followed again.
  second.tap(426, 320);
  EXPECT_EQ(taps[0], 1);
}

TEST_F(CarouselTest, ADisabledItemIsNeitherPressedNorActivatedButTheStripStillScrolls) {
  runCarousel(4);
  item(0)->setEnabled(false);
  finger.down(426, 320);
  EXPECT_FALSE(item(0)->isSelected());
  finger.up(426, 320);
  EXPECT_EQ(taps[0], 0);
  // A press on the disabled item can still start a drag: 400 - 426 = -26 moves it from 276 to 250.
  finger.down(426, 320);
  finger.move(400, 320);
  finger.up(400, 320);
  EXPECT_EQ(taps[0], 0);
  EXPECT_NEAR(item(0)->getPositionX(), 250, 0.01);
}

TEST_F(CarouselTest, ScrollingOffTakesNoTouch) {
  runCarousel(4);
  strip->setScrollEnabled(false);
  finger.down(426, 320);
  // A move of 126 points is far over the drag threshold, yet the strip must stay at 276.
  finger.move(300, 320);
  finger.up(300, 320);
  EXPECT_EQ(taps[0], 0);
  EXPECT_FLOAT_EQ(item(0)->getPositionX(), 276);
}

// --- Inertia and tilt ---------------------------------------------------------------------------

TEST_F(CarouselTest, InertiaLosesWholePointsAndDecelerationEveryFrame) {
  runCarousel(4);
  strip->setSpeed(25.6f);
  std::vector<float> moves;
  for (int frame = 0; frame < 40; ++frame) {
    float before = item(0)->getPositionX();
    runFrames(1);
    float after = item(0)->getPositionX();
    // Undo a wrap of the first item, if any.
    moves.push_back(std::remainder(after - before, 1480.f));
  }
  // A frame moves the strip by the current speed, then the speed loses its fraction and another
  // 480 / 3600 = 0.133. This gives 25.6, 24.867, 23.867 and so on. Frame 25 still moves 0.867,
  // whose whole part is 0, so the strip stands still from frame 26 instead of turning back.
  const float lost = 480.f / 3600;
  EXPECT_NEAR(moves[0], 25.6, 1e-3);
  EXPECT_NEAR(moves[1], 25 - lost, 1e-3);
  EXPECT_NEAR(moves[2], 24 - lost, 1e-3);
  EXPECT_NEAR(moves[25], 1 - lost, 1e-3);
  EXPECT_FLOAT_EQ(moves[26], 0);
  EXPECT_FLOAT_EQ(strip->getSpeed(), 0);
}

TEST_F(CarouselTest, AFlingOfMinus12Point7KeepsItsFractionOnlyForTheFirstFrame) {
  runCarousel(4);
  finger.down(611, 320);
  finger.move(598.3f, 320);
  finger.up(598.3f, 320);
  ASSERT_NEAR(strip->getSpeed(), -12.7, 1e-3);
  float start = item(0)->getPositionX();
  runFrames(1);
  EXPECT_NEAR(item(0)->getPositionX() - start, -12.7, 1e-3);
  runFrames(1);
  // The fraction is cut towards zero for a negative speed as well: -12.7 becomes -12, and its size
  // shrinks by 0.133, so the second frame moves -11.867.
  EXPECT_NEAR(item(0)->getPositionX() - start, -12.7 - (12 - 480.0 / 3600), 1e-3);
}

TEST_F(CarouselTest, TiltScrollsUntilATouchAndResumesWithTheNextSample) {
  runCarousel(4);
  engine::GameDriver driver;
  EXPECT_FLOAT_EQ(engine::Device::getAccelerometerInterval(), 0.1f);
  driver.tilt(0.5, 0, 0);  // 480 points per second
  float start = item(0)->getPositionX();
  runFrames(3);
  // At 60 frames a second, 480 points per second make 8 points a frame, 24 in three.
  EXPECT_NEAR(item(0)->getPositionX() - start, 24, 1e-3);

  finger.down(611, 320);
  driver.tilt(0.5, 0, 0);  // ignored while the finger is down
  // Read again, so that the checks below measure from where the touch stopped the strip. The last
  // one then sees the new sample alone: -240 / 60 * 3 = -12.
  start = item(0)->getPositionX();
  runFrames(3);
  EXPECT_FLOAT_EQ(item(0)->getPositionX(), start);

  finger.up(611, 320);
  driver.tilt(-0.25, 0, 0);
  runFrames(3);
  EXPECT_NEAR(item(0)->getPositionX() - start, -12, 1e-3);
}

TEST_F(CarouselTest, WithTheAccelerometerSettingOffTiltDoesNothing) {
  // Stored before the carousel is built, so that it runs under this setting from the start.
  settings()->setBoolForKey("accelerometerOn", false);
  runCarousel(4);
  engine::GameDriver driver;
  driver.tilt(0.5, 0, 0);
  runFrames(3);
  EXPECT_FLOAT_EQ(item(0)->getPositionX(), 276);
  EXPECT_FLOAT_EQ(strip->getTiltSpeed(), 0);
}

// --- Re-centring --------------------------------------------------------------------------------

struct CentringCase {
  std::string name;
  // Whether the edition file is in the writable folder. It holds an empty dict, so its presence is
  // what counts here.
  bool editionStored;
  int n;
  std::vector<float> expected;
};

class CarouselCentringTest : public CarouselTest, public ::testing::WithParamInterface<CentringCase> {};

// Without the edition file the argument counts from 1, with it from 0, so 3 picks the third or the
// fourth item. That item ends at 277, one point past the centred 276, and the others shift alike
// and wrap. For the third item the shift is 277 - 1016 = -739; the last would reach -833 and so
// stands a strip further on, at 647.
TEST_P(CarouselCentringTest, MoveAllItemsToPositionCentresOneItemThenStepsOnePoint) {
  const CentringCase& c = GetParam();
  if (c.editionStored)
    folder_.write("writable/BrandVersionInfo.plist", testsupport::plistDocument("<dict/>"));
  runCarousel(4);
  strip->moveAllItemsToPosition(c.n);
  std::vector<float> xs = positions();
  for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], c.expected[i], 0.01) << "item " << i;
}

// The three cases that change nothing resolve to the array places 4, -1 and 4, all outside an
// array of four.
INSTANTIATE_TEST_SUITE_P(
    Indexes, CarouselCentringTest,
    ::testing::Values(CentringCase{"ThirdItemWithoutEdition", false, 3, {-463, -93, 277, 647}},
                      CentringCase{"FourthItemWithEdition", true, 3, {647, 1017, -93, 277}},
                      CentringCase{"IndexPastTheEndChangesNothing", false, 5, {276, 646, 1016, -94}},
                      CentringCase{"IndexBeforeTheStartChangesNothing", false, 0, {276, 646, 1016, -94}},
                      CentringCase{
                          "IndexEqualToTheCountWithEditionChangesNothing", true, 4, {276, 646, 1016, -94}}),
    shelltest::CaseName());

// --- Leaving the stage --------------------------------------------------------------------------

TEST_F(CarouselTest, LeavingTheStageFreesEveryItemWithItsRecord) {
  runCarousel(4);
  for (int i = 0; i < 4; ++i) item(i)->setSceneParams(std::make_unique<SceneParametrs>());
  director().replaceScene(engine::Scene::create());
  // The fixture's own reference has to go as well, or the strip and its items would outlive the
  // scene. item() reads through this pointer, so the records are set before it is cleared.
  strip = nullptr;
  runFrames(1);
  EXPECT_EQ(engine::LogCapture::count("~CustomMenuItem()"), 4u);
  EXPECT_FALSE(engine::Device::isAccelerometerEnabled());
}

}  // namespace
