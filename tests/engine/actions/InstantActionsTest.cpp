/*
 * Tests actions of zero duration, which do their work in a single step: showing, hiding, toggling,
 * placing, calling a function and removing the node. A table describes the node actions by a
 * starting state, a factory and predicates for the effect and its undoing, and two parameterized
 * tests run each row. The callback and removal actions have tests of their own, since their effect
 * is not a property of the node alone. Each action is started on the fixture's node and stepped by
 * hand.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "ActionTestSupport.h"
#include "engine/actions/CallFuncActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/base/Log.h"

namespace {

using namespace engine;

// An instant action: the node before, the action, the node after one step, then after the reverse.
struct InstantCase {
  std::string name;
  // Must leave the node in a state where `done` is false, or the test could not tell the action's
  // effect from the starting state.
  std::function<void(Node&)> setUp;
  std::function<ActionInstant*()> make;
  std::function<bool(const Node&)> done;    // the action's effect is there
  // Empty when hasReverse is false. Calling an empty std::function throws, so the test returns
  // before it gets there.
  std::function<bool(const Node&)> undone;  // the reverse's effect is there
  bool hasReverse;
};
void PrintTo(const InstantCase& c, std::ostream* out) {
  *out << c.name;
}

const InstantCase kInstantCases[] = {
    {"Show", [](Node& n) { n.setVisible(false); }, [] { return Show::create(); },
     [](const Node& n) { return n.isVisible(); }, [](const Node& n) { return !n.isVisible(); }, true},
    {"Hide", [](Node& n) { n.setVisible(true); }, [] { return Hide::create(); },
     [](const Node& n) { return !n.isVisible(); }, [](const Node& n) { return n.isVisible(); }, true},
    {"ToggleVisibility", [](Node& n) { n.setVisible(true); }, [] { return ToggleVisibility::create(); },
     [](const Node& n) { return !n.isVisible(); }, [](const Node& n) { return n.isVisible(); }, true},
    {"Place", [](Node& n) { n.setPosition(1, 2); },
     [] {
       return Place::create({30, 40});
     },
     [](const Node& n) { return n.getPosition() == Vec2(30, 40); }, nullptr, false},
};

class InstantActionTest : public actionstest::HandDrivenTest,
                          public ::testing::WithParamInterface<InstantCase> {};

TEST_P(InstantActionTest, ActsOnItsFirstStepAndIsDone) {
  const InstantCase& c = GetParam();
  c.setUp(node());
  ActionInstant* action = start(c.make());
  EXPECT_FLOAT_EQ(action->getDuration(), 0);
  // Starting alone must change nothing; the effect belongs to the first step.
  EXPECT_FALSE(c.done(node()));
  action->step(1.0f / 60);
  EXPECT_TRUE(c.done(node()));
  EXPECT_TRUE(action->isDone());
}

TEST_P(InstantActionTest, ReverseUndoesOrIsAbsent) {
  const InstantCase& c = GetParam();
  c.setUp(node());
  ActionInstant* action = start(c.make());
  // A step of zero seconds is enough, as there is no duration to fill.
  action->step(0);
  FiniteTimeAction* back = action->reverse();
  if (!c.hasReverse) {
    EXPECT_EQ(back, nullptr);
    return;
  }
  ASSERT_NE(back, nullptr);
  start(back)->step(0);
  EXPECT_TRUE(c.undone(node()));
  // The reverse has just undone the effect, so seeing it again proves that a clone of an already
  // used action works afresh.
  start(action->clone())->step(0);
  EXPECT_TRUE(c.done(node()));
}

INSTANTIATE_TEST_SUITE_P(Kinds, InstantActionTest, ::testing::ValuesIn(kInstantCases),
                         [](const auto& info) { return info.param.name; });

class CallFuncTest : public actionstest::HandDrivenTest {};

TEST_F(CallFuncTest, CallsOncePerStepAndItsReverseAndCloneCallTheSame) {
  int calls = 0;
  CallFunc* call = start(CallFunc::create([&calls] { ++calls; }));
  call->step(0);
  EXPECT_EQ(calls, 1);
  // The reverse of a call is the same call, not an undoing: one call each from the original, the
  // reverse and the clone makes three.
  start(call->reverse())->step(0);
  start(call->clone())->step(0);
  EXPECT_EQ(calls, 3);
}

TEST_F(CallFuncTest, CallFuncNGetsTheNodeItRunsOn) {
  Node* seen = nullptr;
  start(CallFuncN::create([&seen](Node* n) { seen = n; }))->step(0);
  EXPECT_EQ(seen, &node());
}

TEST_F(CallFuncTest, AnEmptyFunctionIsRefused) {
  // nullptr becomes an empty std::function, which is refused at creation instead of failing later
  // in a step.
  EXPECT_EQ(CallFunc::create(nullptr), nullptr);
  EXPECT_EQ(CallFuncN::create(nullptr), nullptr);
  EXPECT_EQ(LogCapture::count("no function to call"), 2u);
}

TEST_F(CallFuncTest, RemoveSelfTakesTheNodeOutOfItsParent) {
  RefPtr<Node> parent = Node::create();
  // The fixture keeps its own reference to the node, so it outlives its removal and can still be
  // asked for its parent.
  parent->addChild(&node());
  start(RemoveSelf::create())->step(0);
  EXPECT_EQ(node().getParent(), nullptr);
  EXPECT_EQ(parent->getChildrenCount(), 0u);
  EXPECT_EQ(RemoveSelf::create()->reverse(), nullptr);
}

}  // namespace
