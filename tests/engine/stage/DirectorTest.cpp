/*
 * Checks how Director runs frames, swaps scenes, limits the time step and shuts down. Tests call
 * mainLoop by hand, one frame at a time, while scenes, hooks and Tracer write short entries into
 * the fixture's journal. Comparing the whole journal checks the order of events as well as their
 * presence, so an extra entry fails a test just like a missing one.
 */
#include "engine/stage/Director.h"

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Action.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"
#include "support/HookAction.h"

using engine::Director;
using engine::Scene;
using testsupport::Journal;

namespace {

using JournalScene = testsupport::JournalOf<Scene>;

// Writes its entry when the last reference goes. Handed to the autorelease pool straight after
// creation, it marks the moment the pool is drained. It keeps only a reference to the journal,
// which must outlive it.
struct Tracer : engine::Ref {
  explicit Tracer(Journal& journal) : journal_(journal) {}
  ~Tracer() override { journal_.add("pool drained"); }
  Journal& journal_;
};

class DirectorTest : public testsupport::EngineTest {
 protected:
  Journal journal;
};

TEST_F(DirectorTest, RunWithSceneEntersItAtOnce) {
  director().runWithScene(JournalScene::create(journal, "first"));
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"first enter", "first entry finished"}));
  EXPECT_TRUE(director().getRunningScene()->isRunning());
}

// With no scene to swap out, the new one enters inside the call: both entries are there although
// no frame has run.
TEST_F(DirectorTest, ReplaceSceneBeforeAnySceneRunsLikeRunWithScene) {
  director().replaceScene(JournalScene::create(journal, "first"));
  ASSERT_NE(director().getRunningScene(), nullptr);
  EXPECT_EQ(journal.entries.size(), 2u);
}

TEST_F(DirectorTest, ReplacementHappensAtTheNextFrameOldSceneGoesFirst) {
  director().runWithScene(JournalScene::create(journal, "old"));
  // This frame drains the pool's reference to the old scene. Otherwise "old released" would come
  // only at the end of the swapping frame, after the new scene had entered.
  director().mainLoop(kFrame);
  journal.clear();
  Scene* next = JournalScene::create(journal, "new");
  director().replaceScene(next);
  EXPECT_TRUE(journal.entries.empty());
  EXPECT_NE(director().getRunningScene(), next);

  director().mainLoop(kFrame);
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"old exit", "old cleanup", "old released", "new enter",
                                                       "new entry finished"}));
  EXPECT_EQ(director().getRunningScene(), next);
}

TEST_F(DirectorTest, OnlyTheLastOfSeveralReplacementsInOneFrameRuns) {
  director().runWithScene(Scene::create());
  director().replaceScene(JournalScene::create(journal, "a"));
  director().replaceScene(JournalScene::create(journal, "b"));
  director().mainLoop(kFrame);
  // "a" never enters; it dies with the pool at the end of the frame.
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"b enter", "b entry finished", "a released"}));
}

TEST_F(DirectorTest, FrameRunsQueueSchedulerActionsSwapDrawAndDrainInThatOrder) {
  director().runWithScene(Scene::create());
  Scene* next = JournalScene::create(journal, "next");
  director().replaceScene(next);
  engine::MainThreadQueue::instance().post([&] { journal.add("queue"); });
  int target = 0;
  director().getScheduler()->schedule([&](float) { journal.add("scheduler"); }, &target, 0, 0, 0, false, "t");
  director().getRunningScene()->runAction(
      testsupport::HookAction::create(10, [&](float) { journal.add("actions"); }));
  // The scene passed to the hook shows that the swap comes before drawing: the frame that replaces
  // the scene already draws the new one. The action above sits on the old scene and still gets its
  // step in that frame.
  director().setDrawHook([&](Scene* scene) { journal.add(scene == next ? "draw next" : "draw other"); });
  (new Tracer(journal))->autorelease();

  director().mainLoop(kFrame);
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"queue", "scheduler", "actions", "next enter",
                                                       "next entry finished", "draw next", "pool drained"}));
  EXPECT_EQ(director().getTotalFrames(), 1u);
}

