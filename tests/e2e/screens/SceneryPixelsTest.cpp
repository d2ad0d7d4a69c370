// The sample pack's first look on the narrowest and the widest screen shapes the game keeps: the
// backgrounds fill the screen, the silhouette hides the scenery behind it and stands out from it,
// and every resting part can be told from the scenery it rests on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "SpritePicture.h"
#include "engine/core/GLView.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/FrameBuffer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/GameDriver.h"
#include "puzzle/HelloWorld.h"
#include "puzzle/PuzzleStartLayer.h"
#include "support/MainMenuLevels.h"
#include "support/SamplePackTest.h"

using namespace engine;

namespace {

constexpr int kHeight = 640;
// The design screen, and the widest frame a window keeps (21:9, 640 points high).
constexpr int kNarrowWidth = 852, kWideWidth = 1493;

// Two colours a child would take for the same one.
bool similar(Color4B a, Color4B b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) <= 40;
}

// How a sprite covers the screen: the frame pixels (x, row from the top) where its picture's alpha
// is at least `minAlpha`.
std::vector<std::pair<int, int>> opaquePixels(const Sprite& sprite, int width, int minAlpha = 255) {
  std::vector<std::pair<int, int>> out;
  Rect box = sprite.getNodeToWorldTransform().apply(Rect(Vec2(), sprite.getContentSize()));
  int left = std::max(0, static_cast<int>(box.getMinX())),
      right = std::min(width, static_cast<int>(box.getMaxX()) + 1);
  int bottom = std::max(0, static_cast<int>(box.getMinY())),
      top = std::min(kHeight, static_cast<int>(box.getMaxY()) + 1);
  for (int y = bottom; y < top; ++y) {
    for (int x = left; x < right; ++x) {
      if (pictureColourAt(sprite, {x + 0.5f, y + 0.5f}).a >= minAlpha) out.emplace_back(x, kHeight - 1 - y);
    }
  }
  return out;
}

// The share of `pixels` whose colour is about the same in both frames.
double similarShare(const FrameBuffer& a, const FrameBuffer& b,
                    const std::vector<std::pair<int, int>>& pixels) {
  if (pixels.empty()) return 0;
  int same = 0;
  for (auto [x, y] : pixels) same += similar(a.straightPixel(x, y), b.straightPixel(x, y));
  return double(same) / pixels.size();
}

class SceneryPixels : public SamplePackTest {
 protected:
  void useScreenWidth(int width) {
    width_ = width;
    GLView* view = GLView::create("scenery");
    view->setFrameSize(static_cast<float>(width), kHeight);
    view->setDesignResolutionSize(kNarrowWidth, kHeight, ResolutionPolicy::FixedHeight);
    director().setOpenGLView(view);
  }

  FrameBuffer draw() {
    FrameBuffer frame(width_, kHeight);
    SceneRenderer renderer;
    renderer.renderScreen(director().getRunningScene(), frame, director().getVisibleSize());
    return frame;
  }

  PuzzleStartLayer* openLevel(SceneParametrs& record) {
    Scene* scene = Scene::create();
    auto* screen = PuzzleStartLayer::PuzzleCreator(&record);
    scene->addChild(screen);
    director().runWithScene(scene);
    driver_.runFor(0.5f);
    return screen;
  }

  static void showParts(PuzzleStartLayer* screen, bool shown) {
    for (const auto& part : screen->getParts()) part->setVisible(shown);
  }

  // No column at the screen's left or right edge shows the black of an uncovered screen.
  static void expectNoBlackAtTheEdges(const FrameBuffer& frame, const std::string& what) {
    for (int x : {0, frame.width() - 1}) {
      int black = 0;
      for (int y = 0; y < frame.height(); ++y) {
        Color4B c = frame.straightPixel(x, y);
        black += c.r == 0 && c.g == 0 && c.b == 0;
      }
      EXPECT_EQ(black, 0) << what << ": column " << x;
    }
  }

  // The right edge of `left` followed by the left edge of `right` (which overlaps it by one point):
  // the two columns look like neighbours in one picture, not like a cut.
  static void expectJoinWithoutASeam(const Texture2D& left, const Texture2D& right, const std::string& what) {
    ASSERT_EQ(left.getPixelsHigh(), right.getPixelsHigh()) << what;
    int rows = left.getPixelsHigh(), cut = 0;
    for (int y = 0; y < rows; ++y) {
      Color4B a = left.getStraightPixel(left.getPixelsWide() - 1, y), b = right.getStraightPixel(0, y);
      cut += !similar(a, b) || std::abs(a.a - b.a) > 40;
    }
    EXPECT_LE(cut, rows / 100) << what << ": " << cut << " of " << rows << " rows jump";
  }

