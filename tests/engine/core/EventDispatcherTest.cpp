/*
 * Checks which listeners hear a touch, in what order, and what happens when handlers change the
 * listeners or nodes in the middle of a dispatch. Most tests put full-window nodes in a running
 * scene, attach recorders that write to one shared journal, feed raw touches to the dispatcher and
 * compare the journal with the expected entries. A touch starts with a begin call; the listeners
 * that claim it there are the ones that hear its moves and its end or cancel. Further tests cover
 * touch ids, coordinates, acceleration, layers and a dispatcher with a stage of its own.
 */
#include "engine/core/EventDispatcher.h"

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Device.h"
#include "engine/core/Event.h"
#include "engine/core/EventListenerAcceleration.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/EventStage.h"
#include "engine/core/GLView.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "support/EngineTest.h"

using engine::EventListenerTouchOneByOne;
using engine::Node;
using engine::RefPtr;
using engine::Touch;
using engine::TouchInput;
using engine::Vec2;

namespace {

// A listener that writes "name began" / "name moved" / ... into a journal.
struct Recorder {
  testsupport::Journal& journal;
  std::string name;
  // Returned from `onTouchBegan`: false means that this listener hears no more of the touch.
  bool claims = true;
  bool swallows = false;
  // Runs after the "began" entry is written and before the claim is returned, so a test can use it
  // to change listeners or nodes in mid-dispatch.
  std::function<void()> onBegan;

  // The handlers hold `this`, so the recorder must stay at the same address for as long as its
  // listener can be called. `swallows` is read once, here, while `claims` is read at each touch.
  EventListenerTouchOneByOne* make() {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallows);
    listener->onTouchBegan = [this](Touch*, engine::Event*) {
      journal.add(name + " began");
      if (onBegan) onBegan();
      return claims;
    };
    listener->onTouchMoved = [this](Touch*, engine::Event*) { journal.add(name + " moved"); };
    listener->onTouchEnded = [this](Touch*, engine::Event*) { journal.add(name + " ended"); };
    listener->onTouchCancelled = [this](Touch*, engine::Event*) { journal.add(name + " cancelled"); };
    return listener;
  }
};

class EventDispatcherTest : public testsupport::EngineTest {
 protected:
  // The base set-up comes first because `runScene` needs the engine it prepares. Each test then
  // starts with an empty scene on stage.
  void SetUp() override {
    EngineTest::SetUp();
    scene = runScene();
  }
  engine::EventDispatcher& dispatcher() { return *director().getEventDispatcher(); }
  // A full-window node under `parent`.
  Node* addNode(Node* parent, int z = 0) {
    Node* node = Node::create();
    node->setContentSize(director().getWinSize());
    parent->addChild(node, z);
    return node;
  }
  // The new recorder goes to the end of `recorders`, so straight after this call
  // `recorders.back()` is the one whose `onBegan` a test may set.
  EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claims = true,
                                     bool swallows = false) {
    // Held through a pointer so that a growing vector does not move the recorder its handlers
    // point to.
    recorders.push_back(std::make_unique<Recorder>(Recorder{journal, name, claims, swallows, nullptr}));
    EventListenerTouchOneByOne* listener = recorders.back()->make();
    dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    return listener;
  }
  // Begin and end use the same id and place, with no move between, so a claiming recorder writes
  // just "began" and "ended".
  void tap(int id = 0, float x = 10, float y = 10) {
    dispatcher().handleTouchesBegin({{id, x, y}});
    dispatcher().handleTouchesEnd({{id, x, y}});
  }

  engine::Scene* scene = nullptr;
  testsupport::Journal journal;
  std::vector<std::unique_ptr<Recorder>> recorders;
};

using Entries = std::vector<std::string>;

TEST_F(EventDispatcherTest, TheNodeDrawnLastHearsTheTouchFirst) {
  Node* back = addNode(scene, 0);
  Node* front = addNode(scene, 1);
  Node* frontChild = addNode(front, 0);   // drawn after its parent
  Node* frontUnder = addNode(front, -1);  // drawn before its parent
  Node* backLater = addNode(scene, 0);    // same z as `back`, arrived later: drawn after it
  // Nobody claims the touch, so it passes through all five nodes and the journal shows the full
  // order, which is the reverse of the drawing order.
  listen(back, "back", false);
  listen(front, "front", false);
  listen(frontChild, "frontChild", false);
  listen(frontUnder, "frontUnder", false);
  listen(backLater, "backLater", false);
  dispatcher().handleTouchesBegin({{0, 10, 10}});
  EXPECT_EQ(journal.entries, (Entries{"frontChild began", "front began", "frontUnder began",
                                      "backLater began", "back began"}));
}

