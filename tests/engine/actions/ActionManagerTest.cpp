#include "engine/scene/ActionManager.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Action.h"
#include "engine/scene/Node.h"
#include "support/EngineTest.h"

using engine::Action;
using engine::ActionManager;
using engine::Node;
using engine::RefPtr;

namespace {

// A timed action that records its progress and can run a hook on each update.
class Probe : public engine::ActionInterval {
 public:
  static Probe* create(float duration) {
    auto* probe = new Probe();
    probe->initWithDuration(duration);
    probe->autorelease();
    return probe;
  }
  // Copies the duration only; the hook and the records start empty.
  Probe* clone() const override { return create(duration_); }
  void update(float progress) override {
    // Recorded before the hook runs, so a step whose hook removes the action still leaves its
    // entry.
    progress_.push_back(progress);
    if (onUpdate) onUpdate();
  }
  // Counts the call and still lets the base do its part of the ending.
  void stop() override {
    ++stops;
    ActionInterval::stop();
  }

  std::vector<float> progress_;
  std::function<void()> onUpdate;
  int stops = 0;
};

class ActionManagerTest : public testsupport::EngineTest {
 protected:
  ActionManager& manager() { return *director().getActionManager(); }
  // A node on stage, so its actions run.
  Node* onStage() {
    Node* node = Node::create();
    scene_->addChild(node);
    return node;
  }
  // The scene must run before onStage() is used, as that adds nodes to scene_.
  void SetUp() override {
    EngineTest::SetUp();
    scene_ = runScene();
  }
  engine::Scene* scene_ = nullptr;
};

TEST_F(ActionManagerTest, TheFirstStepCountsAsTimeZeroAndTheActionEndsAfterItsDuration) {
  Node* node = onStage();
  RefPtr<Probe> probe = Probe::create(0.5f);
  node->runAction(probe);
  // At 60 frames a second, 0.5 s is 30 frames, but the first step counts as time zero. After 30
  // frames the progress is 29/30 and the action still runs; the 31st step brings it to 1.
  runFrames(30);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  runFrames(1);
  ASSERT_EQ(probe->progress_.size(), 31u);
  EXPECT_FLOAT_EQ(probe->progress_.front(), 0);
  EXPECT_FLOAT_EQ(probe->progress_.back(), 1);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(probe->stops, 1);
  // Ending clears the current target, while the original target can still be asked for.
  EXPECT_EQ(probe->getTarget(), nullptr);
  EXPECT_EQ(probe->getOriginalTarget(), node);
  EXPECT_EQ(probe->getReferenceCount(), 1u);  // the manager let go
}

TEST_F(ActionManagerTest, AZeroLengthActionJumpsToItsEndInOneStep) {
  Node* node = onStage();
  RefPtr<Probe> probe = Probe::create(0);
  node->runAction(probe);
  runFrames(1);
  // One update straight to 1, with no step at 0 and no division by the zero duration.
  EXPECT_EQ(probe->progress_, std::vector<float>{1});
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, AnActionRemovingItselfDuringItsUpdateGetsNoStop) {
  Node* node = onStage();
  RefPtr<Probe> probe = Probe::create(1);
  probe->onUpdate = [&] { node->stopAction(probe); };
  node->runAction(probe);
  runFrames(3);
  EXPECT_EQ(probe->progress_.size(), 1u);
  // stop() belongs to an action that ran to its end; one taken away by stopAction is dropped
  // without it.
  EXPECT_EQ(probe->stops, 0);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, StoppingAllActionsOfTheTargetMidStepSkipsTheRest) {
  Node* node = onStage();
  RefPtr<Probe> first = Probe::create(1), second = Probe::create(1);
  // Runs while the manager is going through this node's actions, with `second` still waiting for
  // its turn in the same step.
  first->onUpdate = [&] { node->stopAllActions(); };
  node->runAction(first);
  node->runAction(second);
  runFrames(2);
  EXPECT_EQ(first->progress_.size(), 1u);
  EXPECT_TRUE(second->progress_.empty());
}

TEST_F(ActionManagerTest, AnActionAddedDuringAStepWaitsForTheNextFrame) {
  Node* node = onStage();
  Node* other = onStage();
  RefPtr<Probe> later = Probe::create(1), laterHere = Probe::create(1);
  RefPtr<Probe> starter = Probe::create(1);
  starter->onUpdate = [&] {
    // The hook runs on each update of `starter`. The original target is null until `later` has
    // been started, so both actions are added only once.
    if (!later->getOriginalTarget()) {
      // Two cases: an action for another node, and one for the very node whose actions are being
      // stepped.
      other->runAction(later);
      node->runAction(laterHere);
    }
  };
  node->runAction(starter);
  runFrames(1);
  EXPECT_TRUE(later->progress_.empty());
  EXPECT_TRUE(laterHere->progress_.empty());
  runFrames(1);
  // One frame later each has made exactly its first step, at time zero.
  EXPECT_EQ(later->progress_, std::vector<float>{0});
  EXPECT_EQ(laterHere->progress_, std::vector<float>{0});
}

TEST_F(ActionManagerTest, AnActionThatRemovesAndFreesItsOwnNodeIsSafe) {
  Node* node = onStage();
  RefPtr<Probe> probe = Probe::create(1);
  // With the pool's reference drained below, this call gives up the last one, and the node dies
  // inside the step of its own action. The RefPtr keeps the probe alive for the checks.
  probe->onUpdate = [&] { node->removeFromParent(); };
  node->runAction(probe);
  engine::AutoreleasePool::current().drain();  // only the parent holds the node now
  runFrames(3);
  EXPECT_EQ(scene_->getChildrenCount(), 0u);
  EXPECT_EQ(probe->progress_.size(), 1u);
  EXPECT_EQ(manager().getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, TagsFindAndStopTheFirstMatchingAction) {
  Node* node = onStage();
  Probe* a = Probe::create(1);
  Probe* b = Probe::create(1);
  a->setTag(7);
  b->setTag(7);
  node->runAction(a);
  node->runAction(b);
  EXPECT_EQ(node->getActionByTag(7), a);
  EXPECT_EQ(node->getActionByTag(8), nullptr);
  // Stops one action per call, the earliest added; `b` has the same tag and keeps running.
  node->stopActionByTag(7);
  EXPECT_EQ(node->getActionByTag(7), b);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionManagerTest, PausedTargetsStandStill) {
  Node* node = onStage();
  RefPtr<Probe> probe = Probe::create(1);
  node->runAction(probe);
  manager().pauseTarget(node);
  runFrames(5);
  EXPECT_TRUE(probe->progress_.empty());
  manager().resumeTarget(node);
  runFrames(2);
  // Two updates for the two frames since the resume: the five paused frames are not caught up.
  EXPECT_EQ(probe->progress_.size(), 2u);
}

TEST_F(ActionManagerTest, ActionsOfANodeOffStageWaitUntilItEnters) {
  RefPtr<Node> node = Node::create();
  RefPtr<Probe> probe = Probe::create(1);
  node->runAction(probe);
  runFrames(3);
  EXPECT_TRUE(probe->progress_.empty());
  // Entering the running scene is enough to set the waiting action going; it is not added again.
  scene_->addChild(node);
  runFrames(1);
  EXPECT_EQ(probe->progress_.size(), 1u);
}

TEST_F(ActionManagerTest, ADestroyedNodeTakesItsActionsWithIt) {
  RefPtr<Probe> probe = Probe::create(1);
  {
    RefPtr<Node> node = Node::create();
    scene_->addChild(node);
    node->runAction(probe);
    node->removeFromParent(false);  // no cleanup: the actions stay until the node dies
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  }
  // The RefPtr ended with its scope, so draining the pool gives up the last reference to the node.
  // The probe loses its pool reference as well, which leaves the count of 1 checked below.
  engine::AutoreleasePool::current().drain();
  EXPECT_EQ(manager().getNumberOfRunningActions(), 0u);
  EXPECT_EQ(probe->getReferenceCount(), 1u);
  // Further frames must not step an entry of the dead node.
  runFrames(2);
}

TEST_F(ActionManagerTest, NullAndDuplicateAddsAreLoggedAndIgnored) {
  Node* node = onStage();
  Probe* probe = Probe::create(1);
  EXPECT_EQ(node->runAction(nullptr), nullptr);
  manager().addAction(probe, nullptr, false);
  node->runAction(probe);
  node->runAction(probe);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  // One line each for the null action, the null target and the second add of the same probe.
  EXPECT_EQ(engine::LogCapture::count("ignored"), 3u);
}

}  // namespace
