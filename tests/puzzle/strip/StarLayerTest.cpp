/*
 * Draws star strips into an off-screen frame and compares the boxes' colours, the strip's place
 * and its clean-up with expected values. Two parameterized suites run a table of star counts and
 * directions and a table of placements; a plain fixture covers removal from the scene. The star
 * count reaches the layer through the settings, so it has to be stored before LayerCreator runs.
 * Colours are read from rendered pixels, while position and flip are read from the strip sprite.
 */
#include "puzzle/StarLayer.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/FrameBuffer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Sprite.h"
#include "support/SamplePackTest.h"

using engine::Size;
using engine::Vec2;

namespace {

// The sample pack's boxes are 66 x 62 points: red when coloured, gray otherwise.
constexpr float kBoxWidth = 66;
constexpr float kBoxHeight = 62;

struct StripCase {
  int starsCount;
  StarAligmentEmun alignment;
  std::string colours;  // the boxes in the strip's direction, 'c' coloured, 'g' gray
};

std::string caseName(const StripCase& c) {
  return std::to_string(c.starsCount) + "Stars" +
         (c.alignment == StarAligmentHorizontal ? "Horizontal" : "Vertical");
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StripCase; otherwise a failing case is printed as raw bytes.
void PrintTo(const StripCase& c, std::ostream* out) {
  *out << caseName(c);
}

class StarLayerStrip : public SamplePackTest, public ::testing::WithParamInterface<StripCase> {
 protected:
  // Whether the box drawn on screen around `centre` (design points) is the coloured one: its
  // body is red where the gray box is gray.
  static bool colouredAt(const engine::FrameBuffer& frame, Vec2 centre) {
    // The sample column lies 15 points inside the box's left edge: a centre at x = 294 gives 294 -
    // 33 + 15 = 276, in a box that spans 261 to 327.
    const int x = static_cast<int>(centre.x - kBoxWidth / 2 + 15);
    for (int dy = -20; dy <= 20; ++dy) {
      // Turns the upward y of the scene into a frame row: 320 in a 640-row frame is row 319, so
      // rows 299 to 339 are scanned.
      const int y = frame.height() - 1 - static_cast<int>(centre.y) + dy;
      const engine::Color4B pixel = frame.straightPixel(x, y);
      if (pixel.r > pixel.b + 80) return true;
    }
    return false;
  }
};

TEST_P(StarLayerStrip, ColoursOneBoxPerStarInTheStripsDirection) {
  const StripCase& c = GetParam();
  settings()->setIntegerForKey("StarsCount", c.starsCount);
  engine::Scene* scene = runScene();
  StarLayer* layer = StarLayer::LayerCreator("unused", 426, 320, StarPositionCenter, c.alignment);
  ASSERT_NE(layer, nullptr);
  scene->addChild(layer);
  engine::Sprite* strip = layer->getStrip();
  ASSERT_NE(strip, nullptr);

  const bool horizontal = c.alignment == StarAligmentHorizontal;
  EXPECT_EQ(strip->getContentSize(),
            horizontal ? Size(5 * kBoxWidth, kBoxHeight) : Size(kBoxWidth, 5 * kBoxHeight));
  engine::FrameBuffer frame(852, 640);
  engine::SceneRenderer().renderScreen(scene, frame, director().getVisibleSize());
  std::string seen;
  for (int i = 0; i < 5; ++i) {
    // Box 0 is the leftmost one, at x = 426 - 165 + 33 = 294, or the lowest one, at y = 320 - 155
    // + 31 = 196, so "cccgg" on a vertical strip means the three lowest boxes.
    const Vec2 centre = horizontal ? Vec2(426 - 2.5f * kBoxWidth + (i + 0.5f) * kBoxWidth, 320)
                                   : Vec2(426, 320 - 2.5f * kBoxHeight + (i + 0.5f) * kBoxHeight);
    seen += colouredAt(frame, centre) ? 'c' : 'g';
  }
  EXPECT_EQ(seen, c.colours);
}

// Seven stars check the upper end: the strip still has five boxes, all coloured.
INSTANTIATE_TEST_SUITE_P(Table, StarLayerStrip,
                         ::testing::Values(StripCase{0, StarAligmentHorizontal, "ggggg"},
                                           StripCase{3, StarAligmentHorizontal, "cccgg"},
                                           StripCase{7, StarAligmentHorizontal, "ccccc"},
                                           StripCase{0, StarAligmentVertical, "ggggg"},
                                           StripCase{3, StarAligmentVertical, "cccgg"},
                                           StripCase{7, StarAligmentVertical, "ccccc"}),
                         [](const auto& info) { return caseName(info.param); });

struct PlacementCase {
  const char* name;
  StarPositionEnum placement;
  Vec2 position;  // of the horizontal strip's centre, placed by the point (400, 300)
};

void PrintTo(const PlacementCase& c, std::ostream* out) {
  *out << c.name;
}

class StarLayerPlacement : public SamplePackTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(StarLayerPlacement, PutsTheStripByThePoint) {
  StarLayer* layer = StarLayer::LayerCreator("", 400, 300, GetParam().placement, StarAligmentHorizontal);
  ASSERT_NE(layer, nullptr);
  ASSERT_NE(layer->getStrip(), nullptr);
  EXPECT_EQ(layer->getStrip()->getPosition(), GetParam().position);
  EXPECT_TRUE(layer->getStrip()->isFlippedY());
}

// The strip's edge touches the point, so its centre is off by half its size: 62 / 2 = 31 up or
// down, 5 * 66 / 2 = 165 sideways.
INSTANTIATE_TEST_SUITE_P(Table, StarLayerPlacement,
                         ::testing::Values(PlacementCase{"Below", StarPositionBelow, Vec2(400, 300 - 31)},
                                           PlacementCase{"Above", StarPositionAbove, Vec2(400, 300 + 31)},
                                           PlacementCase{"Right", StarPositionRight, Vec2(400 + 165, 300)},
                                           PlacementCase{"Left", StarPositionLeft, Vec2(400 - 165, 300)},
                                           PlacementCase{"Center", StarPositionCenter, Vec2(400, 300)}),
                         [](const auto& info) { return std::string(info.param.name); });

class StarLayerTest : public SamplePackTest {};

TEST_F(StarLayerTest, LeavingTheStageRemovesTheStrip) {
  engine::Scene* scene = runScene();
  StarLayer* layer = StarLayer::LayerCreator("", 400, 300, StarPositionCenter, StarAligmentVertical);
  scene->addChild(layer);
  ASSERT_NE(layer->getStrip(), nullptr);
  // removeFromParent drops the scene's reference; this extra one keeps the layer alive for the
  // child count below, and release() gives it back.
  layer->retain();
  layer->removeFromParent();
  EXPECT_EQ(layer->getChildrenCount(), 0u);
  layer->release();
}

}  // namespace