TEST_F(EventDispatcherTest, PriorityIsDecidedWhenTheTouchArrives) {
  Node* a = addNode(scene, 0);
  Node* b = addNode(scene, 1);
  listen(a, "a", false);
  listen(b, "b", false);
  // Raised after both listeners were registered: `a` goes from 0 to 2 and passes `b` at 1, so an
  // order fixed at registration would give the wrong result.
  a->setLocalZOrder(2);
  dispatcher().handleTouchesBegin({{0, 10, 10}});
  EXPECT_EQ(journal.entries, (Entries{"a began", "b began"}));
}

TEST_F(EventDispatcherTest, FixedPrioritiesGoAroundTheSceneGraph) {
  Node* node = addNode(scene);
  listen(node, "graph", false);
  // Lower numbers hear the touch earlier. Negative ones come before the scene graph's listeners
  // and positive ones after, so registering them out of order still gives -10, -5, graph, 1, 10.
  auto fixed = [&](const std::string& name, int priority) {
    recorders.push_back(std::make_unique<Recorder>(Recorder{journal, name, false, false, nullptr}));
    dispatcher().addEventListenerWithFixedPriority(recorders.back()->make(), priority);
  };
  fixed("late", 10);
  fixed("early", -5);
  fixed("earliest", -10);
  fixed("after", 1);
  dispatcher().handleTouchesBegin({{0, 10, 10}});
  EXPECT_EQ(journal.entries,
            (Entries{"earliest began", "early began", "graph began", "after began", "late began"}));
}

struct ClaimCase {
  const char* name;
  bool topClaims;
  bool topSwallows;
  // The whole journal after one begin, one move and one end.
  Entries expected;
};

class TouchClaims : public EventDispatcherTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(TouchClaims, DecideWhoHearsTheRestOfTheTouch) {
  const ClaimCase& c = GetParam();
  Node* bottom = addNode(scene, 0);
  Node* top = addNode(scene, 1);
  // The bottom listener claims whatever reaches it, so its entries depend solely on what the top
  // one lets through.
  listen(bottom, "bottom");
  listen(top, "top", c.topClaims, c.topSwallows);
  dispatcher().handleTouchesBegin({{0, 10, 10}});
  dispatcher().handleTouchesMove({{0, 20, 20}});
  dispatcher().handleTouchesEnd({{0, 20, 20}});
  EXPECT_EQ(journal.entries, c.expected);
}

