/*
 * Checks that an exception thrown by game code is caught at the engine's boundary, logged, and
 * kept from disturbing anything else. A table lists the places where the engine calls game code,
 * each with a function that plants the failure and the log tag expected for it. One parameterized
 * test runs every row: it plants the failure beside a healthy witness node, runs a frame and a
 * tap, then runs another frame to see that timers and actions still work.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/actions/CallFuncActions.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Layer.h"
#include "support/EngineTest.h"
#include "support/TouchDriver.h"

using namespace engine;

namespace {

// The test searches the log for this message, so the two texts must stay the same.
[[noreturn]] void fail() {
  throw std::runtime_error("the game's code failed");
}

// A node whose per-frame update throws.
class ThrowingNode : public Node {
 public:
  static ThrowingNode* create() {
    auto* node = new ThrowingNode();
    return finishCreate(node, node->init());
  }
  void update(float) override { fail(); }
};

// Game code that throws somewhere the engine calls it: planted on `host` (a running node) before
// the next frame, or run by a tap at (100, 100).
struct ThrowCase {
  const char* name;
  std::function<void(Node* host)> plant;
  // The part of the engine that must catch the exception and log it under its own name.
  const char* logTag;
};

void PrintTo(const ThrowCase& c, std::ostream* out) {
  *out << c.name;
}

void addTouchListener(Node* host, bool throwOnBegin) {
  auto* listener = EventListenerTouchOneByOne::create();
  // Throwing here means no claim is returned. In the other mode the listener claims the touch,
  // which is what brings the touch's end to the throwing `onTouchEnded`.
  listener->onTouchBegan = [throwOnBegin](Touch*, Event*) {
    if (throwOnBegin) fail();
    return true;
  };
  listener->onTouchEnded = [](Touch*, Event*) { fail(); };
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, host);
}

const ThrowCase kCases[] = {
    {"PerFrameUpdate",
     [](Node* host) {
       auto* node = ThrowingNode::create();
       host->addChild(node);
       node->scheduleUpdate();
     },
     "Scheduler"},
    {"Timer", [](Node* host) { host->schedule([](float) { fail(); }, "throws", 0); }, "Scheduler"},
    {"TimerOnce", [](Node* host) { host->scheduleOnce([](float) { fail(); }, "throws", 0); }, "Scheduler"},
    {"ActionCallback", [](Node* host) { host->runAction(CallFunc::create([] { fail(); })); },
     "ActionManager"},
    {"CallbackInASequence",
     [](Node* host) {
       // The zero delay puts the throwing call inside a sequence, one level below what the action
       // manager steps directly.
       host->runAction(Sequence::create(DelayTime::create(0), CallFunc::create([] { fail(); })));
     },
     "ActionManager"},
    {"TouchBegan", [](Node* host) { addTouchListener(host, true); }, "EventDispatcher"},
    {"TouchEnded", [](Node* host) { addTouchListener(host, false); }, "EventDispatcher"},
    {"MainThreadTask", [](Node*) { MainThreadQueue::instance().post([] { fail(); }); }, "MainThreadQueue"},
};

class ThrowingCallbacks : public testsupport::EngineTest, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(ThrowingCallbacks, AreLoggedAndTheLoopCarriesOn) {
  Scene* scene = runScene();
  Node* host = Node::create();
  scene->addChild(host);
  Node* witness = Node::create();  // added after the host: its timer and action come later
  scene->addChild(witness);
  int witnessFrames = 0, witnessActions = 0;
  witness->schedule([&](float) { ++witnessFrames; }, "frames", 0);
  runFrames(1);
  // Drops the warm-up frame from the count, so that the later totals cover just the frames after
  // the failure was planted.
  witnessFrames = 0;

  GetParam().plant(host);
  witness->runAction(CallFunc::create([&] { ++witnessActions; }));
  EXPECT_NO_THROW(runFrames(1));
  testsupport::TouchDriver finger;
  // The touch cases throw here, the others in the frame before. The tap runs no frame of its own,
  // so the witness count stays at 1.
  EXPECT_NO_THROW(finger.tap(100, 100));
  EXPECT_EQ(witnessFrames, 1) << "the rest of the frame ran";
  EXPECT_EQ(witnessActions, 1);
  EXPECT_TRUE(LogCapture::contains("the game's code failed", GetParam().logTag));

  // Neither the scheduler nor the action manager is left stepping: what is started between
  // frames runs in the next one, and what is stopped is gone.
  host->stopAllActions();
  host->unscheduleAllCallbacks();
  // A manager still marked as stepping after the exception could hold back what is added now, so
  // both a new action and a new one-shot timer must run in the very next frame.
  witness->runAction(CallFunc::create([&] { ++witnessActions; }));
  bool onceFired = false;
  witness->scheduleOnce([&](float) { onceFired = true; }, "once", 0);
  EXPECT_NO_THROW(runFrames(1));
  EXPECT_EQ(witnessActions, 2);
  EXPECT_TRUE(onceFired);
  EXPECT_EQ(witnessFrames, 2);
  EXPECT_EQ(director().getActionManager()->getNumberOfRunningActionsInTarget(witness), 0u);
}

// Row names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Table, ThrowingCallbacks, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
