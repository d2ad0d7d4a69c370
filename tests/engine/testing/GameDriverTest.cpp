/*
 * Drives a small running scene through GameDriver, the way a player and a clock would, and checks
 * what the game receives. Time is turned into whole frames at 60 per second, and touches, given in
 * design points, come back as lines in the fixture's journal, where both place and order can be
 * compared. The node finders are checked apart from the taps that use them: by tag, by name and by
 * a path of tags that takes only shown nodes. A tap on a node then ends in the middle of that
 * node's box in the world.
 */
#include "engine/testing/GameDriver.h"

#include <gtest/gtest.h>

#include "TestingFixture.h"
#include "engine/core/Device.h"
#include "engine/core/EventListenerAcceleration.h"
#include "engine/core/GLView.h"
#include "engine/platform/Image.h"
#include "engine/scene/TextureCache.h"

using engine::GameDriver;
using engine::Node;
using engine::Vec2;

namespace {

using Entries = std::vector<std::string>;
class GameDriverTest : public TestingFixture {
 protected:
  // Built before SetUp runs and destroyed after TearDown, as GoogleTest does with members of a
  // fixture, so it must cope with not having a scene yet.
  GameDriver driver;
};

// One second gives 60 frames and 0.1 s gives 6 more, 66 in all, so the elapsed time is 66 / 60 =
// 1.1 s. A negative or NaN duration runs no frame and leaves the clock alone.
TEST_F(GameDriverTest, RunForTurnsSecondsIntoWholeFrames) {
  driver.runFor(1);
  EXPECT_EQ(director().getTotalFrames(), 60u);
  driver.runFor(0.1f);
  EXPECT_EQ(director().getTotalFrames(), 66u);
  driver.runFor(-1);
  driver.runFor(std::nanf(""));
  EXPECT_EQ(director().getTotalFrames(), 66u);
  EXPECT_NEAR(driver.elapsed(), 1.1, 1e-4);
}

TEST_F(GameDriverTest, AnAsynchronousTextureLoadIsAnsweredInTheNextFrame) {
  const std::string picture = outDir + "/picture.png";
  ASSERT_TRUE(engine::Image::writePng(picture, std::vector<std::uint8_t>(64 * 64 * 4, 90), 64, 64));
  auto* textures = engine::TextureCache::getInstance();
  // An entry left in the shared cache would be answered without decoding, and the test would not
  // show the load being awaited.
  textures->removeAllTextures();
  int answers = 0;
  engine::Texture2D* loaded = nullptr;
  for (int i = 0; i < 3; ++i) {
    textures->addImageAsync(picture, [&](engine::Texture2D* texture) {
      ++answers;
      loaded = texture;
    });
  }
  // There is no wait here: a single frame must bring all three answers, however long the decoding
  // takes on its thread. The callbacks write to local variables, so they must have run before the
  // test ends.
  driver.runFrames(1);
  EXPECT_EQ(answers, 3);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->getPixelsWide(), 64);
  textures->removeAllTextures();
}

TEST_F(GameDriverTest, TapsLandWhereTheGameSeesThemEvenInAScaledWindow) {
  engine::GLView* view = engine::GLView::create("wide");
  view->setFrameSize(1920, 1080);
  // The scale is 1080 / 640 = 1.6875, so the design point 100,50 is not the window pixel 100,50.
  // The driver must convert on the way in for the game to see 100,50 again.
  view->setDesignResolutionSize(852, 640, engine::ResolutionPolicy::FixedHeight);
  director().setOpenGLView(view);
  driver.tap({100, 50});
  EXPECT_EQ(journal.entries, (Entries{"began 100,50 id 0", "ended 100,50 id 0"}));
}

TEST_F(GameDriverTest, DragMovesOncePerFrameAndLiftsAtTheEnd) {
  // 4/60 s is four frames, so each frame moves the finger by a quarter of the way, 10,5. Pressing
  // and lifting take no frame of their own, hence six events but a total of 4 frames.
  driver.drag({0, 0}, {40, 20}, 4.0f / 60);
  EXPECT_EQ(journal.entries, (Entries{"began 0,0 id 0", "moved 10,5 id 0", "moved 20,10 id 0",
                                      "moved 30,15 id 0", "moved 40,20 id 0", "ended 40,20 id 0"}));
  EXPECT_EQ(director().getTotalFrames(), 4u);
}

TEST_F(GameDriverTest, FindsNodesDepthFirstInDrawingOrder) {
  Node* a = Node::create();
  Node* aChild = Node::create();
  Node* b = Node::create();
  a->addChild(aChild, 0, 7);
  scene->addChild(a, 1, 3);
  scene->addChild(b, 0, 7);  // drawn before `a`, so found first
  b->setName("b");
  EXPECT_EQ(GameDriver::findNodeByTag(scene, 7), b);
  EXPECT_EQ(GameDriver::findNodeByTag(scene, 3), a);
  EXPECT_EQ(GameDriver::findNodeByTag(scene, 99), nullptr);
  EXPECT_EQ(GameDriver::findNodeByTag(nullptr, 7), nullptr);
  EXPECT_EQ(GameDriver::findNodeByName(scene, "b"), b);
  b->removeFromParent();
  // The nested node has had tag 7 all along; it is found now because b, which came earlier in
  // drawing order, is gone.
  EXPECT_EQ(GameDriver::findNodeByTag(scene, 7), aChild);
}

