/*
 * Runs particle systems on a real scene for a counted number of frames and checks how many
 * particles live and what state they are in. Most tests make an emitter through the fixture, set
 * its properties, advance the frames and then read the particles back. The expected numbers rest
 * on 60 frames a second, so a rate of 60 emits one particle per frame. Many tests use a total of 1
 * to follow a single particle, or a life of 100 seconds so that no deaths disturb the count. The
 * rest cover limits, removal, presets, seeding and the scene dump.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/ParticleExplosion.h"
#include "engine/scene/ParticleRain.h"
#include "engine/scene/ParticleSmoke.h"
#include "engine/scene/ParticleSystem.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class ParticleSystemTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first, since runScene() relies on what it prepares.
    EngineTest::SetUp();
    scene_ = runScene();
  }
  // A plain emitter on stage: `rate` per second, at most `total`, each living `life` seconds.
  ParticleSystem* addEmitter(float rate, int total, float life,
                             float duration = ParticleSystem::kDurationInfinity) {
    ParticleSystem* system = ParticleSystem::createWithTotalParticles(total);
    system->setEmissionRate(rate);
    system->setLife(life);
    system->setDuration(duration);
    // Joining the running scene is what makes the emitter advance with the frames. Callers may
    // still change its properties afterwards, as nothing is emitted before the next frame.
    scene_->addChild(system);
    return system;
  }
  Scene* scene_ = nullptr;
};

// Traces the rows at 60 frames a second. 55 frames are 0.917 s, so a rate of 10 gives 9.17, of
// which 9 are born. 120 frames at that rate would give 20, but the total stops it at 5. With a
// life of 0.5 s, births and deaths balance at 60 * 0.5 = 30, and an emitter that ends after 0.5 s
// at 20 per second leaves 10.
TEST_F(ParticleSystemTest, EmissionRateTotalAndLifeGiveTheCountOverTime) {
  struct Case {
    const char* name;
    float rate;
    int total;
    float life;
    float duration;
    int frames;
    int expected;
    // Allows one particle either way where a birth or a death may fall on one side or the other of
    // a frame boundary.
    int tolerance;
  } cases[] = {
      {"rate over 0.92 s", 10, 100, 100, -1, 55, 9, 0},
      {"capped by the total", 10, 5, 100, -1, 120, 5, 0},
      {"steady state: rate x life", 60, 1000, 0.5f, -1, 120, 30, 1},
      {"stops after its duration", 20, 100, 100, 0.5f, 120, 10, 1},
      {"zero rate emits nothing", 0, 100, 100, -1, 60, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleSystem* system = addEmitter(c.rate, c.total, c.life, c.duration);
    runFrames(c.frames);
    EXPECT_NEAR(static_cast<int>(system->getParticleCount()), c.expected, c.tolerance);
    // Takes the emitter off the stage so that it does not go on running during the next case.
    system->removeFromParent();
  }
}

TEST_F(ParticleSystemTest, ColoursAreClampedToZeroOneAtBirth) {
  ParticleSystem* system = addEmitter(600, 100, 1);
  // Settings on a 0..255 scale, as the game passes them.
  system->setStartColor(Color4F(255, 245, 121, 1));
  system->setStartColorVar(Color4F(255, 245, 121, 1));
  system->setEndColor(Color4F(239, 215, 67, 1));
  system->setEndColorVar(Color4F(239, 215, 67, 1));
  // Ten frames at 600 per second offer 100 particles, the whole total, and with a life of one
  // second none has died yet.
  runFrames(10);
  ASSERT_GT(system->getParticleCount(), 50u);
  int fullRed = 0;
  for (const Particle& p : system->getParticles()) {
    for (float channel : {p.color.r, p.color.g, p.color.b, p.color.a}) {
      EXPECT_GE(channel, 0);
      EXPECT_LE(channel, 1);
    }
    // Exact comparison works here because a channel clamped to 1 at both ends does not move in
    // between.
    if (p.color.r == 1) ++fullRed;
  }
  EXPECT_GT(fullRed, 25);  // about half are born above 1 and clamped
}

// Shows that the clamp is applied to the end points and not to the blended result. Alpha goes from
// 255, clamped to 1, down to 0, so it is 0.5 at half life. Blending the raw values first would
// give 127.5, which would clamp to 1.
TEST_F(ParticleSystemTest, ClampedStartAndEndColoursAreInterpolatedOverTheLife) {
  ParticleSystem* system = addEmitter(60, 1, 1);
  system->setStartColor(Color4F(153, 153, 153, 255));  // clamped: opaque white
  system->setEndColor(Color4F(230, 230, 230, 0));      // clamped: transparent white
  runFrames(1);
  ASSERT_EQ(system->getParticleCount(), 1u);
  // The colour is still exactly the start colour: a particle does not age in the frame that
  // creates it.
  EXPECT_EQ(system->getParticles()[0].color, Color4F(1, 1, 1, 1));
  runFrames(30);
  const Color4F half = system->getParticles()[0].color;
  EXPECT_FLOAT_EQ(half.r, 1);
  EXPECT_NEAR(half.a, 0.5f, 0.01f);
}

TEST_F(ParticleSystemTest, AnEndlessEmitterKeepsItsCount) {
  // The rate times the life equals the total, 50 * 1 = 50, so a slot has to be reused as soon as
  // its particle dies.
  ParticleSystem* system = addEmitter(50, 50, 1);
  runFor(10);
  EXPECT_TRUE(system->isActive());
  // Leaves room for two particles that have died and are not replaced yet. Checking after 10 and
  // again after 20 seconds would show a slow loss that a single look could miss.
  EXPECT_GE(system->getParticleCount(), 48u);
  runFor(10);
  EXPECT_TRUE(system->isActive());
  EXPECT_GE(system->getParticleCount(), 48u);
  EXPECT_LE(system->getParticleCount(), 50u);
}

// The two emitters differ only in the auto-remove flag. Emission ends after 0.1 s and the last
// particles die about 0.5 s later, so after 3 frames both are busy and one second on both are
// finished.
TEST_F(ParticleSystemTest, AutoRemoveTakesAFinishedSystemOffItsParent) {
  ParticleSystem* kept = addEmitter(100, 20, 0.5f, 0.1f);
  ParticleSystem* removed = addEmitter(100, 20, 0.5f, 0.1f);
  removed->setAutoRemoveOnFinish(true);
  runFrames(3);
  EXPECT_GT(removed->getParticleCount(), 0u);
  ASSERT_EQ(scene_->getChildrenCount(), 2u);
  runFor(1);
  ASSERT_EQ(scene_->getChildrenCount(), 1u);
  // The system without the flag stays a child of the scene even though it is inactive and empty.
  EXPECT_EQ(scene_->getChildren()[0], kept);
  EXPECT_FALSE(kept->isActive());
  EXPECT_EQ(kept->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, AutoRemovedSystemsAreFreed) {
  // Counted before the system is made, so the final comparison also catches helper objects that
  // the system created and did not give back.
  const auto before = Ref::liveObjectCount();
  ParticleExplosion* burst = ParticleExplosion::createWithTotalParticles(30);
  burst->setAutoRemoveOnFinish(true);
  burst->setLife(0.3f);
  // Without variation every particle lives exactly 0.3 s, so the burst is surely over within the
  // second that follows.
  burst->setLifeVar(0);
  scene_->addChild(burst);
  runFor(1);
  EXPECT_EQ(scene_->getChildrenCount(), 0u);
  EXPECT_EQ(Ref::liveObjectCount(), before);
}

TEST_F(ParticleSystemTest, TheTotalMayGrowAndShrinkAfterCreation) {
  // 6000 per second is 100 births a frame, so the total is the only thing that holds the count
  // down, and a raised total is filled at once.
  ParticleSystem* system = addEmitter(6000, 10, 100);
  runFrames(2);
  EXPECT_EQ(system->getParticleCount(), 10u);
  system->setTotalParticles(30);
  runFrames(2);
  EXPECT_EQ(system->getParticleCount(), 30u);
  system->setTotalParticles(4);
  // No frame runs in between: lowering the total drops the surplus particles immediately.
  EXPECT_EQ(system->getParticleCount(), 4u);
}

TEST_F(ParticleSystemTest, ATotalBeyondTheMostIsCutWithAWarningBeforeRoomIsTaken) {
  constexpr int kMost = ParticleSystem::kMostTotalParticles;
  struct Case {
    const char* name;
    // A function, so that the system is made inside the loop, after the log has been cleared, and
    // its warning is captured for the right case.
    std::function<ParticleSystem*()> make;
    int total;
    const char* warning;  // "" when nothing is cut
  };
  const Case cases[] = {
      {"created", [] { return ParticleSystem::createWithTotalParticles(2'000'000'000); }, kMost,
       "2000000000 particles cut to 100000"},
      {"preset", [] { return ParticleSmoke::createWithTotalParticles(kMost + 1); }, kMost,
       "100001 particles cut to 100000"},
      {"grown",
       [] {
         ParticleSystem* system = ParticleSystem::createWithTotalParticles(10);
         system->setTotalParticles(std::numeric_limits<int>::max());
         return system;
       },
       kMost, "2147483647 particles cut to 100000"},
      {"atTheMost", [] { return ParticleSystem::createWithTotalParticles(kMost); }, kMost, ""},
  };
  for (const Case& c : cases) {
    // Drops the previous case's warning, which would otherwise spoil the check that nothing was
    // cut.
    LogCapture::clear();
    ParticleSystem* system = c.make();
    ASSERT_NE(system, nullptr) << c.name;
    EXPECT_EQ(system->getTotalParticles(), c.total) << c.name;
    if (*c.warning == '\0') {
      EXPECT_FALSE(LogCapture::contains("cut to", "ParticleSystem")) << c.name;
      continue;
    }
    const std::vector<LogLine> lines = LogCapture::lines();
    // Searches all captured lines, since creating a system may log other things as well; level,
    // tag and the full text must match on the same line.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&c](const LogLine& line) {
      return line.level == LogLevel::Warning && line.tag == "ParticleSystem" && line.text == c.warning;
    })) << c.name;
  }
  // A preset's emission rate follows the count it keeps.
  ParticleSmoke* smoke = ParticleSmoke::createWithTotalParticles(2'000'000'000);
  // The rate is the kept total divided by the life. Worked out from the requested 2,000,000,000 it
  // would be 20,000 times too high.
  EXPECT_FLOAT_EQ(smoke->getEmissionRate(), kMost / smoke->getLife());
}

TEST_F(ParticleSystemTest, AZeroCountSystemIsSafe) {
  ParticleSystem* system = addEmitter(1000, 0, 1, 0.1f);
  system->setAutoRemoveOnFinish(true);
  runFrames(3);
  EXPECT_EQ(system->getParticleCount(), 0u);
  // Three frames are 0.05 s, half the duration, so the system is still on stage when it is
  // restarted.
  system->resetSystem();
  runFor(1);
  // A system that never had a particle must still count as finished once its duration has passed,
  // or it would stay in the scene for good.
  EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

TEST_F(ParticleSystemTest, GravityModeMovesAlongTheAngleAndFallsWithGravity) {
  ParticleSystem* system = addEmitter(60, 1, 10);
  system->setAngle(90);
  system->setSpeed(60);
  system->setGravity(Vec2(0, -20));
  runFrames(1);
  ASSERT_EQ(system->getParticleCount(), 1u);
  // The first frame only creates the particle, so it sits exactly on the source and the second
  // that follows is its full travel time.
  EXPECT_EQ(system->getParticles()[0].position, Vec2(0, 0));
  runFor(1);
  const Particle& p = system->getParticles()[0];
  EXPECT_NEAR(p.position.x, 0, 1e-3f);
  // After one second that is 60 * 1 - 20 / 2 = 50. The tolerance covers moving in steps of a
  // frame, which differs from the formula by roughly 0.17.
  EXPECT_NEAR(p.position.y, 60 - 10, 0.5f);  // v t - g t^2 / 2
  // The direction holds the current velocity, so gravity has taken 20 off the initial 60.
  EXPECT_NEAR(p.direction.y, 40, 0.01f);
}

TEST_F(ParticleSystemTest, RadialAccelerationPushesAwayFromTheSource) {
  ParticleSystem* system = addEmitter(60, 1, 10);
  system->setAngle(0);
  // The speed carries the particle off the source; exactly on it there is no outward direction for
  // the acceleration to follow.
  system->setSpeed(10);
  system->setRadialAccel(100);
  runFrames(1);
  runFor(1);
  const Particle& p = system->getParticles()[0];
  // 10 from the speed plus 100 / 2 = 50 from the acceleration. Stepping by frames adds an error of
  // up to about 0.8, hence the wider tolerance.
  EXPECT_NEAR(p.position.x, 10 + 50, 1.5f);
  EXPECT_NEAR(p.position.y, 0, 1e-3f);
}

TEST_F(ParticleSystemTest, RadiusModeCirclesTheBirthPointWithAGrowingRadius) {
  ParticleSystem* system = addEmitter(60, 1, 1);
  system->setEmitterMode(ParticleSystem::Mode::Radius);
  system->setSourcePosition(Vec2(5, 5));
  system->setAngle(0);
  system->setStartRadius(10);
  system->setEndRadius(60);
  system->setRotatePerSecond(90);
  runFrames(1);
  ASSERT_EQ(system->getParticleCount(), 1u);
  // The source is at x = 5, and a start radius of 10 at angle 0 puts the particle at 15.
  EXPECT_NEAR(system->getParticles()[0].position.x, 15, 1e-3f);
  runFrames(30);
  const Particle& p = system->getParticles()[0];
  // Thirty frames are half of its life, so the radius is halfway from 10 to 60, which is 35,
  // measured from the source and not from the origin.
  EXPECT_NEAR(p.position.distance(Vec2(5, 5)), 35, 0.01f);
  // The angle is taken around the source and turned into degrees: half a second at 90 degrees per
  // second makes 45.
  const float angle = std::atan2(p.position.y - 5, p.position.x - 5) * 180 / 3.14159265f;
  EXPECT_NEAR(angle, 45, 0.01f);
}

TEST_F(ParticleSystemTest, SizeAndSpinGoFromStartToEnd) {
  struct Case {
    float endSize;
    float expectedHalfLifeSize;
  } cases[] = {{ParticleSystem::kStartSizeEqualToEndSize, 20}, {40, 30}, {0, 10}};
  for (const Case& c : cases) {
    ParticleSystem* system = addEmitter(60, 1, 1);
    system->setStartSize(20);
    system->setEndSize(c.endSize);
    system->setStartSpin(0);
    system->setEndSpin(2880);
    // One frame for the birth and 30 to reach half of the one-second life.
    runFrames(31);
    ASSERT_EQ(system->getParticleCount(), 1u);
    EXPECT_NEAR(system->getParticles()[0].size, c.expectedHalfLifeSize, 0.01f);
    EXPECT_NEAR(system->getParticles()[0].rotation, 1440, 0.5f);
    system->removeFromParent();
  }
}

TEST_F(ParticleSystemTest, StopLetsParticlesLiveOnAndResetStartsAfresh) {
  ParticleSystem* system = addEmitter(60, 100, 100);
  runFrames(10);
  const std::size_t count = system->getParticleCount();
  system->stopSystem();
  EXPECT_FALSE(system->isActive());
  runFrames(10);
  // Stopping ends only the emission: with a life of 100 seconds, the count may neither grow nor
  // shrink.
  EXPECT_EQ(system->getParticleCount(), count);
  system->resetSystem();
  EXPECT_TRUE(system->isActive());
  // Read before another frame runs, so the reset itself must have thrown the old particles away.
  EXPECT_EQ(system->getParticleCount(), 0u);
  runFrames(5);
  EXPECT_EQ(system->getParticleCount(), 5u);
}

TEST_F(ParticleSystemTest, ASystemAddedAgainAfterCleanupKeepsSimulating) {
  ParticleSystem* system = addEmitter(60, 100, 100);
  // Holds the system across the removal, when the scene gives up its reference. It is released
  // once the scene has taken it back.
  system->retain();
  system->removeFromParent(true);
  scene_->addChild(system);
  system->release();
  // One particle per frame gives 10, which needs the per-frame update to be running again after
  // the cleanup.
  runFrames(10);
  EXPECT_EQ(system->getParticleCount(), 10u);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
  auto positions = [&] {
    // Reseeding inside the lambda makes both calls start from the same point of the random
    // sequence, before the emitter draws anything.
    seedRandom(1234);
    ParticleSystem* system = addEmitter(600, 50, 2);
    system->setPosVar(Vec2(100, 40));
    system->setAngleVar(180);
    system->setSpeed(50);
    system->setSpeedVar(20);
    runFrames(5);
    std::vector<Vec2> out;
    for (const Particle& p : system->getParticles()) out.push_back(p.position);
    system->removeFromParent();
    return out;
  };
  const std::vector<Vec2> first = positions();
  ASSERT_EQ(first.size(), 50u);
  EXPECT_EQ(positions(), first);
  // Guards against an empty result: without any scatter all positions would be alike and the two
  // runs would match whatever the seed did.
  EXPECT_NE(first[0], first[1]);
}

TEST_F(ParticleSystemTest, PresetsHaveTheirFixedCharacter) {
  const Size window = director().getWinSize();
  ParticleExplosion* burst = ParticleExplosion::create();
  ParticleSmoke* smoke = ParticleSmoke::create();
  ParticleRain* rain = ParticleRain::create();
  EXPECT_EQ(burst->getPosition(), Vec2(window.width / 2, window.height / 2));
  EXPECT_EQ(rain->getPosition(), Vec2(window.width / 2, window.height));
  EXPECT_EQ(smoke->getDuration(), ParticleSystem::kDurationInfinity);
  EXPECT_EQ(rain->getDuration(), ParticleSystem::kDurationInfinity);
  scene_->addChild(burst);
  scene_->addChild(smoke);
  scene_->addChild(rain);
  // Six frames are 0.1 s, by which time the explosion has emitted its whole count; two more take
  // it past the end of its duration.
  runFrames(6);
  EXPECT_EQ(burst->getParticleCount(), static_cast<std::size_t>(ParticleExplosion::kDefaultTotalParticles));
  runFrames(2);
  EXPECT_FALSE(burst->isActive());
  runFor(10);
  EXPECT_TRUE(smoke->isActive());
  EXPECT_TRUE(rain->isActive());
  EXPECT_GT(smoke->getParticleCount(), 100u);
  EXPECT_GT(rain->getParticleCount(), 500u);
  // Rain must fall, so even with the random variation no particle may have an upward or level
  // velocity.
  for (const Particle& p : rain->getParticles()) EXPECT_LT(p.direction.y, 0);
}

TEST_F(ParticleSystemTest, ASmallExplosionStillEmitsItsWholeCount) {
  ParticleExplosion* burst = ParticleExplosion::createWithTotalParticles(25);
  scene_->addChild(burst);
  // Twelve frames, enough for the short emission to end while the particles are still alive. The
  // exact 25 shows that none is lost when a small count is spread over few frames.
  runFor(0.2f);
  EXPECT_EQ(burst->getParticleCount(), 25u);
  EXPECT_FALSE(burst->isActive());
}

TEST_F(ParticleSystemTest, TheSceneDumpShowsTheParticleCount) {
  ParticleSystem* system = addEmitter(60, 100, 100);
  runFrames(7);
  ValueMap fields;
  system->describe(fields);
  EXPECT_EQ(fields.at("particleCount").asInt(), 7);
}

}  // namespace
