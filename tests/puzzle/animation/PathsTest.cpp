/*
 * Checks the two fixed paths, vehicles and houses, which are chosen by the level's plist name and
 * read their entries as named parts instead of sprite steps. Each fixture sets that name before
 * start() is called; the tests then look for parts on the picture and for tiles, sun and clouds on
 * the host. The vehicle tests cover the scrolling road and its wrap, wheels, smoke and layering,
 * while the houses tests cover the sun, the cloud timer and animated parts.
 */
#include <gtest/gtest.h>

#include <string>

#include "AnimationFixture.h"
#include "engine/scene/ParticleSmoke.h"
#include "engine/scene/SpriteFrameCache.h"
#include "puzzle/animation/VehiclePath.h"

namespace {

using engine::Value;
using engine::ValueMap;

// Holds the four keys a part is given on these paths. Parts use endX and endY for their place, not
// the InitPosition keys of the generic path.
ValueMap part(float x, float y, int frames, float duration) {
  return {{"endX", x}, {"endY", y}, {"animFrames", frames}, {"animDuration", duration}};
}

class VehiclePathTest : public AnimationFixture {
 protected:
  // The base SetUp has to run first, because the level changed here belongs to the fixture. The
  // name must be in place before start(), which depends on it for the choice of path.
  void SetUp() override {
    AnimationFixture::SetUp();
    level->levelsPlist = "trucks_levels.plist";
  }
  engine::Node* firstTile() const { return host->getChildByTag(CustomAnimation::kTagFirstTile); }
  engine::Node* secondTile() const { return host->getChildByTag(CustomAnimation::kTagSecondTile); }
  // Compares positions exactly and returns the first match, or null if no part stands there. Tests
  // that use several parts give each its own coordinates so that a part can be found without
  // relying on order.
  engine::Sprite* partAt(float x, float y) const {
    for (engine::Sprite* sprite : pictureSprites()) {
      if (sprite->getPosition() == engine::Vec2(x, y)) return sprite;
    }
    return nullptr;
  }
};

// Stricter than AnimationEntry::toBool: the text must be exactly "true". A stored true passes
// because it has that text, while 1, "1" and "TRUE" stop the road.
TEST(RoadValue, TheRoadRunsOnlyForTheTextTrueOrWithoutTheKey) {
  struct Case {
    const char* name;
    std::optional<Value> value;
    bool runs;
  };
  for (const Case& c : {Case{"absent", std::nullopt, true}, Case{"text true", Value("true"), true},
                        Case{"stored true", Value(true), true}, Case{"stored false", Value(false), false},
                        Case{"text 1", Value("1"), false}, Case{"text TRUE", Value("TRUE"), false},
                        Case{"number 1", Value(1), false}}) {
    // A missing key is passed as a null pointer, which is the case where the road runs by default.
    EXPECT_EQ(VehiclePath::roadRuns(c.value ? &*c.value : nullptr), c.runs) << c.name;
  }
}

TEST_F(VehiclePathTest, WithoutRunRoadTheRoadScrollsAndWrapsEachFrame) {
  start({{"door", part(50, 60, 2, 0.5)}});
  EXPECT_TRUE(animation->isScheduled(CustomAnimation::kRoadWrapKey));
  // One second of scrolling moves both tiles a fifth of a tile width to the left, so a whole tile
  // passes in 5 s.
  runFrames(61);
  EXPECT_NEAR(firstTile()->getPositionX(), -kTileWidth / 5, 1);
  EXPECT_NEAR(secondTile()->getPositionX(), kTileWidth - 1 - kTileWidth / 5, 1);
}

TEST_F(VehiclePathTest, AStoredFalseStopsTheRoad) {
  start({{"runRoad", false}, {"door", part(50, 60, 2, 0.5)}});
  EXPECT_FALSE(animation->isScheduled(CustomAnimation::kRoadWrapKey));
  runFor(1);
  EXPECT_FLOAT_EQ(firstTile()->getPositionX(), 0);
}

TEST_F(VehiclePathTest, TheWrapMovesOneTileOnePointInsideTheOtherAtMostOncePerFrame) {
  // With the road stopped nothing scrolls, and the wrap is scheduled by hand. Any change of
  // position below therefore comes from moveBGForCars alone.
  start({{"runRoad", "false"}});
  animation->schedule([this](float dt) { animation->moveBGForCars(dt); }, CustomAnimation::kRoadWrapKey);
  // Both tiles are past the left edge at once. In the first frame the first tile goes to the
  // second's x plus a tile width minus 1, and the second has to wait. In the next frame the second
  // is placed in the same way behind the first, at its new position.
  firstTile()->setPositionX(-853);
  secondTile()->setPositionX(-853);
  runFrames(1);
  EXPECT_FLOAT_EQ(firstTile()->getPositionX(), -853 + kTileWidth - 1);
  EXPECT_FLOAT_EQ(secondTile()->getPositionX(), -853);
  runFrames(1);
  EXPECT_FLOAT_EQ(secondTile()->getPositionX(), -853 + kTileWidth - 1 + kTileWidth - 1);
  // Just inside the left edge nothing moves.
  firstTile()->setPositionX(-851);
  runFrames(1);
  EXPECT_FLOAT_EQ(firstTile()->getPositionX(), -851);
}

TEST_F(VehiclePathTest, AWheelTurnsTwiceASecondOnItsFirstFrame) {
  start({{"headwheel", part(70, 30, 1, 0.5)}});
  engine::Sprite* wheel = partAt(70, 30);
  ASSERT_NE(wheel, nullptr);
  // The first frame starts the rotation and 15 more make a quarter of a second. Two turns a second
  // are 720 degrees, so 180 are due by then.
  runFrames(1 + 15);  // half a turn in a quarter of a second
  EXPECT_NEAR(wheel->getRotation(), 180, 0.5);
  EXPECT_EQ(wheel->getSpriteFrame(),
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("tstheadwheel_01.png"));
}

TEST_F(VehiclePathTest, ASmokePartIsAStillPictureWithAnEmitterBehindThePicture) {
  start({{"smoke",
          ValueMap{{"endX", 10}, {"endY", 20}, {"animFrames", 1}, {"animDuration", 1}, {"angle", 180}}}});
  engine::Sprite* still = partAt(10, 20);
  ASSERT_NE(still, nullptr);
  EXPECT_EQ(still->getNumberOfRunningActions(), 0u);
  // The emitter is a child of the picture here, so its position is the part's own endX and endY
  // with no corner added, and z -1 draws it behind the picture.
  auto* emitter = dynamic_cast<engine::ParticleSmoke*>(picture->getChildByTag(CustomAnimation::kTagSmoke));
  ASSERT_NE(emitter, nullptr);
  EXPECT_EQ(emitter->getLocalZOrder(), -1);
  EXPECT_FLOAT_EQ(emitter->getAngle(), 180);
  EXPECT_EQ(emitter->getPosition(), engine::Vec2(10, 20));
}

TEST_F(VehiclePathTest, HolderAndPiecesLieAboveTheOtherPartsWhateverTheKeyOrder) {
  // The keys are listed with a piece first and the holder last, so neither the order of the list
  // nor the alphabet could produce this layering by chance.
  start({{"piece1", part(1, 1, 1, 1)}, {"door", part(2, 2, 2, 1)}, {"holder", part(3, 3, 1, 1)}});
  EXPECT_EQ(partAt(1, 1)->getLocalZOrder(), 1);
  EXPECT_EQ(partAt(2, 2)->getLocalZOrder(), 0);
  EXPECT_EQ(partAt(3, 3)->getLocalZOrder(), 1);
  // animDuration is the time of one frame: with 1 s for each, the second of the door's two frames
  // is showing at 1.1 s.
  runFor(1.1f);
  EXPECT_EQ(partAt(2, 2)->getSpriteFrame(),
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("tstdoor_02.png"));
}

TEST_F(VehiclePathTest, APartWithoutFramesIsSkippedWithALogLine) {
  // Two different faults: the roof names a frame that is not in the cache, and the door lacks
  // endY. Each is logged by name and neither adds a sprite.
  start({{"roof", part(1, 1, 2, 1)}, {"door", ValueMap{{"endX", 1}}}});
  EXPECT_TRUE(pictureSprites().empty());
  EXPECT_TRUE(engine::LogCapture::contains("no sprite frame tstroof_01.png"));
  EXPECT_TRUE(engine::LogCapture::contains("part door has no \"endY\""));
}

class HousesPathTest : public AnimationFixture {
 protected:
  void SetUp() override {
    AnimationFixture::SetUp();
    level->levelsPlist = "houses_levels.plist";
  }
  // Clouds share one tag, so they are counted by it among all the children of the host.
  std::size_t clouds() const {
    std::size_t count = 0;
    for (engine::Node* child : host->getChildren())
      count += child->getTag() == CustomAnimation::kTagCloud ? 1 : 0;
    return count;
  }
};

TEST_F(HousesPathTest, TheSunRisesBehindTheFirstTileAndTurns) {
  start({});
  engine::Sprite* sun = nullptr;
  // The sun is found by the frame it shows, since the host holds other sprites as well.
  for (engine::Sprite* sprite : hostChildren<engine::Sprite>()) {
    if (sprite->getSpriteFrame() ==
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("sun.png")) {
      sun = sprite;
    }
  }
  ASSERT_NE(sun, nullptr);
  const float h = sun->getContentSize().height;
  EXPECT_EQ(host->getChildByTag(CustomAnimation::kTagFirstTile)->getLocalZOrder(), 2);
  EXPECT_EQ(sun->getLocalZOrder(), 0);
  // Three seconds after the starting frame the sun has turned 270 degrees, which is 90 a second.
  // Its centre is then half its height below 564, so its top edge touches that line.
  runFrames(1 + 180);
  EXPECT_NEAR(sun->getPositionX(), 160, 0.5);
  EXPECT_NEAR(sun->getPositionY(), 564 - h / 2, 0.5);
  EXPECT_NEAR(sun->getRotation(), 270, 1);
}

TEST_F(HousesPathTest, ACloudEveryThreeSecondsUntilThePlayScreenLeaves) {
  start({});
  runFor(2.9f);
  EXPECT_EQ(clouds(), 0u);
  runFor(0.2f);
  ASSERT_EQ(clouds(), 1u);
  // This is the cloud made at 3 s. It lives until 23 s, so the pointer is still valid for the
  // checks at about 13 s but must not be used after the second run of 10 s.
  engine::Node* cloud = host->getChildByTag(CustomAnimation::kTagCloud);
  EXPECT_EQ(cloud->getLocalZOrder(), host->getLocalZOrder() + 1);
  runFor(10);
  const float h = cloud->getContentSize().height;
  // The height differs from cloud to cloud, so a range is checked instead of a fixed value.
  EXPECT_GE(cloud->getPositionY(), 450 - 25 - 1);
  EXPECT_LE(cloud->getPositionY(), 640 + 25 + h);
  EXPECT_EQ(clouds(), 4u);  // at 3, 6, 9 and 12 s
  // A cloud lives 20 s: at 23.1 s seven were made and the first is gone.
  runFor(10);
  EXPECT_EQ(clouds(), 6u);
  // The timer is the play screen's own, so its leaving stops the clouds.
  EXPECT_TRUE(host->isScheduled(CustomAnimation::kCloudTimerKey));
  EXPECT_FALSE(animation->isScheduled(CustomAnimation::kCloudTimerKey));
  host->removeFromParent();
  EXPECT_FALSE(host->isScheduled(CustomAnimation::kCloudTimerKey));
}

TEST_F(HousesPathTest, PartsAnimateTheirFramesAndTheSmokeStandsBehindThePicture) {
  start({{"eye", part(40, 50, 2, 0.25)}, {"smoke", ValueMap{{"endX", 5}, {"endY", 6}, {"angle", 90}}}});
  // On this path smoke adds an emitter but no still sprite, so the eye is the only one. The smoke
  // entry also gets by without animFrames and animDuration.
  ASSERT_EQ(pictureSprites().size(), 1u);
  engine::Sprite* eye = pictureSprites()[0];
  EXPECT_EQ(eye->getPosition(), engine::Vec2(40, 50));
  runFor(0.3f);
  EXPECT_EQ(eye->getSpriteFrame(),
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("tsteye_02.png"));
  auto* emitter = dynamic_cast<engine::ParticleSmoke*>(picture->getChildByTag(CustomAnimation::kTagSmoke));
  ASSERT_NE(emitter, nullptr);
  EXPECT_EQ(emitter->getLocalZOrder(), -1);
}

}  // namespace
