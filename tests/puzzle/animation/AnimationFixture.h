#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "puzzle/CustomAnimation.h"
#include "puzzle/LevelConcatenator.h"
#include "support/SamplePackTest.h"

// A play screen stand-in on stage: the host layer holds the 400 x 300 finished picture (tag 101,
// centred, z 4) and two 852-point background tiles (tags 111, 222); the level "tst" has its own
// sheet of frames and animation list in the fixture folder, and the sample pack supplies the effect
// pictures and the sounds.
class AnimationFixture : public SamplePackTest {
 protected:
  static constexpr float kPictureWidth = 400;
  static constexpr float kPictureHeight = 300;
  static constexpr float kTileWidth = 852;

  void SetUp() override {
    SamplePackTest::SetUp();
    writePicture("tst_picture.png", static_cast<int>(kPictureWidth), static_cast<int>(kPictureHeight));
    writePicture("tst_tile.png", static_cast<int>(kTileWidth), 64);
    writePicture("tst_texture.png", 50, 40);
    writeSheet("tst", {{"tstlid.png", 30, 20},
                       {"tsteye_01.png", 10, 12},
                       {"tsteye_02.png", 10, 12},
                       {"tstheadwheel_01.png", 24, 24},
                       {"tstholder_01.png", 20, 20},
                       {"tstpiece1_01.png", 20, 20},
                       {"tstdoor_01.png", 16, 30},
                       {"tstdoor_02.png", 16, 30},
                       {"tstsmoke_01.png", 8, 8}});
    // The play screen has the level sheet loaded when its picture is finished.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("tst.plist", "tst.png");
    level = LevelConcatenator::InitLevelConcotinaror("tst");
    level->levelsPlist = "tst_levels.plist";
    scene = runScene();
    host = engine::Layer::create();
    picture = engine::Sprite::create("tst_picture.png");
    picture->setPosition(director().getVisibleSize().width / 2, director().getVisibleSize().height / 2);
    host->addChild(picture, 4, CustomAnimation::kTagPicture);
    if (withTiles) {
      for (int tag : {CustomAnimation::kTagSecondTile, CustomAnimation::kTagFirstTile}) {
        engine::Sprite* tile = engine::Sprite::create("tst_tile.png");
        tile->setAnchorPoint({0, 0});
        tile->setPosition(tag == CustomAnimation::kTagSecondTile ? kTileWidth - 1 : 0, 0);
        host->addChild(tile, 0, tag);
      }
    }
    scene->addChild(host);
  }

  void writeList(const engine::ValueMap& list) { writeAsset("tstanim.plist", list); }

  // Adds the animation to the host and runs it on the level's list. Actions started in a frame
  // take their first step in the next one, so tests count one frame more than the seconds they wait.
  CustomAnimation* start(const engine::ValueMap& list) {
    writeList(list);
    return startWritten();
  }
  CustomAnimation* startWritten() {
    animation = CustomAnimation::create();
    host->addChild(animation, 0);
    animation->_runAnimation(level.get(), host.get());
    return animation.get();
  }

  // A sprite entry inside the picture at (x, y) with the given steps.
  static engine::ValueMap spriteEntry(engine::ValueMap steps, engine::ValueVector series = {}, float x = 100,
                                      float y = 100) {
    engine::ValueMap entry{{"IsInitPositionRelative", false},
                           {"InitPositionX", x},
                           {"InitPositionY", y},
                           {"ZOrder", 2},
                           {"SpriteAnimations", std::move(steps)}};
    if (!series.empty()) entry.set("SpriteAnimationNamesInSeries", std::move(series));
    return entry;
  }
  static engine::ValueMap move(float x, float y, float duration, engine::ValueMap extra = {}) {
    engine::ValueMap step{{"MoveX", x}, {"MoveY", y}, {"Duration", duration}};
    for (const auto& [key, value] : extra) step.set(key, value);
    return step;
  }

  // A "Bubbles01" entry: 100 bubbles around (200, 100) of the picture, `delay` seconds apart.
  static engine::ValueMap pictureBubbles(float delay) {
    return {{"InitPositionX", 200},
            {"InitPositionY", 100},
            {"PositionVarX", 40},
            {"PositionVarY", 10},
            {"Delay", delay}};
  }

  // The sprites the animation added to the picture.
  std::vector<engine::Sprite*> pictureSprites() const {
    std::vector<engine::Sprite*> sprites;
    for (engine::Node* child : picture->getChildren()) {
      if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) sprites.push_back(sprite);
    }
    return sprites;
  }
  template <typename Kind>
  std::vector<Kind*> hostChildren() const {
    std::vector<Kind*> found;
    for (engine::Node* child : host->getChildren()) {
      if (auto* node = dynamic_cast<Kind*>(child)) found.push_back(node);
    }
    return found;
  }

  bool withTiles = true;
  std::unique_ptr<LevelConcatenator> level;
  engine::Scene* scene = nullptr;
  engine::RefPtr<engine::Layer> host;
  engine::RefPtr<engine::Sprite> picture;
  engine::RefPtr<CustomAnimation> animation;
};