  int width_ = kNarrowWidth;
  GameDriver driver_;
};

// The widest frame a window keeps, for the main menu and for one level of each category: the
// backgrounds reach both edges of the screen.
TEST_F(SceneryPixels, TheBackgroundsReachBothEdgesOfTheWidestScreen) {
  useScreenWidth(kWideWidth);
  director().runWithScene(HelloWorld::scene());
  driver_.runFor(0.5f);
  expectNoBlackAtTheEdges(draw(), "the main menu");
  std::string category;
  for (SceneParametrs& level : testsupport::mainMenuLevels()) {
    if (level.categoryName == category) continue;
    category = level.categoryName;
    openLevel(level);
    expectNoBlackAtTheEdges(draw(), level.levelName);
  }
}

// Where a level shows its two tiles side by side (the scrolling road, a sliding background), each
// tile runs on into the other at both joins.
TEST_F(SceneryPixels, TilesShownSideBySideJoinWithoutASeam) {
  int joins = 0;
  for (SceneParametrs& level : testsupport::mainMenuLevels()) {
    PuzzleStartLayer* screen = openLevel(level);
    auto* first = static_cast<Sprite*>(screen->getChildByTag(PuzzleStartLayer::kTagFirstTile));
    auto* second = static_cast<Sprite*>(screen->getChildByTag(PuzzleStartLayer::kTagSecondTile));
    ASSERT_TRUE(first && second) << level.levelName;
    bool road = second->getPositionX() != first->getPositionX();
    ValueMap anim = FileUtils::getInstance()->getValueMapFromFile(level.levelName + "anim.plist");
    if (!road && !anim.count("MoveBackground")) continue;
    expectJoinWithoutASeam(*first->getTexture(), *second->getTexture(), level.levelName + ": first | second");
    expectJoinWithoutASeam(*second->getTexture(), *first->getTexture(), level.levelName + ": second | first");
    joins += 2;
  }
  EXPECT_GE(joins, 4) << "the road and the sliding sea floor";
}

// Every level on the narrowest and the widest screen: the silhouette is opaque (the picture looks the
// same over the scenery as over a black screen) and differs in colour from the scenery behind it.
TEST_F(SceneryPixels, EverySilhouetteHidesTheSceneryBehindItAndStandsOut) {
  for (int width : {kNarrowWidth, kWideWidth}) {
    useScreenWidth(width);
    for (SceneParametrs& level : testsupport::mainMenuLevels()) {
      PuzzleStartLayer* screen = openLevel(level);
      Node* silhouette = screen->getChildByTag(PuzzleStartLayer::kTagSilhouette);
      showParts(screen, false);
      FrameBuffer shown = draw();
      silhouette->setVisible(false);
      FrameBuffer scenery = draw();
      silhouette->setVisible(true);
      screen->getChildByTag(PuzzleStartLayer::kTagFirstTile)->setVisible(false);
      screen->getChildByTag(PuzzleStartLayer::kTagSecondTile)->setVisible(false);
      screen->setColor(Color3B(0, 0, 0));
      FrameBuffer alone = draw();
      auto covered = opaquePixels(*static_cast<Sprite*>(silhouette), width, 128);
      ASSERT_GT(covered.size(), 1000u) << level.levelName;
      std::string where = level.levelName + " at " + std::to_string(width) + " points";
      EXPECT_GE(similarShare(shown, alone, covered), 0.97) << where << ": the scenery shows through";
      EXPECT_LE(similarShare(shown, scenery, covered), 0.1)
          << where << ": the silhouette has the scenery's colour";
    }
  }
}

// Every resting part on the narrowest and the widest screen: most of its picture differs in colour
// from the scenery under it.
TEST_F(SceneryPixels, EveryPartStartsWhereItCanBeToldFromTheScenery) {
  for (int width : {kNarrowWidth, kWideWidth}) {
    useScreenWidth(width);
    for (SceneParametrs& level : testsupport::mainMenuLevels()) {
      PuzzleStartLayer* screen = openLevel(level);
      showParts(screen, false);
      FrameBuffer scenery = draw();
      for (const auto& part : screen->getParts()) {
        part->setVisible(true);
        FrameBuffer shown = draw();
        part->setVisible(false);
        EXPECT_LE(similarShare(shown, scenery, opaquePixels(*part, width)), 1.0 / 3)
            << level.levelName << " part " << part->getPartId() << " at " << width << " points";
      }
    }
  }
}

}  // namespace
