/*
 * Checks how Scale9Sprite cuts a picture into slices and lays them out at a preferred size. Slices
 * run row by row from the bottom left, so with all nine present 0 is the bottom-left corner, 4 the
 * centre and 8 the top right. Positions count upwards from the bottom, while texel rows count
 * downwards from the top of the texture. In a quad, corner 0 is the bottom left and corner 2 the
 * top right.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Texture2D.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

using Scale9SpriteTest = testsupport::EngineTest;

Texture2D* blankTexture(int width, int height) {
  return Texture2D::createWithPixels(std::vector<std::uint32_t>(width * height, 0xffffffffu), width, height,
                                     "blank");
}

TEST_F(Scale9SpriteTest, CornersKeepTheirSizeAndTheCentreStretches) {
  // A 30 x 30 picture at (10, 20) in its texture, cut 10 pixels from each side.
  SpriteFrame* frame = SpriteFrame::create(blankTexture(64, 64), Rect(10, 20, 30, 30));
  // The second rectangle is the stretching centre, measured within the picture and not within the
  // texture.
  Scale9Sprite* panel = Scale9Sprite::createWithSpriteFrame(frame, Rect(10, 10, 10, 10));
  EXPECT_EQ(panel->getContentSize(), Size(30, 30));
  panel->setPreferredSize(Size(200, 100));
  const std::vector<Sprite::Quad> slices = panel->getSlices();
  ASSERT_EQ(slices.size(), 9u);
  // Bottom-left corner: 10 x 10 on screen, from the picture's bottom-left 10 x 10 texels.
  EXPECT_EQ(slices[0].positions[0], Vec2(0, 0));
  EXPECT_EQ(slices[0].positions[2], Vec2(10, 10));
  // The picture covers texel rows 20 to 50, so its bottom edge is row 50, and the corner slice
  // reaches up to row 40.
  EXPECT_EQ(slices[0].texels[0], Vec2(10, 50));
  EXPECT_EQ(slices[0].texels[2], Vec2(20, 40));
  // Centre: stretched to 180 x 80 from the middle 10 x 10 texels.
  EXPECT_EQ(slices[4].positions[0], Vec2(10, 10));
  // The far borders keep their 10 units: 200 - 10 = 190 and 100 - 10 = 90.
  EXPECT_EQ(slices[4].positions[2], Vec2(190, 90));
  EXPECT_EQ(slices[4].texels[0], Vec2(20, 40));
  EXPECT_EQ(slices[4].texels[2], Vec2(30, 30));
  // Top-right corner.
  EXPECT_EQ(slices[8].positions[2], Vec2(200, 100));
  EXPECT_EQ(slices[8].texels[2], Vec2(40, 20));
}

TEST_F(Scale9SpriteTest, ASizeSmallerThanTheInsetsShrinksTheBorders) {
  SpriteFrame* frame = SpriteFrame::create(blankTexture(30, 30), Rect(0, 0, 30, 30));
  Scale9Sprite* panel = Scale9Sprite::createWithSpriteFrame(frame, Rect(10, 10, 10, 10));
  panel->setPreferredSize(Size(10, 40));
  const std::vector<Sprite::Quad> slices = panel->getSlices();
  // The left and right borders want 20 units but the width is 10, so each shrinks to 5 and nothing
  // remains for the centre. Two columns by three rows leave six slices, and slice 1 is the bottom
  // right.
  ASSERT_EQ(slices.size(), 6u);  // no centre column
  EXPECT_EQ(slices[0].positions[2], Vec2(5, 10));
  EXPECT_EQ(slices[1].positions[0], Vec2(5, 0));
}

TEST_F(Scale9SpriteTest, WithoutInsetsThePictureIsCutInThirds) {
  SpriteFrame* frame = SpriteFrame::create(blankTexture(60, 90), Rect(0, 0, 60, 90));
  Scale9Sprite* panel = Scale9Sprite::createWithSpriteFrame(frame);
  // A third of 60 is 20 and a third of 90 is 30, so the centre begins at (20, 30).
  EXPECT_FLOAT_EQ(panel->getInsetLeft(), 20);
  EXPECT_FLOAT_EQ(panel->getInsetTop(), 30);
  EXPECT_EQ(panel->getCapInsets(), Rect(20, 30, 20, 30));
}

TEST_F(Scale9SpriteTest, ARotatedFrameMapsToTurnedTexels) {
  // A 20 x 10 picture stored turned: 10 x 20 texels at (0, 0).
  SpriteFrame* frame =
      SpriteFrame::create(blankTexture(10, 20), Rect(0, 0, 20, 10), true, Vec2(), Size(20, 10));
  // The insets refer to the upright 20 x 10 picture: 5 at the left and right, 2 at the top and
  // bottom.
  Scale9Sprite* panel = Scale9Sprite::createWithSpriteFrame(frame, Rect(5, 2, 10, 6));
  const std::vector<Sprite::Quad> slices = panel->getSlices();
  ASSERT_EQ(slices.size(), 9u);
  // The picture's bottom-left corner is the region's top-left, its top-right the region's bottom-right.
  EXPECT_EQ(slices[0].texels[0], Vec2(0, 0));
  EXPECT_EQ(slices[8].texels[2], Vec2(10, 20));
}

TEST_F(Scale9SpriteTest, AnEmptyOneHasOnlyASize) {
  Scale9Sprite* nothing = Scale9Sprite::create();
  ASSERT_TRUE(nothing);
  EXPECT_EQ(nothing->getContentSize(), Size(0, 0));
  nothing->setPreferredSize(Size(120, 40));
  EXPECT_EQ(nothing->getContentSize(), Size(120, 40));
  EXPECT_TRUE(nothing->getSlices().empty());
  // A picture that can't be found gives null, unlike create() without arguments, which gives a
  // usable sprite with no slices.
  EXPECT_EQ(Scale9Sprite::create("no/such/picture.png"), nullptr);
}

}  // namespace