TEST_F(GameDriverTest, TapNodeTapsTheMiddleOfItsWorldBox) {
  Node* parent = Node::create();
  parent->setPosition({100, 100});
  Node* button = Node::create();
  button->setContentSize({40, 20});
  button->setAnchorPoint({0.5f, 0.5f});
  button->setPosition({50, 50});
  parent->addChild(button, 0, 12);
  scene->addChild(parent);
  // The button is anchored at its centre, which lies at 100 + 50 = 150 on both axes. Its box spans
  // 130 to 170 and 140 to 160, with the middle at 150,150.
  EXPECT_TRUE(driver.tapNode(12));
  EXPECT_EQ(journal.entries, (Entries{"began 150,150 id 0", "ended 150,150 id 0"}));
  EXPECT_FALSE(driver.tapNode(13));
  EXPECT_TRUE(engine::LogCapture::contains("no node with tag 13"));
}

// A box of 20 x 20 at `x`, 0 under `parent`, with a tag.
Node* box(Node* parent, int tag, float x, int z = 0) {
  Node* node = Node::create();
  node->setContentSize({20, 20});
  node->setPosition({x, 0});
  parent->addChild(node, z, tag);
  return node;
}

TEST_F(GameDriverTest, ATagPathFindsTheFirstNodeShownUnderItsParents) {
  // gate 800 > pad 5 > keys 801 (hidden), 802; a second 801 under a panel 900; a hidden gate.
  Node* hiddenGate = box(scene, 800, 0, -1);
  box(hiddenGate, 801, 0);
  hiddenGate->setVisible(false);
  Node* gate = box(scene, 800, 100);
  Node* pad = box(gate, 5, 0);
  Node* hiddenKey = box(pad, 801, 0);
  hiddenKey->setVisible(false);
  Node* key = box(pad, 802, 30);
  Node* panel = box(scene, 900, 300);
  Node* panelKey = box(panel, 801, 0);

  EXPECT_EQ(GameDriver::findVisibleNodeByTagPath(scene, {800, 802}), key);  // at any depth
  EXPECT_EQ(GameDriver::findVisibleNodeByTagPath(scene, {800, 5, 802}), key);
  EXPECT_EQ(GameDriver::findVisibleNodeByTagPath(scene, {801}), panelKey);  // the others are hidden
  EXPECT_EQ(GameDriver::findVisibleNodeByTagPath(scene, {800, 801}), nullptr);
  EXPECT_EQ(GameDriver::findVisibleNodeByTagPath(scene, {900, 801}), panelKey);
  EXPECT_EQ(GameDriver::findVisibleNodeByTagPath(scene, {802, 800}), nullptr);  // the order counts
  EXPECT_EQ(GameDriver::findVisibleNodeByTagPath(scene, {}), nullptr);
  EXPECT_EQ(GameDriver::findVisibleNodeByTagPath(nullptr, {800}), nullptr);

  EXPECT_TRUE(driver.tapNodePath({800, 802}));
  // The offsets add up to 100 + 0 + 30 = 130, and half of the 20 x 20 box gives 140,10.
  EXPECT_EQ(journal.entries, (Entries{"began 140,10 id 0", "ended 140,10 id 0"}));
  EXPECT_FALSE(driver.tapNodePath({800, 801}));
  EXPECT_TRUE(engine::LogCapture::contains("no visible node with the tag path 800 801"));
}

TEST_F(GameDriverTest, ATagPathPrefersTheFirstMatchInDrawingOrder) {
  // Added first but with the higher z, so the order of adding and the drawing order disagree and
  // the test can tell which one counts.
  Node* later = box(scene, 7, 200, 2);
  Node* earlier = box(scene, 7, 100, 1);
  Node* inner = box(earlier, 7, 0);
  EXPECT_EQ(GameDriver::findVisibleNodeByTagPath(scene, {7}), earlier);
  // One node cannot stand for two steps of the path: the first 7 is the outer node, the second
  // must be found below it.
  EXPECT_EQ(GameDriver::findVisibleNodeByTagPath(scene, {7, 7}), inner);
  later->setVisible(false);
  earlier->setVisible(false);
  // The inner node's own flag is still on, but a hidden parent hides it too.
  EXPECT_EQ(GameDriver::findVisibleNodeByTagPath(scene, {7}), nullptr);
}

TEST_F(GameDriverTest, TiltReachesListenersOnlyWhileTheAccelerometerIsOn) {
  std::vector<double> stamps;
  director().getEventDispatcher()->addEventListenerWithFixedPriority(
      engine::EventListenerAcceleration::create(
          [&](const engine::Acceleration& a, engine::Event*) { stamps.push_back(a.timestamp); }),
      1);
  // Sent while the accelerometer is off, so it is logged and not delivered; the one stamp expected
  // below belongs to the second tilt.
  driver.tilt(0.1, 0.2, -1);
  engine::Device::setAccelerometerEnabled(true);
  driver.runFor(0.5f);
  driver.tilt(0.1, 0.2, -1);
  ASSERT_EQ(stamps.size(), 1u);
  // The stamp is the driver's virtual time: 0.5 s, or 30 frames, since the start.
  EXPECT_NEAR(stamps[0], 0.5, 1e-4);
  EXPECT_TRUE(engine::LogCapture::contains("accelerometer is off"));
}

}  // namespace
