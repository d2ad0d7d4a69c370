/*
 * Checks the order, timing and lifetime rules of action sequences, in two ways. The first group
 * starts an action on a bare node and drives it by hand, either with `update`, which takes a
 * fraction of the whole duration, or with `advance`, which takes seconds. A shared journal records
 * when callbacks fire, so a test can compare their order with the node's position, scale or
 * rotation. The second group runs sequences on a real scene, where actions also have to cope with
 * their node being removed or stopped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActionTestSupport.h"
#include "engine/actions/CallFuncActions.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/RepeatActions.h"
#include "engine/actions/RotateActions.h"
#include "engine/actions/ScaleActions.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;
using testsupport::Journal;

class SequenceTest : public actionstest::HandDrivenTest {
 protected:
  // The callback keeps its own copy of `entry` but reaches the journal through `this`, so the
  // action must not run after the fixture is gone.
  CallFunc* note(const std::string& entry) {
    return CallFunc::create([this, entry] { journal.add(entry); });
  }
  Journal journal;
};

TEST_F(SequenceTest, RunsItsActionsOneAfterTheOther) {
  node().setPosition(0, 0);
  // Two moves of 1 s around a call of no length give 2 s in all, so `update(0.25f)` means 0.5 s:
  // half of the first move, x = 30.
  Sequence* sequence =
      start(Sequence::create(MoveBy::create(1, {60, 0}), note("turn"), MoveBy::create(1, {0, 60})));
  EXPECT_FLOAT_EQ(sequence->getDuration(), 2);

  sequence->update(0.25f);
  EXPECT_EQ(node().getPosition(), Vec2(30, 0));
  sequence->update(0.499f);
  EXPECT_TRUE(journal.entries.empty());
  sequence->update(0.5f);  // the call runs exactly when its turn comes
  EXPECT_EQ(journal.entries, std::vector<std::string>{"turn"});
  EXPECT_EQ(node().getPosition(), Vec2(60, 0));
  sequence->update(0.75f);
  EXPECT_EQ(node().getPosition(), Vec2(60, 30));
  sequence->update(1);
  EXPECT_EQ(node().getPosition(), Vec2(60, 60));
  // Two more updates came after the call's turn, and neither ran it again.
  EXPECT_EQ(journal.entries.size(), 1u);
}

TEST_F(SequenceTest, AFrameThatSpansSeveralActionsRunsEachInOrder) {
  node().setPosition(0, 0);
  start(Sequence::create(note("a"), MoveBy::create(0.1f, {10, 0}), note("b"), DelayTime::create(0.1f),
                         note("c"), MoveTo::create(0, {100, 100}), note("d")));
  // A step of zero seconds is enough to run the leading call, since it has no duration, but the
  // move after it has not ended.
  advance(0);
  EXPECT_EQ(journal.entries, std::vector<std::string>{"a"});
  // The timed actions last 0.2 s together, so this single step passes them all. The `MoveTo` of
  // zero length must still land on its target.
  advance(1, 1);
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(node().getPosition(), Vec2(100, 100));
  EXPECT_TRUE(running_->isDone());
}

TEST_F(SequenceTest, EachActionStartsFromTheStateTheOneBeforeLeft) {
  node().setScale(1);
  // One jump to the end must finish the first action before the second reads the node: 1 becomes
  // 2, then 2 * 3 = 6. Had `ScaleBy` taken its start value at the outset, the result would be 3.
  start(Sequence::create(ScaleTo::create(1, 2), ScaleBy::create(1, 3)))->update(1);
  EXPECT_FLOAT_EQ(node().getScale(), 6);
}

TEST_F(SequenceTest, ReverseRunsTheReversedActionsBackwards) {
  node().setPosition(0, 0);
  Sequence* forward = Sequence::create(MoveBy::create(1, {10, 0}), note("mid"), MoveBy::create(3, {0, 30}));
  start(forward)->update(1);
  Sequence* back = forward->reverse();
  ASSERT_NE(back, nullptr);
  EXPECT_FLOAT_EQ(back->getDuration(), 4);
  // The reverse begins with the 3 s move, now going down. After 2 s it has covered 20 of the 30
  // points, so y is 10 and x has not yet changed.
  start(back)->update(0.5f);  // 2 s into the reverse: still on the way down
  EXPECT_EQ(node().getPosition(), Vec2(10, 10));
  back->update(1);
  EXPECT_EQ(node().getPosition(), Vec2(0, 0));
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"mid", "mid"}));
}

TEST_F(SequenceTest, ReverseIsAbsentWhenAnActionHasNone) {
  // `MoveTo` cannot be reversed, so the whole sequence yields null and not a shorter sequence.
  EXPECT_EQ(Sequence::create(MoveBy::create(1, {1, 0}), MoveTo::create(1, {0, 0}))->reverse(), nullptr);
  EXPECT_TRUE(LogCapture::contains("Sequence (one of its actions) has no reverse"));
}

TEST_F(SequenceTest, ScaleToInAReversedSequenceBecomesAWait) {
  node().setScale(1);
  Sequence* forward = Sequence::create(ScaleTo::create(1, 2), MoveBy::create(1, {5, 0}));
  // The reversed half undoes the move and then waits 1 s in place of the scaling. The total is
  // therefore still 2 + 2 = 4 s, x goes to 5 and back to 0, and the scale stays at 2.
  Sequence* both = Sequence::create(forward, forward->reverse());
  start(both)->update(1);
  EXPECT_FLOAT_EQ(both->getDuration(), 4);
  EXPECT_FLOAT_EQ(node().getScale(), 2);
  EXPECT_FLOAT_EQ(node().getPositionX(), 0);
}

TEST_F(SequenceTest, NullEntriesAreRefusedButAnEndMarkerIsNot) {
  MoveBy* move = MoveBy::create(1, {1, 0});
  // A literal `nullptr` at the end is taken as a terminator and not counted. A typed pointer that
  // happens to be null is an error: no sequence is made, and the log gives its position counted
  // from one.
  EXPECT_EQ(Sequence::create(move, move->clone(), nullptr)->getActionCount(), 2u);
  FiniteTimeAction* missing = nullptr;
  EXPECT_EQ(Sequence::create(move, missing), nullptr);
  EXPECT_TRUE(LogCapture::contains("Sequence: action 2 of 2 is null"));
}

TEST_F(SequenceTest, AnEmptySequenceIsDoneAtOnce) {
  // With nothing to run, even a step of zero seconds completes it.
  start(Sequence::createWithVector({}));
  advance(0);
  EXPECT_TRUE(running_->isDone());
}

TEST_F(SequenceTest, AnEndlessActionHoldsBackWhatFollows) {
  node().setPosition(0, 0);
  Sequence* sequence = start(Sequence::create(MoveBy::create(0.5f, {10, 0}), note("before"),
                                              RepeatForever::create(RotateBy::create(1, 90)), note("after")));
  advance(10);
  EXPECT_FALSE(sequence->isDone());
  EXPECT_EQ(journal.entries, std::vector<std::string>{"before"});
  EXPECT_FLOAT_EQ(node().getPositionX(), 10);
  EXPECT_NEAR(node().getRotation(), 9.5f * 90, 1);  // turning since 0.5 s
}

// The game's "a sequence and then its reverse, three times" over a sequence that holds an endless
// frame loop: the loop runs for ever and nothing after it starts.
TEST_F(SequenceTest, RepeatedAndReversedEndlessSequencesStayEndless) {
  node().setPosition(0, 0);
  // The move takes 1 s and the turn then goes on for the other 29 s at 10 degrees a second, hence
  // 290. An x still at 10 shows that the reversed half did not begin.
  Sequence* inner =
      Sequence::create(MoveBy::create(1, {10, 0}), RepeatForever::create(RotateBy::create(1, 10)));
  Sequence* both = Sequence::create(inner, inner->reverse());
  ASSERT_NE(both, nullptr);
  start(Repeat::create(both, 3));
  advance(30);
  EXPECT_FALSE(running_->isDone());
  EXPECT_FLOAT_EQ(node().getPositionX(), 10);
  EXPECT_NEAR(node().getRotation(), 290, 1);
}

class SequenceOnStageTest : public testsupport::EngineTest {};

TEST_F(SequenceOnStageTest, ACallbackThatRemovesItsOwnNodeEndsTheSequenceSafely) {
  Scene* scene = runScene();
  Node* node = Node::create();
  scene->addChild(node);
  Journal journal;
  node->runAction(RepeatForever::create(RotateBy::create(1, 90)));
  // The callback removes the node while the sequence is being stepped. The later call and move
  // must not run, and the endless rotation on the same node has to go too, which the count of
  // running actions confirms.
  node->runAction(Sequence::create(
      DelayTime::create(0.5f), CallFuncN::create([](Node* self) { self->removeFromParent(); }),
      CallFunc::create([&journal] { journal.add("after removal"); }), MoveBy::create(1, {10, 0})));
  runFor(2);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
  EXPECT_TRUE(journal.entries.empty());
  EXPECT_EQ(director().getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(SequenceOnStageTest, RemoveSelfAtTheEndOfASequenceFreesTheNode) {
  Scene* scene = runScene();
  // Counted after the scene is running but before the node exists, so an equal count at the end
  // means that the node and its actions were all released.
  auto before = Ref::liveObjectCount();
  Node* node = Node::create();
  scene->addChild(node);
  node->runAction(Sequence::create(MoveBy::create(0.5f, {10, 0}), RemoveSelf::create()));
  runFor(1);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
  EXPECT_EQ(Ref::liveObjectCount(), before);
}

TEST_F(SequenceOnStageTest, StoppingByTagFreezesTheNodeWhereItIs) {
  // The fly-back of a puzzle part: scale, move-then-call and an endless tint blink, each tagged.
  Scene* scene = runScene();
  Node* part = Node::create();
  scene->addChild(part);
  part->setPosition(100, 0);
  bool arrived = false;
  const int kTags[] = {900, 901, 902};
  Action* actions[] = {
      Sequence::create(ScaleTo::create(1, 0.5f)),
      Sequence::create(MoveTo::create(1, {0, 0}), CallFunc::create([&arrived] { arrived = true; })),
      RepeatForever::create(Sequence::create(RotateBy::create(1.5f, 30)))};
  for (int i = 0; i < 3; ++i) {
    actions[i]->setTag(kTags[i]);
    part->runAction(actions[i]);
  }
  runFor(0.5f);
  for (int tag : kTags) part->stopActionByTag(tag);
  Vec2 stoppedAt = part->getPosition();
  // Long enough for the 1 s move to have finished and set `arrived`, had it not been stopped
  // halfway.
  runFor(2);
  EXPECT_EQ(part->getPosition(), stoppedAt);
  EXPECT_GT(stoppedAt.x, 0);
  EXPECT_FALSE(arrived);
  EXPECT_EQ(part->getNumberOfRunningActions(), 0u);
}

}  // namespace