// Swallowing counts only together with a claim. In the last row the top listener would swallow but
// does not claim, so the bottom one hears the whole touch and the top one nothing after "began".
INSTANTIATE_TEST_SUITE_P(
    Cases, TouchClaims,
    ::testing::Values(ClaimCase{"SwallowedByTheTop", true, true, {"top began", "top moved", "top ended"}},
                      ClaimCase{"SharedWhenNotSwallowed",
                                true,
                                false,
                                {"top began", "bottom began", "top moved", "bottom moved", "top ended",
                                 "bottom ended"}},
                      ClaimCase{"PassedOnWhenNotClaimed",
                                false,
                                true,
                                {"top began", "bottom began", "bottom moved", "bottom ended"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventDispatcherTest, CancelGoesToTheClaimersOnly) {
  listen(addNode(scene, 0), "quiet", false);
  listen(addNode(scene, 1), "claimer");
  dispatcher().handleTouchesBegin({{0, 10, 10}});
  dispatcher().handleTouchesCancel({{0, 10, 10}});
  EXPECT_EQ(journal.entries, (Entries{"claimer began", "quiet began", "claimer cancelled"}));
  // A cancel ends the touch just as a lift does, so it no longer counts as active.
  EXPECT_EQ(dispatcher().getActiveTouchCount(), 0u);
}

TEST_F(EventDispatcherTest, AListenerRemovedDuringDispatchHearsNothingMore) {
  Node* bottom = addNode(scene, 0);
  Node* top = addNode(scene, 1);
  EventListenerTouchOneByOne* lower = listen(bottom, "bottom");
  listen(top, "top");
  // The top node hears the touch first and removes the lower listener before its turn, so not even
  // "bottom began" may appear.
  recorders.back()->onBegan = [&] { dispatcher().removeEventListener(lower); };
  dispatcher().handleTouchesBegin({{0, 10, 10}});
  dispatcher().handleTouchesEnd({{0, 10, 10}});
  EXPECT_EQ(journal.entries, (Entries{"top began", "top ended"}));
}

TEST_F(EventDispatcherTest, AListenerRemovingItselfAfterClaimingGetsNoMoreCalls) {
  EventListenerTouchOneByOne* self = listen(addNode(scene), "self");
  // The handler still returns true after removing its listener. The removal outweighs the claim,
  // so neither the move nor the end is delivered.
  recorders.back()->onBegan = [&] { dispatcher().removeEventListener(self); };
  dispatcher().handleTouchesBegin({{0, 10, 10}});
  dispatcher().handleTouchesMove({{0, 12, 10}});
  dispatcher().handleTouchesEnd({{0, 12, 10}});
  EXPECT_EQ(journal.entries, (Entries{"self began"}));
  dispatcher().removeEventListener(self);  // twice: harmless
  EXPECT_EQ(dispatcher().getListenerCount(), 0u);
}

TEST_F(EventDispatcherTest, RemovingEveryListenerMidDispatchIsSafe) {
  listen(addNode(scene, 0), "bottom");
  listen(addNode(scene, 1), "top");
  // Clears the list the dispatcher is walking through. The bottom listener loses its turn, and the
  // top one, though it claimed the touch, does not hear the end.
  recorders.back()->onBegan = [&] { dispatcher().removeAllEventListeners(); };
  dispatcher().handleTouchesBegin({{0, 10, 10}});
  dispatcher().handleTouchesEnd({{0, 10, 10}});
  EXPECT_EQ(journal.entries, (Entries{"top began"}));
}

TEST_F(EventDispatcherTest, AHandlerThatRemovesItsOwnNodeIsSafe) {
  Node* node = addNode(scene);
  listen(node, "doomed");
  recorders.back()->onBegan = [&] { node->removeFromParent(); };
  // `create` leaves a reference in the autorelease pool. Without this drain the pool would keep
  // the node alive and the removal inside the handler would not put its lifetime to the test.
  engine::AutoreleasePool::current().drain();  // the scene holds the only reference
  tap();
  EXPECT_EQ(journal.entries, (Entries{"doomed began"}));
  // The listener went away with its node, without a call to remove it.
  EXPECT_EQ(dispatcher().getListenerCount(), 0u);
}

TEST_F(EventDispatcherTest, AHandlerMayStillUseItsNodeAfterRemovingIt) {
  Node* node = addNode(scene);
  node->setTag(7);
  listen(node, "doomed");
  recorders.back()->onBegan = [&] {
    node->removeFromParent();  // the last reference but the dispatcher's
    // Reads the node after its parent has let go of it. This works because the dispatcher holds a
    // reference of its own during the call.
    journal.add("tag " + std::to_string(node->getTag()));
  };
  engine::AutoreleasePool::current().drain();
  tap();
  EXPECT_EQ(journal.entries, (Entries{"doomed began", "tag 7"}));
}

TEST_F(EventDispatcherTest, AListenerAddedDuringDispatchWaitsForTheNextTouch) {
  Node* node = addNode(scene);
  listen(node, "first", false);
  recorders.back()->onBegan = [&] {
    // The size check adds one listener in all, although this handler runs again at the second tap.
    // `listen` grows `recorders` while one of its recorders is running, which works because the
    // vector holds pointers.
    if (recorders.size() == 1) listen(addNode(scene, 5), "added", false);
  };
  tap();
  EXPECT_EQ(journal.entries, (Entries{"first began"}));
  journal.clear();
  // The added node has z 5, so from now on it comes before the first one. In the earlier tap it
  // was left out even though it was registered before the dispatch ended.
  tap();
  EXPECT_EQ(journal.entries, (Entries{"added began", "first began"}));
}

TEST_F(EventDispatcherTest, ListenersOfNodesOffStageOrDisabledHearNothing) {
  // With no parent to own it, the node needs this reference to last until it joins the scene
  // below.
  RefPtr<Node> offStage = Node::create();
  listen(offStage, "offStage");
  listen(addNode(scene), "disabled")->setEnabled(false);
  tap();
  EXPECT_TRUE(journal.entries.empty());
  // Joining the running scene is all it takes: the listener registered earlier starts to hear
  // touches. The disabled one stays silent in both taps.
  scene->addChild(offStage);
  tap();
  EXPECT_EQ(journal.entries, (Entries{"offStage began", "offStage ended"}));
}

TEST_F(EventDispatcherTest, AListenerAddedToAPausedNodeWaitsForItsResume) {
  Node* node = addNode(scene);
  // The pause comes before the listener exists, so the listener has to take on the node's paused
  // state when it is added.
  node->pause();
  listen(node, "node");
  tap();
  EXPECT_TRUE(journal.entries.empty());
  node->resume();
  tap();
  EXPECT_EQ(journal.entries, (Entries{"node began", "node ended"}));
}

TEST_F(EventDispatcherTest, ASecondFingerGetsIdOneAndAFreedIdIsReused) {
  std::vector<int> ids;
  auto* listener = EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [&](Touch* touch, engine::Event*) {
    ids.push_back(touch->getID());
    return true;
  };
  dispatcher().addEventListenerWithSceneGraphPriority(listener, addNode(scene));
  // Platform ids can be any number, while listeners see small slots: 100 gets 0 and 205 gets 1.
  // Once 100 lifts, slot 0 is free and goes to 300, which leaves 205 and 300 down.
  dispatcher().handleTouchesBegin({{100, 10, 10}});
  dispatcher().handleTouchesBegin({{205, 50, 50}});
  dispatcher().handleTouchesEnd({{100, 10, 10}});
  dispatcher().handleTouchesBegin({{300, 30, 30}});
  EXPECT_EQ(ids, (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(dispatcher().getActiveTouchCount(), 2u);
}

TEST_F(EventDispatcherTest, LocationsAreInDesignPointsBothWaysUp) {
  engine::GLView* view = engine::GLView::create("doubled");
  view->setFrameSize(1704, 1280);
  // 1280 pixels over 640 points make 2 pixels a point, so the touch at (100, 200) is (50, 100) in
  // the view. Measured from the bottom its y is 640 - 100 = 540.
  view->setDesignResolutionSize(852, 640, engine::ResolutionPolicy::FixedHeight);
  director().setOpenGLView(view);
  RefPtr<Touch> seen;
  auto* listener = EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [&](Touch* touch, engine::Event*) {
    // Kept at the start and read after the moves: the same touch object is updated as the finger
    // goes along. The last move goes from (70, 530) to (80, 510), hence a delta of (10, -20).
    seen = touch;
    return true;
  };
  dispatcher().addEventListenerWithSceneGraphPriority(listener, addNode(scene));
  dispatcher().handleTouchesBegin({{0, 100, 200}});
  dispatcher().handleTouchesMove({{0, 140, 220}});
  dispatcher().handleTouchesMove({{0, 160, 260}});
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->getLocationInView(), Vec2(80, 130));
  EXPECT_EQ(seen->getLocation(), Vec2(80, 510));
  EXPECT_EQ(seen->getPreviousLocation(), Vec2(70, 530));
  EXPECT_EQ(seen->getStartLocation(), Vec2(50, 540));
  EXPECT_EQ(seen->getStartLocationInView(), Vec2(50, 100));
  EXPECT_EQ(seen->getDelta(), Vec2(10, -20));
}

TEST_F(EventDispatcherTest, TouchesOutsideTheWindowOrUnknownAreLoggedAndDropped) {
  listen(addNode(scene), "node");
  // One point is off to the left and the other is beyond the far edge in y, so each is logged and
  // neither becomes active. The id 7 used next was never put down, so its move and its end are
  // logged as well.
  dispatcher().handleTouchesBegin({{0, -5, 10}, {1, 10, 9999}});
  dispatcher().handleTouchesMove({{7, 10, 10}});
  dispatcher().handleTouchesEnd({{7, 10, 10}});
  EXPECT_TRUE(journal.entries.empty());
  EXPECT_EQ(engine::LogCapture::count("outside the window", "EventDispatcher"), 2u);
  EXPECT_EQ(engine::LogCapture::count("not down", "EventDispatcher"), 2u);
  EXPECT_EQ(dispatcher().getActiveTouchCount(), 0u);
}

// A stage of the test's own: nodes in no scene, numbered in the order the test gives.
struct ListedStage : engine::EventStage {
  RefPtr<engine::GLView> listedView = engine::GLView::create("listed");
  std::vector<const Node*> drawn;
  engine::GLView& view() const override { return *listedView; }
  DrawingOrder drawingOrder() const override {
    DrawingOrder order;
    // A node's number is its place in the list, so the last one listed counts as drawn last and
    // hears a touch first.
    for (const Node* node : drawn) order.emplace(node, order.size());
    return order;
  }
  // Counts every node as running, since these nodes belong to no scene and would otherwise be
  // passed over.
  bool isRunning(const Node&) const override { return true; }
  bool isPaused(const Node&) const override { return false; }
  // The returned reference keeps the node alive for as long as the caller holds it.
  RefPtr<engine::Ref> keepAlive(Node* node) const override { return node; }
};

TEST_F(EventDispatcherTest, TheStageItIsHandedSaysWhoHearsFirstAndWithoutOneTouchesAreDropped) {
  engine::EventDispatcher own;
  RefPtr<Node> a = Node::create(), b = Node::create();  // in no scene: only the stage knows them
  Recorder hearsA{journal, "a", false, false, nullptr}, hearsB{journal, "b", false, false, nullptr};
  own.addEventListenerWithSceneGraphPriority(hearsA.make(), a);
  own.addEventListenerWithSceneGraphPriority(hearsB.make(), b);
  // Without a stage there is no drawing order to go by, so the touch is logged and dropped, and
  // does not count as active.
  own.handleTouchesBegin({{0, 10, 10}});
  EXPECT_TRUE(journal.entries.empty());
  EXPECT_EQ(engine::LogCapture::count("no stage", "EventDispatcher"), 1u);
  EXPECT_EQ(own.getActiveTouchCount(), 0u);

  ListedStage stage;
  own.setStage(&stage);
  stage.drawn = {a, b};
  own.handleTouchesBegin({{0, 10, 10}});
  own.handleTouchesEnd({{0, 10, 10}});
  stage.drawn = {b, a};
  own.handleTouchesBegin({{0, 10, 10}});
  own.handleTouchesEnd({{0, 10, 10}});
  // Node `a` is no longer in the drawing order, so its listener is skipped although it is still
  // registered.
  stage.drawn = {b};
  own.handleTouchesBegin({{0, 10, 10}});
  EXPECT_EQ(journal.entries, (Entries{"b began", "a began", "a began", "b began", "b began"}));
  // The listeners point into the two local recorders, which are destroyed before `own`, so they
  // are dropped while the recorders still exist.
  own.removeAllEventListeners();
}

TEST_F(EventDispatcherTest, AClaimedTouchDraggedOffTheWindowIsClampedToItsEdge) {
  Vec2 last;
  auto* listener = EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [](Touch*, engine::Event*) { return true; };
  listener->onTouchEnded = [&](Touch* touch, engine::Event*) { last = touch->getLocation(); };
  dispatcher().addEventListenerWithSceneGraphPriority(listener, addNode(scene));
  dispatcher().handleTouchesBegin({{0, 10, 10}});
  // Unlike a begin outside the window, the end of a claimed touch is still delivered. x is cut
  // from 2000 to 852 and y from -300 to 0, which is 640 when measured from the bottom.
  dispatcher().handleTouchesEnd({{0, 2000, -300}});
  EXPECT_EQ(last, Vec2(852, 640));
}

TEST_F(EventDispatcherTest, AccelerationReachesRunningUnpausedListeners) {
  std::vector<double> seen;
  Node* node = addNode(scene);
  dispatcher().addEventListenerWithSceneGraphPriority(
      engine::EventListenerAcceleration::create([&](const engine::Acceleration& a, engine::Event* event) {
        EXPECT_EQ(event->getType(), engine::Event::Type::Acceleration);
        seen.push_back(a.x);
      }),
      node);
  dispatcher().dispatchAcceleration({0.5, 0, -1, 1});
  node->pause();
  // Readings that arrive during the pause are dropped and not saved up: after the resume just 0.9
  // follows 0.5.
  dispatcher().dispatchAcceleration({0.7, 0, -1, 2});
  node->resume();
  dispatcher().dispatchAcceleration({0.9, 0, -1, 3});
  EXPECT_EQ(seen, (std::vector<double>{0.5, 0.9}));
}

// A layer whose handlers write into a journal.
class TouchLayer : public engine::Layer {
 public:
  // The layer is handed to the autorelease pool, so a caller must add it to a parent or hold a
  // reference to keep it.
  static TouchLayer* create(testsupport::Journal& journal) {
    auto* layer = new TouchLayer(journal);
    layer->init();
    layer->autorelease();
    return layer;
  }
  bool onTouchBegan(Touch*, engine::Event*) override {
    // Claims the touch, without which the moved, ended and cancelled handlers would not be called.
    journal_.add("began");
    return true;
  }
  void onTouchMoved(Touch*, engine::Event*) override { journal_.add("moved"); }
  void onTouchEnded(Touch*, engine::Event*) override { journal_.add("ended"); }
  void onTouchCancelled(Touch*, engine::Event*) override { journal_.add("cancelled"); }
  void onAcceleration(const engine::Acceleration&, engine::Event*) override { journal_.add("tilt"); }

 private:
  explicit TouchLayer(testsupport::Journal& journal) : journal_(journal) {}
  // Held by reference, so the journal must outlive the layer.
  testsupport::Journal& journal_;
};

TEST_F(EventDispatcherTest, LayerHandlersRunWhileSwitchedOn) {
  TouchLayer* layer = TouchLayer::create(journal);
  scene->addChild(layer);
  // A new layer hears neither touches nor acceleration, even on stage, until each is switched on.
  tap();
  dispatcher().dispatchAcceleration({});
  EXPECT_TRUE(journal.entries.empty());

  layer->setTouchEnabled(true);
  layer->setAccelerometerEnabled(true);
  // The layer's switch also turns on the device's accelerometer, and turning it off below stops
  // the device again.
  EXPECT_TRUE(engine::Device::isAccelerometerEnabled());
  dispatcher().handleTouchesBegin({{0, 10, 10}});
  dispatcher().handleTouchesMove({{0, 11, 10}});
  dispatcher().handleTouchesCancel({{0, 11, 10}});
  dispatcher().dispatchAcceleration({});
  EXPECT_EQ(journal.entries, (Entries{"began", "moved", "cancelled", "tilt"}));

  journal.clear();
  layer->setTouchEnabled(false);
  layer->setAccelerometerEnabled(false);
  tap();
  dispatcher().dispatchAcceleration({});
  EXPECT_TRUE(journal.entries.empty());
  EXPECT_FALSE(engine::Device::isAccelerometerEnabled());
}

TEST_F(EventDispatcherTest, ALayerSwallowsWhatItClaimsUnlessToldOtherwise) {
  listen(addNode(scene, 0), "below");
  TouchLayer* layer = TouchLayer::create(journal);
  scene->addChild(layer, 1);
  layer->setTouchEnabled(true);
  // The layer lies above at z 1 and swallows by default, so "below" gets nothing from this tap.
  tap();
  EXPECT_EQ(journal.entries, (Entries{"began", "ended"}));
  journal.clear();
  // Changed while the listener is already in place, and it holds from the next touch on: both
  // nodes now hear the begin and the end, the layer first.
  layer->setSwallowsTouches(false);
  tap();
  EXPECT_EQ(journal.entries, (Entries{"began", "below began", "ended", "below ended"}));
}

TEST_F(EventDispatcherTest, KeypadIsOnlyAFlag) {
  engine::Layer* layer = engine::Layer::create();
  EXPECT_FALSE(layer->isKeypadEnabled());
  // Checks just that the setting is stored and starts out as off; no key event is sent.
  layer->setKeypadEnabled(true);
  EXPECT_TRUE(layer->isKeypadEnabled());
}

}  // namespace
