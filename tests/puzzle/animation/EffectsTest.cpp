/*
 * Checks the particle, bubble and sliding-strip effects that CustomAnimation builds from entries
 * such as Steam01cup, Fireworks01 or MoveWaves. In most tests start() receives a small table, the
 * resulting nodes are collected from the host, the picture or the tiles, and runFrames or runFor
 * moves time on before positions, opacities and particle counts are read. The spline path and a
 * single Bubble are created directly instead. The picture, host and director come from
 * AnimationFixture, so a test that calls start() more than once has to clear what the earlier
 * round left behind.
 */
#include <gtest/gtest.h>

#include <string>

#include "AnimationFixture.h"
#include "engine/actions/PointArray.h"
#include "engine/base/Random.h"
#include "engine/scene/ParticleRain.h"
#include "engine/scene/ParticleSmoke.h"
#include "engine/scene/ParticleSystem.h"
#include "puzzle/animation/AnimationEntry.h"
#include "puzzle/animation/Bubble.h"
#include "puzzle/animation/ParticleFireworksExplosion.h"

namespace {

using engine::Value;
using engine::ValueMap;

// Where an entry carries a ZOrder, the expected z order on the host is that number added to a base
// of 4: ZOrder 1 gives 5 and ZOrder 3 gives 7.
class EffectsTest : public AnimationFixture {
 protected:
  // The picture's lower-left corner on the host.
  engine::Vec2 pictureOrigin() const {
    // Half the size is taken off because the picture's position is treated as its centre. Emitters
    // that sit on the host are expected at this corner plus InitPositionX and InitPositionY.
    return picture->getPosition() - engine::Vec2(kPictureWidth / 2, kPictureHeight / 2);
  }
};

TEST_F(EffectsTest, SteamEmitsTotalOverSixParticlesASecondFromAPicturePoint) {
  start({{"Steam01cup", ValueMap{{"ZOrder", 1},
                                 {"InitPositionX", 30},
                                 {"InitPositionY", 40},
                                 {"EndSize", 50},
                                 {"TotalParticles", 50}}}});
  std::vector<engine::ParticleSmoke*> steam = hostChildren<engine::ParticleSmoke>();
  ASSERT_EQ(steam.size(), 1u);
  // 50 particles over a life of 6 s would be 8.33 a second; the expected rate is the whole number
  // 8.
  EXPECT_FLOAT_EQ(steam[0]->getEmissionRate(), 8);
  EXPECT_EQ(steam[0]->getTotalParticles(), 50);
  EXPECT_FLOAT_EQ(steam[0]->getEndSize(), 50);
  EXPECT_FLOAT_EQ(steam[0]->getLife(), 6);
  EXPECT_FLOAT_EQ(steam[0]->getAngle(), 90);
  EXPECT_FLOAT_EQ(steam[0]->getDuration(), 20);
  EXPECT_EQ(steam[0]->getLocalZOrder(), 4 + 1);
  EXPECT_EQ(steam[0]->getPosition(), pictureOrigin() + engine::Vec2(30, 40));
}

TEST_F(EffectsTest, SmokeParticlesAreBornOpaqueWhiteAndFadeToTransparentWhite) {
  start({{"Smoke01", ValueMap{{"InitPositionX", 20}, {"InitPositionY", 30}, {"Angle", 60}, {"ZOrder", 2}}}});
  engine::Node* emitter = host->getChildByTag(CustomAnimation::kTagSmoke);
  auto* smoke = dynamic_cast<engine::ParticleSmoke*>(emitter);
  ASSERT_NE(smoke, nullptr);
  EXPECT_EQ(smoke->getPosition(), pictureOrigin() + engine::Vec2(20, 30));
  EXPECT_EQ(smoke->getLocalZOrder(), 4 + 2);
  EXPECT_FLOAT_EQ(smoke->getAngle(), 60);
  EXPECT_FLOAT_EQ(smoke->getStartSize(), 20);
  EXPECT_FLOAT_EQ(smoke->getEndSize(), 65);
  // Three frames are enough for a particle to exist and too few for it to fade much, which is why
  // its alpha can still be required to exceed 0.95.
  runFrames(3);
  ASSERT_GT(smoke->getParticleCount(), 0u);
  const engine::Particle& puff = smoke->getParticles().front();
  EXPECT_GT(puff.color.a, 0.95f);
  EXPECT_FLOAT_EQ(puff.color.r, 1);
  EXPECT_FLOAT_EQ(puff.color.g, 1);
  // A falling alpha with an unchanging red shows that the puff turns transparent without darkening
  // on the way.
  EXPECT_LT(puff.deltaColor.a, 0);
  EXPECT_FLOAT_EQ(puff.deltaColor.r, 0);
}

TEST_F(EffectsTest, StarsSpinOverThePictureForTenSeconds) {
  start({{"Stars01", ValueMap{{"ZOrder", 5.7}}}});
  std::vector<engine::ParticleSystem*> systems = hostChildren<engine::ParticleSystem>();
  ASSERT_EQ(systems.size(), 1u);
  engine::ParticleSystem* stars = systems[0];
  const engine::Size window = director().getWinSize();
  EXPECT_EQ(stars->getLocalZOrder(), 9);  // 4 + 5.7, truncated
  EXPECT_EQ(stars->getPosition(), engine::Vec2(0.5f * window.width, 0.8f * window.height));
  EXPECT_EQ(stars->getTotalParticles(), 80);
  EXPECT_FLOAT_EQ(stars->getEmissionRate(), 10);
  // 2880 degrees are eight whole turns. The live particle below must show a matching rotation
  // speed, so the spin is proved to reach the particles and not just the emitter's settings.
  EXPECT_FLOAT_EQ(stars->getEndSpin(), 2880);
  EXPECT_FLOAT_EQ(stars->getDuration(), 10);
  runFor(1);
  ASSERT_GT(stars->getParticleCount(), 0u);
  EXPECT_GT(stars->getParticles().front().deltaRotation, 100);
}

TEST_F(EffectsTest, FourFireworksBurstsFireInTurnAgainAndAgain) {
  start({{"Fireworks01", ValueMap{{"ZOrder", 3}}}});
  std::vector<ParticleFireworksExplosion*> bursts = hostChildren<ParticleFireworksExplosion>();
  ASSERT_EQ(bursts.size(), 4u);
  const engine::Size window = director().getWinSize();
  // Places are shares of the window size, not points, so the expected positions follow whatever
  // window the director reports.
  const engine::Vec2 places[] = {{0.2f, 0.7f}, {0.4f, 0.65f}, {0.6f, 0.71f}, {0.8f, 0.68f}};
  const engine::Color4F colours[] = {{1, 1, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(bursts[i]->getPosition(), engine::Vec2(places[i].x * window.width, places[i].y * window.height))
        << i;
    EXPECT_EQ(bursts[i]->getStartColor(), colours[i]) << i;
    EXPECT_EQ(bursts[i]->getEndColor(), colours[i]) << i;
    EXPECT_EQ(bursts[i]->getStartColorVar(), engine::Color4F(0.5f, 0.5f, 0.5f, 0)) << i;
    EXPECT_EQ(bursts[i]->getLocalZOrder(), 7) << i;
    EXPECT_EQ(bursts[i]->getTotalParticles(), 1000) << i;
    EXPECT_TRUE(bursts[i]->isBlendAdditive()) << i;
  }
  // Burst i fires first after 0.7 (i + 1) s, then every 3.5 s.
  runFor(0.5f);
  for (auto* burst : bursts) EXPECT_EQ(burst->getParticleCount(), 0u);
  // The first check comes at 0.5 + 0.7 = 1.2 s and the others at 1.9, 2.6 and 3.3 s. Each is half
  // a second after its burst fired (0.7, 1.4, 2.1 and 2.8 s), while more than half of the 1000
  // particles are still alive.
  for (std::size_t i = 0; i < 4; ++i) {
    runFor(0.7f);
    EXPECT_GT(bursts[i]->getParticleCount(), 500u) << i;
  }
  runFor(3.5f - 4 * 0.7f + 0.7f + 0.1f);  // 4.4 s: the first burst again
  EXPECT_GT(bursts[0]->getParticleCount(), 500u);
}

TEST_F(EffectsTest, TheSplinePathIsAZigzagOfTwoPointsPerStep) {
  engine::RefPtr<engine::PointArray> path(CustomAnimation::CreateSplinePathPoints(640, 100, 6));
  // A height of 640 in steps of 100 needs seven steps, k = 0 to 6, so the last one reaches past
  // the top; two points per step make 14.
  ASSERT_EQ(path->count(), 14u);
  for (std::ptrdiff_t k = 0; k < 7; ++k) {
    EXPECT_EQ(path->getControlPointAtIndex(2 * k), engine::Vec2(0, 100.f * static_cast<float>(k))) << k;
    EXPECT_EQ(path->getControlPointAtIndex(2 * k + 1), engine::Vec2(6, 100.f * static_cast<float>(k) + 50))
        << k;
  }
}

TEST_F(EffectsTest, ABackgroundBubbleRisesExactlyTenTimes) {
  engine::Node* tile = host->getChildByTag(CustomAnimation::kTagFirstTile);
  engine::RefPtr<engine::PointArray> path(CustomAnimation::CreateSplinePathPoints(640, 100, 6));
  Bubble* bubble = Bubble::create(path.get(), {0.5f, 0.25f});
  ASSERT_NE(bubble, nullptr);
  tile->addChild(bubble);
  bubble->startAnimation();
  // The horizontal start is a share of the tile's width: 0.5 puts the bubble in the middle of the
  // tile.
  EXPECT_EQ(bubble->getPosition(), engine::Vec2(0.5f * kTileWidth, 16));
  int rises = 0;
  int last = bubble->getRestartsLeft();
  // Each rise lasts at most 8 + 1 + 6 s.
  for (int step = 0; step < 200 * 10 && bubble->getRestartsLeft() > 0; ++step) {
    // Six frames of a sixtieth of a second make one poll each 0.1 s. The loop may poll 2000 times,
    // or 200 s, which leaves room for ten rises of at most 15 s and still ends if the counter gets
    // stuck.
    runFrames(6, 0.1f / 6);
    if (bubble->getRestartsLeft() != last) {
      ++rises;
      last = bubble->getRestartsLeft();
      // Once the bubble has restarted, no start delay is left; a random wait can therefore come
      // only before the first rise.
      EXPECT_FLOAT_EQ(bubble->getMaxStartDelay(), 0);
    }
  }
  EXPECT_EQ(rises, 10);
  EXPECT_EQ(bubble->getNumberOfRunningActions(), 0u);
  const engine::Vec2 top = bubble->getPosition();
  runFor(2);
  // After the tenth rise the bubble stays near the top instead of jumping back to its start height
  // of 16.
  EXPECT_EQ(bubble->getPosition(), top);
  EXPECT_GT(top.y, 500);
}

TEST_F(EffectsTest, BackgroundBubblesRiseOverBothTilesOnlyWhenTrue) {
  for (const Value& flag : {Value(true), Value("1"), Value(false), Value("0")}) {
    for (int tag : {CustomAnimation::kTagFirstTile, CustomAnimation::kTagSecondTile}) {
      // The same two tiles serve all four flags. Without emptying them, the 30 bubbles of a true
      // flag would be counted again in the next round.
      host->getChildByTag(tag)->removeAllChildren();
    }
    start({{"BackgroundBubbles", flag}});
    const std::size_t expected = AnimationEntry::toBool(flag) ? 30 : 0;
    EXPECT_EQ(host->getChildByTag(CustomAnimation::kTagFirstTile)->getChildrenCount(), expected)
        << flag.asString();
    EXPECT_EQ(host->getChildByTag(CustomAnimation::kTagSecondTile)->getChildrenCount(), expected)
        << flag.asString();
  }
}

TEST_F(EffectsTest, PictureBubblesStartOneAfterAnotherDelayApart) {
  start({{"Bubbles01a", pictureBubbles(0.5f)}});
  std::vector<engine::Sprite*> bubbles = pictureSprites();
  ASSERT_EQ(bubbles.size(), 100u);
  // Bubbles wait invisible, scattered by up to 20 points sideways and 5 points in height around
  // (200, 100).
  for (engine::Sprite* bubble : bubbles) {
    EXPECT_EQ(bubble->getOpacity(), 0);
    EXPECT_NEAR(bubble->getPositionX(), 200, 20);
    EXPECT_NEAR(bubble->getPositionY(), 100, 5);
  }
  // Kept to prove that a waiting bubble does not drift. With 0.5 s between starts, bubble index 1
  // begins at 1.0 s and index 2 at 1.5 s, so the check at 1.45 s falls between the two.
  const engine::Vec2 thirdStart = bubbles[2]->getPosition();
  runFor(1.45f);  // the third starts at 1.5 s
  EXPECT_EQ(bubbles[1]->getOpacity() > 0, true);
  EXPECT_EQ(bubbles[2]->getOpacity(), 0);
  EXPECT_EQ(bubbles[2]->getPosition(), thirdStart);
  runFor(0.2f);
  EXPECT_GT(bubbles[2]->getOpacity(), 0);
}

TEST_F(EffectsTest, TheBackgroundTilesChaseEachOtherInTheGivenDirection) {
  struct Case {
    int duration;
    float secondX;
    float firstAfterOneSecond;
  };
  // The sign of the duration is the direction. With 4 the second tile waits on the left and both
  // move right; with -4 it waits on the right and both move left. The 1 makes the tiles overlap by
  // one point, so no gap shows between them.
  for (const Case& c : {Case{4, 1 - kTileWidth, kTileWidth / 4}, Case{-4, kTileWidth - 1, -kTileWidth / 4}}) {
    engine::Node* first = host->getChildByTag(CustomAnimation::kTagFirstTile);
    engine::Node* second = host->getChildByTag(CustomAnimation::kTagSecondTile);
    // Slides from the previous case would otherwise go on and add to the new ones. The second tile
    // needs no reset, because start() is expected to place it.
    first->stopAllActions();
    second->stopAllActions();
    first->setPosition(0, 0);
    start({{"MoveBackground", ValueMap{{"Duration", c.duration}}}});
    EXPECT_FLOAT_EQ(second->getPositionX(), c.secondX) << c.duration;
    // The first frame starts the action without progress, so 61 frames give one full second: a
    // quarter of the 4 s slide.
    runFrames(61);
    EXPECT_NEAR(first->getPositionX(), c.firstAfterOneSecond, 0.5) << c.duration;
    EXPECT_NEAR(second->getPositionX(), c.secondX + c.firstAfterOneSecond, 0.5) << c.duration;
  }
}

TEST_F(EffectsTest, AZeroDurationSlidesNothing) {
  start({{"MoveBackground", ValueMap{{"Duration", 0}}},
         {"MoveWaves", ValueMap{{"Duration", 0}, {"PositionY", 100}}},
         {"MoveClouds", ValueMap{{"Duration", "0"}}}});
  EXPECT_EQ(host->getChildByTag(CustomAnimation::kTagFirstTile)->getNumberOfRunningActions(), 0u);
  // No cloud or wave sprites are added either; the clouds' duration is the text "0", which counts
  // as zero like the number.
  EXPECT_EQ(host->getChildrenCount(), 4u);  // picture, two tiles, the animation
}

TEST_F(EffectsTest, TheSecondCloudStripFollowsOneCloudWidthLater) {
  start({{"MoveClouds", ValueMap{{"Duration", 10}}}});
  std::vector<engine::Sprite*> strips;
  for (engine::Sprite* sprite : hostChildren<engine::Sprite>()) {
    // The cloud strips are told from the other sprites on the host by having no tag.
    if (sprite->getTag() == engine::Node::kInvalidTag) strips.push_back(sprite);
  }
  ASSERT_EQ(strips.size(), 2u);
  const float width = strips[0]->getContentSize().width;
  const engine::Size window = director().getWinSize();
  // A strip covers the window plus its own width in 10 s. With a window of 960 and a strip of 320,
  // that is 128 points a second, and the second strip follows 320 / 128 = 2.5 s later.
  const float lag = width / ((window.width + width) / 10);
  // Anchored at its top right corner, a strip at x 0 lies wholly to the left of the window.
  EXPECT_EQ(strips[0]->getAnchorPoint(), engine::Vec2(1, 1));
  runFor(lag - 0.05f);
  EXPECT_GT(strips[0]->getPositionX(), 0);
  EXPECT_FLOAT_EQ(strips[1]->getPositionX(), 0);
  runFor(0.2f);
  EXPECT_GT(strips[1]->getPositionX(), 0);
}

TEST_F(EffectsTest, WavesSlideAtTheirHeightAboveThePicture) {
  start({{"MoveWaves", ValueMap{{"Duration", -6}, {"PositionY", 160}}}});
  std::vector<engine::Sprite*> waves;
  for (engine::Sprite* sprite : hostChildren<engine::Sprite>()) {
    if (sprite->getLocalZOrder() == 8) waves.push_back(sprite);
  }
  ASSERT_EQ(waves.size(), 2u);
  const float width = waves[0]->getContentSize().width;
  EXPECT_EQ(waves[0]->getPosition(), engine::Vec2(0, 160));
  EXPECT_EQ(waves[1]->getPosition(), engine::Vec2(width - 1, 160));
  // One starting frame plus 180 frames is 3 s, half of the 6 s slide, hence half a width to the
  // left.
  runFrames(181);
  EXPECT_NEAR(waves[0]->getPositionX(), -width / 2, 1);
}

TEST_F(EffectsTest, RainRaysAndToppingsAreAddedAsTheTableSays) {
  start({{"Rain01", true}, {"Rays01", ""}, {"ToppingFalls", true}});
  // Children are kept in drawing order: the toppings (z 5) before the rain (z 10).
  std::vector<engine::ParticleRain*> rains = hostChildren<engine::ParticleRain>();
  // Eleven toppings and one rain are all ParticleRain nodes. The rain is taken off the end of the
  // list, so the loop below sees toppings alone.
  ASSERT_EQ(rains.size(), 12u);
  engine::ParticleRain* rain = rains.back();
  rains.pop_back();
  EXPECT_EQ(rain->getLocalZOrder(), 10);
  EXPECT_FLOAT_EQ(rain->getScaleX(), 3);
  EXPECT_FLOAT_EQ(rain->getScaleY(), 6);
  EXPECT_FLOAT_EQ(rain->getEmissionRate(), 50);
  EXPECT_FLOAT_EQ(rain->getLife(), 4);
  EXPECT_TRUE(engine::LogCapture::contains("LevelName CreateRain01"));
  for (std::size_t i = 0; i < rains.size(); ++i) {
    EXPECT_EQ(rains[i]->getLocalZOrder(), 5) << i;
    EXPECT_FLOAT_EQ(rains[i]->getAngle(), 270) << i;
    EXPECT_FLOAT_EQ(rains[i]->getEmissionRate(), 30) << i;
  }
  engine::Sprite* rays = nullptr;
  for (engine::Sprite* sprite : hostChildren<engine::Sprite>()) {
    // The rays are recognised by their z order of 1. Their entry holds an empty text and still
    // takes effect, so the key's presence is enough.
    if (sprite->getLocalZOrder() == 1) rays = sprite;
  }
  ASSERT_NE(rays, nullptr);
  EXPECT_EQ(rays->getOpacity(), 0);
  runFrames(76);
  // 76 frames are 1.25 s after the starting frame; a quarter turn in that time means a full turn
  // every 5 s.
  EXPECT_NEAR(rays->getRotation(), 90, 1);
  runFor(2);
  EXPECT_EQ(rays->getOpacity(), 255);
}

}  // namespace