TEST_F(DirectorTest, AStoppedLoopRunsNothing) {
  int target = 0, fires = 0;
  director().getScheduler()->schedule([&](float) { ++fires; }, &target, 0, engine::Scheduler::kRepeatForever,
                                      0, false, "t");
  engine::MainThreadQueue::instance().post([&] { ++fires; });
  director().stopAnimation();
  runFrames(3);
  EXPECT_EQ(fires, 0);
  EXPECT_EQ(director().getTotalFrames(), 0u);
  // Work posted while the loop stands still is kept, not dropped. After the restart one frame
  // brings `fires` to 2, one from the queue and one from the scheduler.
  EXPECT_EQ(engine::MainThreadQueue::instance().pending(), 1u);
  director().startAnimation();
  director().mainLoop(kFrame);
  EXPECT_EQ(fires, 2);
}

// `given` goes into mainLoop, `used` is what both the scheduler and getDeltaTime must report, and
// `logged` tells whether a log line about the frame time is expected.
struct StepCase {
  const char* name;
  float given;
  float used;
  bool logged;
};

class FrameTimeStep : public DirectorTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FrameTimeStep, IsKeptWithinBounds) {
  const StepCase& c = GetParam();
  // No case expects -1, so an update that is never called fails the test.
  float received = -1;
  int target = 0;
  director().getScheduler()->scheduleUpdate(&target, 0, false, [&](float dt) { received = dt; });
  director().mainLoop(c.given);
  EXPECT_FLOAT_EQ(received, c.used);
  EXPECT_FLOAT_EQ(director().getDeltaTime(), c.used);
  EXPECT_EQ(engine::LogCapture::contains("frame time", "Director"), c.logged);
}

// The limits are 0 and 0.5 seconds, and both count as valid: they pass unchanged and without a log
// line. Outside them -0.2 becomes 0 and 30 becomes 0.5, and a NaN is treated as 0; each of these
// is logged.
INSTANTIATE_TEST_SUITE_P(
    Steps, FrameTimeStep,
    ::testing::Values(StepCase{"Normal", 1.0f / 60, 1.0f / 60, false}, StepCase{"Zero", 0, 0, false},
                      StepCase{"Negative", -0.2f, 0, true}, StepCase{"NotANumber", std::nanf(""), 0, true},
                      StepCase{"HalfSecond", 0.5f, 0.5f, false}, StepCase{"Stall", 30, 0.5f, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DirectorTest, EndReleasesTheSceneAndStopsTheLoop) {
  director().runWithScene(JournalScene::create(journal, "only"));
  journal.clear();
  director().end();
  // The journal is read only after this further call, so the test leaves open whether the scene is
  // released in end() or here.
  director().mainLoop(kFrame);
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"only exit", "only cleanup", "only released"}));
  EXPECT_TRUE(director().isEnded());
  EXPECT_FALSE(director().isAnimating());
  EXPECT_EQ(director().getRunningScene(), nullptr);
}

TEST_F(DirectorTest, ResetForTestingEndsTheSceneAndForgetsEverything) {
  director().runWithScene(JournalScene::create(journal, "only"));
  int target = 0;
  director().getScheduler()->schedule([](float) {}, &target, 0, 0, 0, false, "t");
  engine::MainThreadQueue::instance().post([] {});
  // Stops the loop on purpose, so that isAnimating() below proves the reset restores the running
  // state.
  director().stopAnimation();
  Director::resetForTesting();
  EXPECT_EQ(director().getRunningScene(), nullptr);
  EXPECT_FALSE(director().getScheduler()->isScheduled("t", &target));
  EXPECT_EQ(engine::MainThreadQueue::instance().pending(), 0u);
  EXPECT_TRUE(director().isAnimating());
  // No frame runs in this test, so the reset itself must let go of everything that holds the
  // scene, the autorelease pool included.
  EXPECT_EQ(engine::Ref::liveObjectCount(), objectsAtStart());
}

// A refused value leaves the setting as it was, here 1/60 and 1, and doesn't block a valid one
// later.
TEST_F(DirectorTest, SettingsRejectNonsense) {
  director().setAnimationInterval(-1);
  director().setContentScaleFactor(0);
  EXPECT_DOUBLE_EQ(director().getAnimationInterval(), 1.0 / 60);
  EXPECT_FLOAT_EQ(director().getContentScaleFactor(), 1);
  director().setContentScaleFactor(2);
  EXPECT_FLOAT_EQ(director().getContentScaleFactor(), 2);
}

TEST_F(DirectorTest, PurgeCachedDataRunsEveryRegisteredPurger) {
  int purged = 0;
  director().addCachePurger([&] { ++purged; });
  director().purgeCachedData();
  EXPECT_EQ(purged, 1);
}

}  // namespace
