/*
 * Puts the same counted items into a content layer with a left and a right arrow, and checks the
 * layout, the push an arrow gives the strip, and what pausing blocks. runContent builds the layer
 * and hands its carousel to the inherited strip, so that the helpers of CarouselTest work on it;
 * it has to run before an arrow is tapped. The arrows are found by their button number and tapped
 * at their centre.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Color.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "engine/testing/GameDriver.h"
#include "shell/ButtonSheet.h"
#include "shell/CMenuButton.h"
#include "shell/MenuContentLayer.h"
#include "shell/carousel/CarouselTest.h"

namespace {

// The carousel layer of four plain items with its two arrows from a button sheet of our own.
class MenuContentLayerTest : public CarouselTest {
 protected:
  void SetUp() override {
    CarouselTest::SetUp();
    shelltest::writeButtonSheet(buttons_);
    files()->setSearchPaths({buttons_.path()});
  }
  // The director is reset first, so that the scene is gone before the frame and texture caches are
  // emptied. Emptying them keeps pictures of this sheet out of the next test.
  void TearDown() override {
    engine::Director::resetForTesting();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
    CarouselTest::TearDown();
  }

  MenuContentLayer* runContent() {
    std::vector<CustomMenuItem*> items;
    taps.assign(4, 0);
    for (int order = 1; order <= 4; ++order) items.push_back(makeItem(300, order));
    content = MenuContentLayer::layer(items);
    strip = content->getCarousel();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(content.get());
    director().runWithScene(scene);
    return content.get();
  }

  // Taps the arrow with the button number `number`.
  void tapArrow(int number) {
    engine::Node* arrow =
        engine::GameDriver::findNode(content.get(), [tag = number](const engine::Node& node) {
          auto* button = dynamic_cast<const CMenuButton*>(&node);
          return button && button->getMenuButtonTag() == tag;
        });
    // A failed ASSERT leaves this helper but not the calling test, which goes on without the tap.
    ASSERT_NE(arrow, nullptr) << "arrow " << number;
    engine::Vec2 centre = engine::GameDriver::worldCentre(arrow);
    finger.tap(centre.x, centre.y);
  }

  testsupport::TemporaryFolder buttons_;
  engine::RefPtr<MenuContentLayer> content;
};

TEST_F(MenuContentLayerTest, HoldsTheStripAndTheArrowMenu) {
  runContent();
  // The arrows stand w / 1.5 from the sides and h / 1.5 above the bottom (frames 60 x 45).
  for (auto [number, x] :
       {std::pair{MenuContentLayer::kLeftArrowTag, 40.f}, {MenuContentLayer::kRightArrowTag, 812.f}}) {
    // The number is copied into a capture of its own because C++17 lambdas cannot capture a
    // structured binding by name.
    engine::Node* arrow =
        engine::GameDriver::findNode(content.get(), [tag = number](const engine::Node& node) {
          auto* button = dynamic_cast<const CMenuButton*>(&node);
          return button && button->getMenuButtonTag() == tag;
        });
    ASSERT_NE(arrow, nullptr);
    // A frame of 60 x 45 gives 60 / 1.5 = 40 from the side, so 40 and 852 - 40 = 812, and 45 / 1.5
    // = 30 above the bottom.
    EXPECT_EQ(arrow->getPosition(), engine::Vec2(x, 30));
  }
  EXPECT_EQ(content->getChildByTag(MenuContentLayer::kCarouselTag), strip.get());
  EXPECT_EQ(strip->getLocalZOrder(), 0);
  engine::Node* arrows = content->getChildByTag(MenuContentLayer::kArrowMenuTag);
  ASSERT_NE(arrows, nullptr);
  EXPECT_EQ(arrows->getLocalZOrder(), 2);
  EXPECT_EQ(arrows->getChildrenCount(), 2u);
  EXPECT_EQ(content->getColor(), engine::Color3B(71, 75, 73));
  EXPECT_EQ(content->getOpacity(), 15);
}

TEST_F(MenuContentLayerTest, EachArrowPressSetsThreePercentOfTheVisibleWidth) {
  runContent();
  tapArrow(MenuContentLayer::kLeftArrowTag);
  EXPECT_NEAR(strip->getSpeed(), -25.56, 1e-3);
  float start = item(1)->getPositionX();
  runFrames(1);
  EXPECT_NEAR(item(1)->getPositionX() - start, -25.56, 1e-3);

  tapArrow(MenuContentLayer::kRightArrowTag);  // replaces the inertia still running
  // Three percent of 852 is 25.56. Added to the -24.867 left after one frame, the press would give
  // about 0.69 instead.
  EXPECT_NEAR(strip->getSpeed(), 25.56, 1e-3);
  EXPECT_EQ(taps[0] + taps[1] + taps[2] + taps[3], 0);
}

TEST_F(MenuContentLayerTest, PauseBlocksTouchesAndSamplesButTheStripKeepsDrifting) {
  runContent();
  engine::GameDriver driver;
  driver.tilt(0.25, 0, 0);  // 240 points per second
  content->pauseOn();
  finger.tap(426, 320);
  tapArrow(MenuContentLayer::kRightArrowTag);
  driver.tilt(1, 0, 0);  // ignored
  float start = item(0)->getPositionX();
  runFrames(2);
  EXPECT_EQ(taps[0], 0);
  EXPECT_FLOAT_EQ(strip->getSpeed(), 0);
  // The sample taken before the pause still moves the strip 240 / 60 = 4 points a frame, 8 in two.
  // The sample sent during the pause would have given 32.
  EXPECT_NEAR(item(0)->getPositionX() - start, 8, 1e-3);

  content->pauseOff();
  // Takes back the drift, so that the first item is where it was before the frames ran.
  strip->setPositionForMenuItems(start - item(0)->getPositionX());
  finger.tap(426, 320);
  EXPECT_EQ(taps[0], 1);
}

}  // namespace
