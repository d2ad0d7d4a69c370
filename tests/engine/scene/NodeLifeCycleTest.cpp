/*
 * Runs nodes through entering, leaving, pausing and being replaced on a live stage, and checks the
 * order of their hooks and which callbacks fire in each state. The tests put nodes under a running
 * scene, advance time by frames, and compare counters that the callbacks raise. A node that must
 * live on without a parent is held by a RefPtr. Where the scene is meant to hold the last
 * reference, the test drains the autorelease pool or releases the node itself before time moves
 * on.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/scene/Action.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"
#include "support/HookAction.h"

using engine::Node;
using engine::RefPtr;
using testsupport::Journal;

namespace {

using JournalNode = testsupport::JournalOf<Node>;

// An action that counts its own steps for a long while.
engine::Action* counter(int& steps) {
  // The action keeps a reference to the caller's int, so that variable must outlive every frame in
  // which the action can still run.
  return testsupport::HookAction::create(1000, [&steps](float) { ++steps; });
}

class NodeLifeCycle : public testsupport::EngineTest {
 protected:
  // The journalling nodes of a test all write here, so the entries give one order across parent
  // and child.
  Journal journal;
};

TEST_F(NodeLifeCycle, AddingToARunningParentEntersTheWholeSubtree) {
  engine::Scene* scene = runScene();
  JournalNode* parent = JournalNode::create(journal, "parent");
  parent->addChild(JournalNode::create(journal, "child"));
  // The parent is not on the stage yet, so giving it a child runs no hook.
  EXPECT_TRUE(journal.entries.empty());
  scene->addChild(parent);
  // Each hook writes after the base call, which visits the children first.
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"child enter", "parent enter", "child entry finished",
                                                       "parent entry finished"}));
  EXPECT_TRUE(parent->isRunning());
}

TEST_F(NodeLifeCycle, RemovingWithCleanupExitsThenCleansUp) {
  engine::Scene* scene = runScene();
  JournalNode* parent = JournalNode::create(journal, "parent");
  parent->addChild(JournalNode::create(journal, "child"));
  scene->addChild(parent);
  // Drops the entries written on entering, so that the comparison below sees only those of the
  // removal.
  journal.clear();
  parent->removeFromParent();
  // The whole subtree exits before any of it is cleaned up; it is not exit and cleanup node by
  // node.
  EXPECT_EQ(journal.entries,
            (std::vector<std::string>{"child exit", "parent exit", "child cleanup", "parent cleanup"}));
}

TEST_F(NodeLifeCycle, RemovingWithoutCleanupKeepsTimersAndActionsForLater) {
  engine::Scene* scene = runScene();
  // The RefPtr keeps the node alive between its removal and the second addChild(), while no parent
  // holds it.
  RefPtr<Node> node = Node::create();
  scene->addChild(node);
  int fires = 0, steps = 0;
  node->schedule([&](float) { ++fires; }, "tick");
  node->runAction(counter(steps));
  runFrames(1);
  node->removeFromParent(false);
  // These frames pass with the node off the stage, so both counters stay at 1, from the single
  // frame before the removal.
  runFrames(3);
  EXPECT_EQ(fires, 1);
  EXPECT_EQ(steps, 1);
  scene->addChild(node);
  runFrames(1);
  // One frame after coming back, both counters go from 1 to 2 without a new schedule() or
  // runAction().
  EXPECT_EQ(fires, 2);
  EXPECT_EQ(steps, 2);

  node->removeFromParent(true);
  // Removal with cleanup drops the timer and the action for good, although the RefPtr still keeps
  // the node itself.
  EXPECT_FALSE(node->isScheduled("tick"));
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(NodeLifeCycle, TimersAndActionsSetUpBeforeEnteringStartOnEntry) {
  RefPtr<Node> node = Node::create();
  int fires = 0, steps = 0, updates = 0;
  node->schedule([&](float) { ++fires; }, "tick");
  node->runAction(counter(steps));
  struct Updating : Node {
    int* count;
    void update(float) override { ++*count; }
  };
  RefPtr<Updating> updating = new Updating();
  // Gives up the reference that came with new, which leaves the RefPtr as the owner.
  updating->release();
  // update() writes through this pointer, so it has to be set before the first frame that can run
  // it.
  updating->count = &updates;
  updating->scheduleUpdate();
  runFrames(2);
  // The counters only go up, so a sum of zero means that each of them is zero.
  EXPECT_EQ(fires + steps + updates, 0);
  engine::Scene* scene = runScene();
  scene->addChild(node);
  scene->addChild(updating);
  runFrames(2);
  EXPECT_EQ(fires, 2);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(updates, 2);
}

TEST_F(NodeLifeCycle, ANodeRemovingItselfInItsOwnTimerIsSafe) {
  engine::Scene* scene = runScene();
  Node* node = Node::create();
  scene->addChild(node);
  // After this the pool no longer holds the node, so a leftover reference cannot hide what its
  // removal inside the timer does.
  engine::AutoreleasePool::current().drain();
  // The lambda captures a plain pointer, since a RefPtr here would keep the node alive by itself
  // and defeat the test.
  node->scheduleOnce([node](float) { node->removeFromParent(); }, "leave", 0.1f);
  runFor(0.5f);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// Pausing a node holds its own timers, actions and listeners, never its children's.
TEST_F(NodeLifeCycle, PauseHoldsTheNodesOwnCallbacksButNotItsChildren) {
  engine::Scene* scene = runScene();
  Node* parent = Node::create();
  Node* child = Node::create();
  child->setContentSize({852, 640});
  parent->setContentSize({852, 640});
  parent->addChild(child, -1);  // drawn below the parent, so the parent hears touches first
  scene->addChild(parent);

  int parentFires = 0, childFires = 0, parentSteps = 0, childSteps = 0, parentTouches = 0, childTouches = 0;
  parent->schedule([&](float) { ++parentFires; }, "tick");
  child->schedule([&](float) { ++childFires; }, "tick");
  parent->runAction(counter(parentSteps));
  child->runAction(counter(childSteps));
  // Capturing the reference parameter by reference binds to the test's own counter, not to the
  // parameter, so the listener can still count after listen() has returned.
  auto listen = [&](Node* node, int& touches) {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&touches](engine::Touch*, engine::Event*) {
      ++touches;
      return false;
    };
    director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
  };
  listen(parent, parentTouches);
  listen(child, childTouches);

  parent->pause();
  EXPECT_TRUE(parent->isPaused());
  runFrames(3);
  director().getEventDispatcher()->handleTouchesBegin({{0, 10, 10}});
  // Ends the first touch, so that the one sent after resume() is a new one.
  director().getEventDispatcher()->handleTouchesEnd({{0, 10, 10}});
  EXPECT_EQ(parentFires + parentSteps + parentTouches, 0);
  EXPECT_EQ(childFires, 3);
  EXPECT_EQ(childSteps, 3);
  EXPECT_EQ(childTouches, 1);

  parent->resume();
  runFrames(1);
  director().getEventDispatcher()->handleTouchesBegin({{0, 10, 10}});
  // Exactly 1: the three frames and the touch that passed during the pause are not made up for
  // afterwards.
  EXPECT_EQ(parentFires, 1);
  EXPECT_EQ(parentSteps, 1);
  EXPECT_EQ(parentTouches, 1);
}

TEST_F(NodeLifeCycle, APausedNodeStaysPausedWhenItReentersTheStage) {
  engine::Scene* scene = runScene();
  RefPtr<Node> node = Node::create();
  int fires = 0;
  node->schedule([&](float) { ++fires; }, "tick");
  node->pause();
  scene->addChild(node);
  runFrames(2);
  EXPECT_EQ(fires, 0);
  node->resume();
  runFrames(2);
  // Only the two frames after resume() count; the two spent on the stage while paused add nothing.
  EXPECT_EQ(fires, 2);
}

TEST_F(NodeLifeCycle, UpdateCanBeScheduledAndUnscheduled) {
  struct Updating : Node {
    int count = 0;
    void update(float) override { ++count; }
  };
  engine::Scene* scene = runScene();
  RefPtr<Updating> node = new Updating();
  node->release();
  scene->addChild(node);
  node->scheduleUpdate();
  runFrames(2);
  node->unscheduleUpdate();
  runFrames(2);
  EXPECT_EQ(node->count, 2);
}

// A whole screen built, replaced by another and drained leaves no object behind.
TEST_F(NodeLifeCycle, ReplacedSceneFreesEverythingItMade) {
  // Declared outside the block because the actions refer to it until the scene is replaced.
  int steps = 0;
  {
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* layer = engine::Layer::create();
    layer->setTouchEnabled(true);
    layer->setAccelerometerEnabled(true);
    scene->addChild(layer);
    for (int i = 0; i < 20; ++i) {
      Node* node = Node::create();
      // Each of the twenty nodes also holds a second node, a timer and an action, so objects left
      // behind by any of these holders would raise the count at the end.
      node->setUserObject(Node::create());
      node->schedule([](float) {}, "tick", 0.1f);
      node->runAction(counter(steps));
      layer->addChild(node, i % 3, i);
    }
    director().runWithScene(scene);
  }
  runFrames(5);
  // This touch begins under the old scene and ends under the new one, so the replacement happens
  // in the middle of it.
  director().getEventDispatcher()->handleTouchesBegin({{0, 10, 10}});
  director().replaceScene(engine::Scene::create());
  runFrames(2);
  director().getEventDispatcher()->handleTouchesEnd({{0, 10, 10}});
  // Objects still waiting in the pool would be counted as alive, so it is drained before the
  // count.
  engine::AutoreleasePool::current().drain();
  EXPECT_EQ(engine::Ref::liveObjectCount(), objectsAtStart() + 1);  // the new, empty scene
}

}  // namespace

namespace {

// Leaves the stage from its own update and then keeps counting: the node must still be alive.
class Leaver : public engine::Node {
 public:
  int updates = 0;
  void update(float) override {
    removeFromParent();
    ++updates;
  }
};

TEST_F(NodeLifeCycle, ANodeLeavingFromItsOwnUpdateOrTimerStaysAliveUntilItReturns) {
  engine::Scene* scene = runScene();
  auto* leaver = new Leaver();
  scene->addChild(leaver);
  leaver->release();  // the scene holds the only reference
  leaver->scheduleUpdate();
  runFrames(2);
  // Only the scene is asked, since the leaver may be gone by now and its pointer must not be used.
  EXPECT_EQ(scene->getChildrenCount(), 0u);

  Node* timed = Node::create();
  scene->addChild(timed);
  engine::AutoreleasePool::current().drain();
  timed->schedule(
      [timed](float) {
        timed->removeFromParent();
        timed->setTag(5);  // still alive here
      },
      "leave");
  // This timer repeats, unlike the scheduleOnce() one above: the second frame must not call it
  // again, as its captured pointer may no longer be valid.
  runFrames(2);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

}  // namespace
