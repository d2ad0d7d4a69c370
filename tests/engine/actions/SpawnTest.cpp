/*
 * Checks that a spawn runs its actions in parallel and lasts as long as the longest. Tests compare
 * several properties of one node at the same progress, forward, reversed and beside an endless
 * action.
 */
#include <gtest/gtest.h>

#include "ActionTestSupport.h"
#include "engine/actions/CallFuncActions.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/RepeatActions.h"
#include "engine/actions/RotateActions.h"
#include "engine/actions/Spawn.h"

namespace {

using namespace engine;

class SpawnTest : public actionstest::HandDrivenTest {};

TEST_F(SpawnTest, RunsItsActionsSideBySideForTheLongestDuration) {
  node().setPosition(0, 0);
  int calls = 0;
  Spawn* spawn = start(Spawn::create(MoveBy::create(2, {100, 0}), RotateBy::create(1, 90),
                                     CallFunc::create([&calls] { ++calls; })));
  EXPECT_FLOAT_EQ(spawn->getDuration(), 2);
  // Progress 0.25 of 2 s is 0.5 s: a quarter of the move but half of the 1 s turn. The callback
  // runs once and is not repeated by later updates.
  spawn->update(0.25f);
  EXPECT_FLOAT_EQ(node().getPositionX(), 25);
  EXPECT_FLOAT_EQ(node().getRotation(), 45);
  EXPECT_EQ(calls, 1);
  spawn->update(0.75f);  // the turn has finished early
  EXPECT_FLOAT_EQ(node().getPositionX(), 75);
  EXPECT_FLOAT_EQ(node().getRotation(), 90);
  spawn->update(1);
  EXPECT_FLOAT_EQ(node().getPositionX(), 100);
  EXPECT_EQ(calls, 1);
}

TEST_F(SpawnTest, ReverseEndsAllActionsTogether) {
  node().setPosition(0, 0);
  Spawn* forward = Spawn::create(MoveBy::create(2, {100, 0}), RotateBy::create(1, 90));
  start(forward)->update(1);
  Spawn* back = forward->reverse();
  ASSERT_NE(back, nullptr);
  EXPECT_FLOAT_EQ(back->getDuration(), 2);
  start(back)->update(0.25f);
  EXPECT_FLOAT_EQ(node().getPositionX(), 75);
  EXPECT_FLOAT_EQ(node().getRotation(), 90);  // the shorter turn waits for its second half
  back->update(0.75f);
  EXPECT_FLOAT_EQ(node().getRotation(), 45);
  back->update(1);
  EXPECT_FLOAT_EQ(node().getPositionX(), 0);
  EXPECT_FLOAT_EQ(node().getRotation(), 0);
}

TEST_F(SpawnTest, WithAnEndlessActionTheOthersStillRunTheirCourse) {
  node().setOpacity(0);
  start(Spawn::create(FadeTo::create(3, 255), RepeatForever::create(RotateBy::create(5, 360))));
  advance(6);
  EXPECT_FALSE(running_->isDone());
  EXPECT_EQ(node().getOpacity(), 255);
  // 360 degrees in 5 s is 72 per second, and the turn goes on after the 3 s fade has ended.
  EXPECT_NEAR(node().getRotation(), 6 * 72, 0.5f);
}

TEST_F(SpawnTest, NullEntriesAreRefused) {
  FiniteTimeAction* missing = nullptr;
  EXPECT_EQ(Spawn::create(MoveBy::create(1, {1, 0}), missing), nullptr);
}

}  // namespace
