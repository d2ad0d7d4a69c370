/*
 * Checks that a RenderTexture collects drawing between beginWithClear and end, and that its
 * texture shows the result only after end. Nodes reach the pixels through a drawer function, given
 * to create or taken from Services at that moment. The tests use a drawer that paints one blue
 * row, which makes the row order visible.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/FrameBuffer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Services.h"
#include "engine/scene/Sprite.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// A stand-in drawer: fills the pixel row at the node's y (rows count from the bottom).
void fillRowAtNode(Node& node, FrameBuffer& target) {
  // The row is not checked against the target's height, so a node drawn with this must have a y
  // from 0 to height - 1.
  const int row = static_cast<int>(node.getPositionY());
  for (int x = 0; x < target.width(); ++x) target.row(row)[x] = FrameBuffer::pack(0, 0, 255, 255);
}

// Services holds one drawer for the whole program, and a test here replaces it. The fixture notes
// it after the base set-up and restores it before the base tear-down, so later tests find the
// usual one.
class RenderTextureTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    programDrawer_ = Services::nodeDrawer();
  }
  void TearDown() override {
    Services::setNodeDrawer(programDrawer_);
    EngineTest::TearDown();
  }

 private:
  Services::NodeDrawer programDrawer_;
};

TEST_F(RenderTextureTest, BeginWithClearFillsThePictureAndEndPublishesIt) {
  RenderTexture* rt = RenderTexture::create(8, 4);
  ASSERT_TRUE(rt);
  EXPECT_EQ(rt->getContentSize(), Size(8, 4));
  EXPECT_EQ(rt->getTexture()->getPixelsWide(), 8);
  rt->beginWithClear(1, 0, 0, 1);
  EXPECT_TRUE(rt->isDrawing());
  EXPECT_EQ(rt->getTexture()->getStraightPixel(0, 0), Color4B(0, 0, 0, 0));  // not yet published
  rt->end();
  EXPECT_FALSE(rt->isDrawing());
  EXPECT_EQ(rt->getTexture()->getStraightPixel(7, 3), Color4B(255, 0, 0, 255));
  // A second round starts from the new clear colour: with alpha 0 the red of the first round must
  // be gone.
  rt->beginWithClear(0, 0, 0, 0);
  rt->end();
  EXPECT_EQ(rt->getTexture()->getStraightPixel(7, 3).a, 0);
}

TEST_F(RenderTextureTest, NodesAreDrawnByTheDrawerItWasHandedIntoBottomUpRows) {
  RenderTexture* rt = RenderTexture::create(4, 4, fillRowAtNode);
  Node* stroke = Node::create();
  stroke->setPosition(Vec2(0, 0));  // the bottom row of the drawing
  rt->beginWithClear(0, 0, 0, 0);
  rt->drawNode(stroke);
  rt->end();
  // Stored bottom-up: texture row 0 is the drawing's bottom row, so the sprite is flipped to show it.
  EXPECT_EQ(rt->getTexture()->getStraightPixel(2, 0), Color4B(0, 0, 255, 255));
  EXPECT_EQ(rt->getTexture()->getStraightPixel(2, 3).a, 0);
  Sprite* sprite = rt->getSprite();
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->getParent(), rt);
  EXPECT_TRUE(sprite->isFlippedY());
  EXPECT_EQ(sprite->getTexture(), rt->getTexture());
  // Half of 4x4: the sprite is centred on the drawing.
  EXPECT_EQ(sprite->getPosition(), Vec2(2, 2));
}

TEST_F(RenderTextureTest, ItIsHandedTheProgramsDrawerWhenItIsMade) {
  Services::setNodeDrawer(fillRowAtNode);
  RenderTexture* handed = RenderTexture::create(4, 4);
  // Cleared before anything is drawn, so the first texture can paint only if it kept the drawer it
  // got at creation.
  Services::setNodeDrawer(nullptr);
  RenderTexture* without = RenderTexture::create(4, 4);
  EXPECT_TRUE(handed->hasNodeDrawer());
  EXPECT_FALSE(without->hasNodeDrawer());
  Node* stroke = Node::create();
  stroke->setPosition(Vec2(0, 1));
  for (RenderTexture* rt : {handed, without}) {
    rt->beginWithClear(0, 0, 0, 0);
    rt->drawNode(stroke);
    rt->end();
  }
  EXPECT_EQ(handed->getTexture()->getStraightPixel(3, 1), Color4B(0, 0, 255, 255));
  EXPECT_EQ(without->getTexture()->getStraightPixel(3, 1).a, 0);
}

TEST_F(RenderTextureTest, WithoutADrawerDrawingLeavesThePixelsAlone) {
  // An explicit nullptr means no drawer; leaving the argument out would take the program's.
  RenderTexture* rt = RenderTexture::create(2, 2, nullptr);
  rt->beginWithClear(0, 1, 0, 1);
  rt->drawNode(Node::create());
  rt->drawNode(nullptr);
  rt->end();
  EXPECT_EQ(rt->getTexture()->getStraightPixel(1, 1), Color4B(0, 255, 0, 255));
}

TEST_F(RenderTextureTest, ImpossibleSizesGiveNull) {
  // Covers a zero side, a negative side, and a product of 10,000,000,000 pixels, which does not
  // fit a 32-bit int.
  for (auto [w, h] : {std::pair{0, 10}, std::pair{10, -1}, std::pair{100000, 100000}}) {
    EXPECT_EQ(RenderTexture::create(w, h), nullptr);
  }
  EXPECT_TRUE(LogCapture::contains("cannot make"));
}

}  // namespace
