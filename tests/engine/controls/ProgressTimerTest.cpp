/*
 * Checks which part of a picture a bar-type ProgressTimer shows for a percentage, and which texels
 * that part takes. The midpoint is the place the bar grows from, as a fraction of the picture, and
 * the change rate says along which axes it grows. The pictures are 100 x 200, so mixing up width
 * and height would show.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

using ProgressTimerTest = testsupport::EngineTest;

Sprite* barSprite() {
  Texture2D* texture =
      Texture2D::createWithPixels(std::vector<std::uint32_t>(100 * 200, 0xffffffffu), 100, 200, "bar");
  return Sprite::createWithTexture(texture);
}

TEST_F(ProgressTimerTest, ThePercentageUncoversThePictureFromTheMidpointAlongTheRate) {
  struct Case {
    const char* name;
    Vec2 midpoint;
    Vec2 rate;
    float percentage;
    Rect visible;  // content space of a 100 x 200 picture
  } cases[] = {
      {"fills from the bottom", Vec2(0, 0), Vec2(0, 1), 25, Rect(0, 0, 100, 50)},
      {"fills from the left", Vec2(0, 0), Vec2(1, 0), 40, Rect(0, 0, 40, 200)},
      {"fills from the right", Vec2(1, 0), Vec2(1, 0), 40, Rect(60, 0, 40, 200)},
      {"grows from the centre", Vec2(0.5f, 0.5f), Vec2(1, 1), 50, Rect(25, 50, 50, 100)},
      {"empty", Vec2(0, 0), Vec2(0, 1), 0, Rect(0, 0, 100, 0)},
      {"full", Vec2(0, 0), Vec2(0, 1), 100, Rect(0, 0, 100, 200)},
      {"kept at 100", Vec2(0, 0), Vec2(0, 1), 250, Rect(0, 0, 100, 200)},
  };
  // An axis with rate 0 is shown in full, so filling from the bottom at 25 gives 100 x 50. With
  // the midpoint at the right edge, 40 percent spans x from 60 to 100. From the centre, 50 percent
  // on both axes gives 50 x 100, starting at (25, 50). A percentage of 250 is held at 100.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgressTimer* bar = ProgressTimer::create(barSprite());
    bar->setType(ProgressTimer::Type::Bar);
    bar->setMidpoint(c.midpoint);
    bar->setBarChangeRate(c.rate);
    bar->setPercentage(c.percentage);
    // The content size stays that of the whole picture, whatever part is visible.
    EXPECT_EQ(bar->getContentSize(), Size(100, 200));
    const Rect visible = bar->getVisibleRect();
    EXPECT_NEAR(visible.getMinX(), c.visible.getMinX(), 1e-4f);
    EXPECT_NEAR(visible.getMinY(), c.visible.getMinY(), 1e-4f);
    EXPECT_NEAR(visible.size.width, c.visible.size.width, 1e-4f);
    EXPECT_NEAR(visible.size.height, c.visible.size.height, 1e-4f);
    EXPECT_EQ(bar->hasVisiblePart(), c.visible.size.height > 0);
  }
}

TEST_F(ProgressTimerTest, TheQuadShowsTheMatchingTexels) {
  ProgressTimer* bar = ProgressTimer::create(barSprite());
  bar->setMidpoint(Vec2(0, 0));
  bar->setBarChangeRate(Vec2(0, 1));
  bar->setPercentage(25);
  const Sprite::Quad quad = bar->getQuad();
  EXPECT_EQ(quad.positions[0], Vec2(0, 0));
  // Corner 0 is the bottom left and corner 2 the top right: 25 percent of a height of 200 is 50.
  EXPECT_EQ(quad.positions[2], Vec2(100, 50));
  // The bottom quarter of the picture: texture rows 150 to 200 (rows count from the top).
  EXPECT_EQ(quad.texels[0], Vec2(0, 200));
  EXPECT_EQ(quad.texels[2], Vec2(100, 150));
}

TEST_F(ProgressTimerTest, TheSceneDumpShowsThePercentage) {
  ProgressTimer* bar = ProgressTimer::create(barSprite());
  bar->setPercentage(62.5f);
  ValueMap fields;
  bar->describe(fields);
  // 62.5 is exact in a float, so it reaches the double without rounding.
  EXPECT_DOUBLE_EQ(fields.at("percentage").asDouble(), 62.5);
}

}  // namespace
