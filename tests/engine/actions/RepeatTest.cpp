#include <gtest/gtest.h>

#include "ActionTestSupport.h"
#include "engine/actions/CallFuncActions.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/RepeatActions.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"

namespace {

using namespace engine;

class RepeatTest : public actionstest::HandDrivenTest {};

// A repeat of "move by 10, then count" three times, read at points of its 3 s.
struct RepeatPoint {
  float progress;
  float x;
  int rounds;
};

// Progress 0.5 is 1.5 s: one full round (10) plus half a move (5) gives 15. At 2 / 3 the second
// round ends exactly, and its callback must already have run.
TEST_F(RepeatTest, RunsTheActionAfreshEachRound) {
  node().setPosition(0, 0);
  int rounds = 0;
  Repeat* repeat = start(Repeat::create(
      Sequence::create(MoveBy::create(1, {10, 0}), CallFunc::create([&rounds] { ++rounds; })), 3));
  EXPECT_FLOAT_EQ(repeat->getDuration(), 3);
  for (RepeatPoint point : {RepeatPoint{0, 0, 0}, RepeatPoint{0.5f, 15, 1}, RepeatPoint{0.6f, 18, 1},
                            RepeatPoint{2.0f / 3, 20, 2}, RepeatPoint{1, 30, 3}}) {
    repeat->update(point.progress);
    EXPECT_NEAR(node().getPositionX(), point.x, 1e-3) << point.progress;
    EXPECT_EQ(rounds, point.rounds) << point.progress;
  }
}

// Four rounds of no duration fit into a single 0 s step.
TEST_F(RepeatTest, RepeatedInstantActionsAllRunInOneStep) {
  int calls = 0;
  start(Repeat::create(CallFunc::create([&calls] { ++calls; }), 4));
  advance(0);
  EXPECT_EQ(calls, 4);
  EXPECT_TRUE(running_->isDone());
}

TEST_F(RepeatTest, ReverseRepeatsTheReversedAction) {
  node().setPosition(0, 0);
  Repeat* forward = Repeat::create(MoveBy::create(1, {10, 0}), 2);
  start(forward)->update(1);
  start(forward->reverse())->update(1);
  EXPECT_FLOAT_EQ(node().getPositionX(), 0);
  // A move to a fixed goal has no reverse, so a repeat of it has none either.
  EXPECT_EQ(Repeat::create(MoveTo::create(1, {0, 0}), 2)->reverse(), nullptr);
}

TEST_F(RepeatTest, ZeroTimesIsDoneAtOnceWithoutRunning) {
  node().setPosition(5, 0);
  start(Repeat::create(MoveBy::create(1, {10, 0}), 0));
  advance(0);
  EXPECT_TRUE(running_->isDone());
  EXPECT_FLOAT_EQ(node().getPositionX(), 5);
}

// After 4.2 s, four rounds and 0.2 of the fifth give 42. Dropping the time left over at a round's
// end would leave the node short of that.
TEST_F(RepeatTest, ForeverCarriesLeftOverTimeIntoTheNextRound) {
  node().setPosition(0, 0);
  int rounds = 0;
  start(RepeatForever::create(
      Sequence::create(MoveBy::create(1, {10, 0}), CallFunc::create([&rounds] { ++rounds; }))));
  advance(4.2f, 0.3f);  // 14 uneven frames; round ends fall between frames
  EXPECT_EQ(rounds, 4);
  EXPECT_NEAR(node().getPositionX(), 42, 1e-2);
  EXPECT_FALSE(running_->isDone());
}

// A round without duration uses up no time, so a step must stop after one round or it would never
// return.
TEST_F(RepeatTest, ForeverRunsAnInstantActionOncePerFrame) {
  int calls = 0;
  start(RepeatForever::create(CallFunc::create([&calls] { ++calls; })));
  advance(5 * kFrame);
  EXPECT_EQ(calls, 6);  // the first, zero-time step included
}

// Rounds below a float's precision of the time would never bring it down; far more than a step may
// run would stall the frame.
TEST_F(RepeatTest, ForeverRunsOnlyTheLastOfRoundsFarShorterThanAFrame) {
  for (float length : {1e-30f, 1e-9f, kFrame / 2000}) {
    LogCapture::clear();
    node().setPosition(0, 0);
    int rounds = 0;
    start(RepeatForever::create(
        Sequence::create(MoveBy::create(length, {1, 0}), CallFunc::create([&rounds] { ++rounds; }))));
    advance(3 * kFrame);
    EXPECT_GE(rounds, 3) << length;
    EXPECT_LE(rounds, 2 * 3) << length;
    EXPECT_FALSE(running_->isDone()) << length;
    EXPECT_EQ(LogCapture::count("rounds are skipped", "Action"), 1u) << length;
  }
}

TEST_F(RepeatTest, ForeverRunsEveryRoundUpToTheMostAStepMayRun) {
  int rounds = 0;
  static_assert(RepeatForever::kMostRoundsPerStep > 900.5f);
  const float length = kFrame / 900.5f;  // the half round keeps the float sums off a round's end
  start(RepeatForever::create(
      Sequence::create(DelayTime::create(length), CallFunc::create([&rounds] { ++rounds; }))));
  advance(kFrame);
  EXPECT_EQ(rounds, 900);
  EXPECT_FALSE(LogCapture::contains("rounds are skipped"));
}

TEST_F(RepeatTest, ForeverReverseAndCloneRepeatTheirAction) {
  node().setPosition(0, 0);
  RepeatForever* forever = RepeatForever::create(MoveBy::create(1, {10, 0}));
  start(forever->clone());
  advance(2);
  EXPECT_NEAR(node().getPositionX(), 20, 1e-3);
  // The reverse starts from x = 20, where the clone left the node, and two rounds of -10 bring it
  // to 0.
  start(forever->reverse());
  advance(2);
  EXPECT_NEAR(node().getPositionX(), 0, 1e-3);
}

TEST_F(RepeatTest, NullActionsAreRefused) {
  EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
  EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
  EXPECT_EQ(LogCapture::count("no action to repeat"), 2u);
}

}  // namespace
