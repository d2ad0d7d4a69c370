/*
 * Draws the running scene into an 852 by 640 frame in memory and compares single pixels with the
 * textures of the sprites that should cover them. Each test gives the director a scene, runs the
 * driver for half a second, draws once and hands the frame to the fixture's check with a predicate
 * that picks sprites. The check reads sprite positions from the live scene, so the scene must not
 * advance after the draw. Tests also demand a minimum count, since a check that matched no sprite
 * would otherwise pass.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "SpritePicture.h"
#include "engine/platform/FrameBuffer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/GameDriver.h"
#include "puzzle/HelloWorld.h"
#include "puzzle/PuzzleStartLayer.h"
#include "shell/CMenuButton.h"
#include "support/MainMenuLevels.h"
#include "support/SamplePackTest.h"

using namespace engine;

namespace {

constexpr int kWidth = 852, kHeight = 640;

// Every sprite below `root` in drawing order, with whether it is shown (it and its ancestors visible).
void collectSprites(Node* node, std::vector<Sprite*>& out) {
  // A hidden node ends the walk for its whole subtree, so callers get shown sprites alone, parents
  // before their children.
  if (!node->isVisible()) return;
  if (auto* sprite = dynamic_cast<Sprite*>(node)) out.push_back(sprite);
  for (Node* child : node->getChildren()) collectSprites(child, out);
}

class ScreenPixels : public SamplePackTest {
 protected:
  FrameBuffer draw() {
    FrameBuffer frame(kWidth, kHeight);
    SceneRenderer renderer;
    renderer.renderScreen(director().getRunningScene(), frame, director().getVisibleSize());
    return frame;
  }

  // For each chosen sprite wholly on screen, upright and opaque at its centre, the frame pixel at
  // its centre shows its own picture; returns how many sprites were checked.
  int expectSpritesShowTheirPictures(const FrameBuffer& frame, const std::function<bool(Sprite&)>& chosen) {
    std::vector<Sprite*> sprites;
    collectSprites(director().getRunningScene(), sprites);
    int checked = 0;
    for (Sprite* sprite : sprites) {
      if (!chosen(*sprite) || !sprite->getTexture() || sprite->getDisplayedOpacity() != 255) continue;
      if (sprite->getNodeToWorldTransform().b != 0) continue;  // upright only
      Rect box = sprite->getNodeToWorldTransform().apply(Rect(Vec2(), sprite->getContentSize()));
      if (box.getMinX() < 0 || box.getMaxX() > kWidth || box.getMinY() < 0 || box.getMaxY() > kHeight)
        continue;
      // Nodes measure y upwards and frame rows run downwards, hence the flip. A box centred at
      // (100.5, 500.25) gives px 100 and py 139; the texture is then sampled at (100.5, 500.5),
      // the middle of that same pixel.
      int px = static_cast<int>(box.getMidX()), py = static_cast<int>(kHeight - box.getMidY());
      Vec2 centre(px + 0.5f, kHeight - (py + 0.5f));
      Color4B want = pictureColourAt(*sprite, centre);
      // A see-through texel would let whatever lies behind mix into the frame, so there is no
      // single colour to expect.
      if (want.a != 255) continue;
      Color4B got = frame.straightPixel(px, py);
      // The worst of the three channels decides: differences of 10, 5 and 0 pass, while 13 in one
      // channel fails.
      int diff = std::max({std::abs(want.r - got.r), std::abs(want.g - got.g), std::abs(want.b - got.b)});
      EXPECT_LE(diff, 12) << sprite->getName() << " tag " << sprite->getTag() << " at (" << px << ", " << py
                          << ")";
      ++checked;
    }
    return checked;
  }

  GameDriver driver_;
};

bool isCarouselPicture(Sprite& sprite) {
  return sprite.getParent() && sprite.getParent()->getTag() == HelloWorld::kTagLevelItem;
}

// The cast yields null for a null parent too, so a sprite without one needs no separate test.
bool isPictureButton(Sprite& sprite) {
  return dynamic_cast<CMenuButton*>(sprite.getParent()) != nullptr;
}

}  // namespace

TEST_F(ScreenPixels, TheMainMenuShowsTheCentrePictureAndItsButtonsWhereTheirNodesAre) {
  director().runWithScene(HelloWorld::scene());
  driver_.runFor(0.5f);
  FrameBuffer frame = draw();
  EXPECT_GE(expectSpritesShowTheirPictures(frame, isCarouselPicture), 1);
  EXPECT_GE(expectSpritesShowTheirPictures(frame, isPictureButton), 3);  // two arrows and the settings button
}

TEST_F(ScreenPixels, ThePlayScreenShowsEveryPartWhereItsNodeIs) {
  std::vector<SceneParametrs> levels = testsupport::mainMenuLevels();
  ASSERT_FALSE(levels.empty());
  Scene* scene = Scene::create();
  // The layer receives a pointer into `levels`, so the vector stays in scope and unchanged until
  // the test ends.
  scene->addChild(PuzzleStartLayer::PuzzleCreator(&levels.front()));
  director().runWithScene(scene);
  driver_.runFor(0.5f);
  FrameBuffer frame = draw();
  int parts = expectSpritesShowTheirPictures(frame, [](Sprite& sprite) { return sprite.getTag() == 50; });
  EXPECT_GE(parts, 3);
}
