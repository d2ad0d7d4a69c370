/*
 * Checks how far interval actions have driven a node's property at a given progress. A table holds
 * one row per case, and three parameterized tests take each row forward, reversed and cloned. They
 * pass update() a progress from 0 to 1 directly, so no clock takes part; the clock tests add frame
 * time, clamping and several actions on one node. The node must hold its starting value before an
 * action starts, because the expected figures are counted from there. A last table covers tint
 * sums that leave the range 0 to 255.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "ActionTestSupport.h"
#include "engine/actions/Blink.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/RotateActions.h"
#include "engine/actions/ScaleActions.h"
#include "engine/actions/TintActions.h"
#include "engine/base/Log.h"

namespace {

using namespace engine;

// One kind of interval action: how the node starts, the action (2 s long), the property it drives
// and that property at progress 0, 0.5 and 1, then after the action's reverse has run in full.
struct IntervalCase {
  // Also serves as the test name suffix, so rows need distinct names without spaces or dashes.
  std::string name;
  std::function<void(Node&)> setUp;
  std::function<ActionInterval*()> make;
  // Returns a float for positions, colour channels and visibility alike, so that one EXPECT_NEAR
  // serves all rows.
  std::function<float(const Node&)> probe;
  float atStart, atMiddle, atEnd;
  // When false, reverse() must return null and log a message, and afterReverse is not read.
  bool hasReverse;
  // Counted from the end state, so it can differ from atStart: FadeIn goes from 55 to 255, but its
  // reverse fades out to 0.
  float afterReverse;
};
// GoogleTest finds this by argument-dependent lookup and prints the name in failures instead of
// the struct's raw bytes.
void PrintTo(const IntervalCase& c, std::ostream* out) {
  *out << c.name;
}

float positionX(const Node& n) {
  return n.getPositionX();
}
float positionY(const Node& n) {
  return n.getPositionY();
}
float rotation(const Node& n) {
  return n.getRotation();
}
float scaleX(const Node& n) {
  return n.getScaleX();
}
float scaleY(const Node& n) {
  return n.getScaleY();
}
float opacity(const Node& n) {
  return n.getOpacity();
}
float red(const Node& n) {
  return n.getColor().r;
}
float green(const Node& n) {
  return n.getColor().g;
}
float visible(const Node& n) {
  return n.isVisible() ? 1 : 0;
}

// Middle values are the start plus half the change: MoveByX gives 10 + 100 / 2 = 60. A half that
// is not whole is rounded, so FadeOut expects 128 for 127.5. RotateToTheShortWay turns by -20 from
// 10, passes 0 halfway and must read 350, not -10, at the end. Blink expects the node hidden at
// progress 0 and 0.5 but shown at 1.
const IntervalCase kIntervalCases[] = {
    {"MoveByX", [](Node& n) { n.setPosition(10, 20); },
     [] {
       return MoveBy::create(2, {100, -50});
     },
     positionX, 10, 60, 110, true, 10},
    {"MoveByY", [](Node& n) { n.setPosition(10, 20); },
     [] {
       return MoveBy::create(2, {100, -50});
     },
     positionY, 20, -5, -30, true, 20},
    {"MoveTo", [](Node& n) { n.setPosition(10, 20); },
     [] {
       return MoveTo::create(2, {110, 70});
     },
     positionY, 20, 45, 70, false, 0},
    {"RotateBy", [](Node& n) { n.setRotation(30); }, [] { return RotateBy::create(2, 90); }, rotation, 30, 75,
     120, true, 30},
    {"RotateToTheShortWay", [](Node& n) { n.setRotation(10); }, [] { return RotateTo::create(2, 350); },
     rotation, 10, 0, 350, false, 0},
    {"ScaleTo", [](Node& n) { n.setScale(1); }, [] { return ScaleTo::create(2, 3); }, scaleX, 1, 2, 3, true,
     3},
    {"ScaleToEachAxis", [](Node& n) { n.setScale(1); }, [] { return ScaleTo::create(2, 3, 5); }, scaleY, 1, 3,
     5, true, 5},
    {"ScaleBy", [](Node& n) { n.setScale(2); }, [] { return ScaleBy::create(2, 3); }, scaleX, 2, 4, 6, true,
     2},
    {"FadeTo", [](Node& n) { n.setOpacity(255); }, [] { return FadeTo::create(2, 55); }, opacity, 255, 155,
     55, true, 55},
    {"FadeIn", [](Node& n) { n.setOpacity(55); }, [] { return FadeIn::create(2); }, opacity, 55, 155, 255,
     true, 0},
    {"FadeOut", [](Node& n) { n.setOpacity(255); }, [] { return FadeOut::create(2); }, opacity, 255, 128, 0,
     true, 255},
    {"TintTo", [](Node& n) { n.setColor(Color3B::white()); }, [] { return TintTo::create(2, 0, 100, 200); },
     red, 255, 128, 0, false, 0},
    {"TintBy", [](Node& n) { n.setColor(Color3B::white()); }, [] { return TintBy::create(2, 0, -100, 0); },
     green, 255, 205, 155, true, 255},
    {"Blink", [](Node& n) { n.setVisible(true); }, [] { return Blink::create(2, 2); }, visible, 0, 0, 1, true,
     1},
    {"DelayTime", [](Node& n) { n.setPosition(7, 0); }, [] { return DelayTime::create(2); }, positionX, 7, 7,
     7, true, 7},
};

// WithParamInterface adds just GetParam(); TestWithParam would bring in a second ::testing::Test
// base beside the fixture's own.
class IntervalActionTest : public actionstest::HandDrivenTest,
                           public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(IntervalActionTest, DrivesItsPropertyFromStartToEnd) {
  const IntervalCase& c = GetParam();
  c.setUp(node());
  ActionInterval* action = start(c.make());
  EXPECT_FLOAT_EQ(action->getDuration(), 2);
  action->update(0);
  EXPECT_NEAR(c.probe(node()), c.atStart, 1e-3);
  action->update(0.5f);
  EXPECT_NEAR(c.probe(node()), c.atMiddle, 1e-3);
  action->update(1);
  EXPECT_NEAR(c.probe(node()), c.atEnd, 1e-3);
}

TEST_P(IntervalActionTest, ReverseUndoesOrIsAbsent) {
  const IntervalCase& c = GetParam();
  c.setUp(node());
  ActionInterval* action = start(c.make());
  // Jumps straight to the end state, from which the reverse has to start.
  action->update(1);
  action->stop();
  ActionInterval* back = action->reverse();
  // Leaves before back is used, since it is null for these kinds.
  if (!c.hasReverse) {
    EXPECT_EQ(back, nullptr);
    EXPECT_TRUE(LogCapture::contains("has no reverse"));
    return;
  }
  ASSERT_NE(back, nullptr);
  EXPECT_FLOAT_EQ(back->getDuration(), 2);
  start(back);
  back->update(0.5f);
  back->update(1);
  EXPECT_NEAR(c.probe(node()), c.afterReverse, 1e-3);
}

TEST_P(IntervalActionTest, CloneRunsTheSameOnAnotherNode) {
  const IntervalCase& c = GetParam();
  c.setUp(node());
  // The original is never started, so the copy cannot lean on state that starting would have set
  // up.
  ActionInterval* copy = c.make()->clone();
  start(copy);
  copy->update(0.5f);
  EXPECT_NEAR(c.probe(node()), c.atMiddle, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Kinds, IntervalActionTest, ::testing::ValuesIn(kIntervalCases),
                         [](const auto& info) { return info.param.name; });

class IntervalClockTest : public actionstest::HandDrivenTest {};

// Progress is elapsed time over duration: 0.5 s of 1 s gives 30 of 60, and two frames of 0.125 s
// bring it to 0.75 and 45. The last advance would reach 1.25, which must still give 60.
TEST_F(IntervalClockTest, FollowsTheElapsedTimeOfTheFrames) {
  node().setPosition(0, 0);
  MoveBy* move = start(MoveBy::create(1, {60, 0}));
  advance(0.5f);
  EXPECT_NEAR(node().getPositionX(), 30, 1e-3);
  EXPECT_FALSE(move->isDone());
  advance(0.25f, 0.125f);  // uneven frames count the same
  EXPECT_NEAR(node().getPositionX(), 45, 1e-3);
  advance(0.5f);  // past the end: clamped
  EXPECT_FLOAT_EQ(node().getPositionX(), 60);
  EXPECT_TRUE(move->isDone());
}

// Elapsed time over duration would be 0 / 0 here, so the first step has to count as the end even
// when it is 0 s long.
TEST_F(IntervalClockTest, ZeroDurationAppliesOnItsFirstStep) {
  node().setColor({0, 10, 20});
  start(TintTo::create(0, 255, 255, 255));
  advance(0);
  EXPECT_EQ(node().getColor(), Color3B::white());
  EXPECT_TRUE(running_->isDone());
}

TEST_F(IntervalClockTest, RelativeMovesOnOneNodeAddUp) {
  node().setPosition(0, 0);
  MoveBy* across = start(MoveBy::create(1, {100, 0}));
  MoveBy* up = MoveBy::create(2, {-40, 80});
  // Started directly on the same node, so that all four actions are live at once.
  up->startWithTarget(&node());
  RotateBy* turn = RotateBy::create(1, 90);
  RotateBy* turnBack = RotateBy::create(1, -30);
  turn->startWithTarget(&node());
  turnBack->startWithTarget(&node());
  // The updates are interleaved on purpose: an action that wrote its own start plus delta would
  // wipe out what the others had added. The second move lasts 2 s, hence its halved progress.
  for (float progress : {0.25f, 0.5f, 1.0f}) {
    across->update(progress);
    up->update(progress / 2);
    turn->update(progress);
    turnBack->update(progress);
  }
  // The first move is complete (100) and the second is halfway (-40 / 2 = -20); the turns add up
  // to 90 - 30 = 60.
  EXPECT_NEAR(node().getPositionX(), 100 - 20, 1e-3);
  EXPECT_NEAR(node().getPositionY(), 40, 1e-3);
  EXPECT_NEAR(node().getRotation(), 60, 1e-3);
  up->update(1);
  EXPECT_NEAR(node().getPositionX(), 60, 1e-3);
  EXPECT_NEAR(node().getPositionY(), 80, 1e-3);
}

// Adding the remaining half of the move to the displaced node would end at (-275, 35); the goal
// must win over such a sum.
TEST_F(IntervalClockTest, MoveToLandsOnItsGoalEvenWhenTheNodeWasMovedMeanwhile) {
  node().setPosition(0, 0);
  MoveTo* move = start(MoveTo::create(1, {50, 50}));
  move->update(0.5f);
  node().setPosition(-300, 10);
  move->update(1);
  EXPECT_EQ(node().getPosition(), Vec2(50, 50));
}

// Tint by wraps each channel around in 8 bits: (start + delta * progress) mod 256.
struct TintWrapCase {
  std::uint8_t start;
  int delta;
  float progress;
  std::uint8_t expected;
};
// The cast matters: a std::uint8_t would be streamed as a character, not as a number.
void PrintTo(const TintWrapCase& c, std::ostream* out) {
  *out << int(c.start) << " by " << c.delta << " at " << c.progress;
}

class TintByWrapTest : public actionstest::HandDrivenTest,
                       public ::testing::WithParamInterface<TintWrapCase> {};

// Green gets a delta of 0 and must keep its start value while red and blue wrap.
TEST_P(TintByWrapTest, WrapsEachChannelInEightBits) {
  const TintWrapCase& c = GetParam();
  node().setColor({c.start, c.start, c.start});
  TintBy* tint = start(TintBy::create(1.5f, c.delta, 0, c.delta));
  tint->update(c.progress);
  EXPECT_EQ(node().getColor().r, c.expected);
  EXPECT_EQ(node().getColor().g, c.start);
  EXPECT_EQ(node().getColor().b, c.expected);
}

// The half step has the sum 255 + 127.5 = 382.5, whose fraction is dropped before wrapping. A
// negative sum wraps upwards: -290 + 2 * 256 = 222.
INSTANTIATE_TEST_SUITE_P(Channels, TintByWrapTest,
                         ::testing::Values(TintWrapCase{255, 255, 0, 255},     // white at the start
                                           TintWrapCase{255, 255, 0.5f, 126},  // 382 wraps to 126
                                           TintWrapCase{255, 255, 1, 254},     // 510 wraps to 254
                                           TintWrapCase{255, 1, 1, 0},         // just past the top
                                           TintWrapCase{0, -1, 1, 255},        // just below the bottom
                                           TintWrapCase{10, -300, 1, 222},     // -290 wraps to 222
                                           TintWrapCase{40, 512, 1, 40}));     // two full turns

}  // namespace
