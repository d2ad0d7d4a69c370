/*
 * Runs entries of an animation list on the stage of AnimationFixture and compares what appears
 * there with expected numbers. The emitter and strip checks are table driven: each case names a
 * list key, its entry and the numbers to expect, and the test body starts that one entry and looks
 * for the resulting nodes among the children of the host. Emitters are read as soon as the list
 * has started, while strips, bubbles and clouds are followed by running frames, with 60 frames
 * counted as one second. Frames add up within a test, so moments have to be visited in rising
 * order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "AnimationFixture.h"
#include "engine/actions/PointArray.h"
#include "engine/scene/ParticleRain.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Texture2D.h"
#include "puzzle/animation/Bubble.h"
#include "shell/CaseName.h"

// The effects of an animation list against the numbers they are made with: each emitter's
// settings, where the sliding strips stand over their cycles, how far the bubbles show, and the
// height of the houses' clouds.
namespace {

using engine::ValueMap;
using shelltest::PrintTo;

// --- Emitters ------------------------------------------------------------------------------------

using Settings = std::map<std::string, float>;

// Every number an emitter is set up with; positions and spreads also as shares of the window.
Settings settingsOf(const engine::ParticleSystem& p) {
  // Dividing by the window's size lets a case state a place as a share, such as xShare 0.5 for the
  // middle, so its number does not depend on how large the test window is.
  const engine::Size window = engine::Director::getInstance()->getWinSize();
  const engine::Color4F& start = p.getStartColor();
  const engine::Color4F& end = p.getEndColor();
  const engine::Color4F& startVar = p.getStartColorVar();
  const engine::Color4F& endVar = p.getEndColorVar();
  // Everything is stored as a float so that one tolerance check serves all settings; modes and
  // flags become 1 or 0. The names are the vocabulary of the cases below: a new setting has to be
  // added here before a case can use it.
  return {{"duration", p.getDuration()},
          {"life", p.getLife()},
          {"lifeVar", p.getLifeVar()},
          {"angle", p.getAngle()},
          {"angleVar", p.getAngleVar()},
          {"gravityX", p.getGravity().x},
          {"gravityY", p.getGravity().y},
          {"speed", p.getSpeed()},
          {"speedVar", p.getSpeedVar()},
          {"radialAccel", p.getRadialAccel()},
          {"radialAccelVar", p.getRadialAccelVar()},
          {"totalParticles", static_cast<float>(p.getTotalParticles())},
          {"emissionRate", p.getEmissionRate()},
          {"startSize", p.getStartSize()},
          {"startSizeVar", p.getStartSizeVar()},
          {"endSize", p.getEndSize()},
          {"endSizeVar", p.getEndSizeVar()},
          {"startSpin", p.getStartSpin()},
          {"endSpin", p.getEndSpin()},
          {"startR", start.r},
          {"startG", start.g},
          {"startB", start.b},
          {"startA", start.a},
          {"endR", end.r},
          {"endG", end.g},
          {"endB", end.b},
          {"endA", end.a},
          {"startVarR", startVar.r},
          {"startVarA", startVar.a},
          {"endVarR", endVar.r},
          {"endVarA", endVar.a},
          {"gravityMode", p.getEmitterMode() == engine::ParticleSystem::Mode::Gravity ? 1.f : 0.f},
          {"additive", p.isBlendAdditive() ? 1.f : 0.f},
          {"scaleX", p.getScaleX()},
          {"scaleY", p.getScaleY()},
          {"z", static_cast<float>(p.getLocalZOrder())},
          {"xShare", p.getPositionX() / window.width},
          {"yShare", p.getPositionY() / window.height},
          {"posVarX", p.getPosVar().x},
          {"posVarY", p.getPosVar().y},
          {"posVarXShare", p.getPosVar().x / window.width},
          {"posVarYShare", p.getPosVar().y / window.height}};
}

struct EmitterCase {
  std::string name;
  std::string key;
  // Either a map of options or plain true, for effects that are merely switched on.
  engine::Value entry;
  // Its length is also the number of emitters the test demands.
  std::vector<std::string> textures;  // one emitter per picture, in drawing order
  bool raisedBy100;                   // placed 100 points above the ready-made emitter's own place
  // Only the settings named here are compared, so a number left out of a case goes unchecked.
  Settings settings;                  // what every one of the emitters is set up with
};

class EmitterNumbersTest : public AnimationFixture, public ::testing::WithParamInterface<EmitterCase> {};

// Collects the emitters the entry added to the host and checks each against the same settings, and
// against the picture at its own index. No frame is run after start, so the values are the ones
// set at creation.
TEST_P(EmitterNumbersTest, EveryEmitterHasTheSettingsOfItsEffect) {
  const EmitterCase& c = GetParam();
  start({{c.key, c.entry}});
  std::vector<engine::ParticleSystem*> emitters = hostChildren<engine::ParticleSystem>();
  // Stops the test on a mismatch, because the loop uses one index for both the emitters and the
  // textures.
  ASSERT_EQ(emitters.size(), c.textures.size());
  // A second rain emitter that is never added to the host; it serves only as the reference for the
  // place that raisedBy100 cases are measured from.
  engine::RefPtr<engine::ParticleRain> readyMade(engine::ParticleRain::create());
  for (std::size_t i = 0; i < emitters.size(); ++i) {
    const Settings made = settingsOf(*emitters[i]);
    for (const auto& [setting, value] : c.settings) {
      // A misspelt setting name in a case fails here by name instead of making at() throw.
      ASSERT_TRUE(made.contains(setting)) << setting;
      // The tolerance is absolute, so it is strictest for large numbers: near 10000, neighbouring
      // floats are about 0.001 apart, and the emission rate of the fireworks has to match exactly.
      EXPECT_NEAR(made.at(setting), value, 1e-4) << setting << " of emitter " << i;
    }
    ASSERT_NE(emitters[i]->getTexture(), nullptr) << i;
    // Compares only the end of the path, so the folder the picture was loaded from does not
    // matter.
    EXPECT_TRUE(emitters[i]->getTexture()->getPath().ends_with(c.textures[i]))
        << emitters[i]->getTexture()->getPath();
    if (c.raisedBy100) {
      EXPECT_EQ(emitters[i]->getPosition(), readyMade->getPosition() + engine::Vec2(0, 100)) << i;
    }
  }
}

// Shared by the Smoke and Steam cases. Alpha goes from 255 to 0, so a particle is fully faded at
// the end of its life.
const Settings kSmokeColours{{"startR", 153}, {"startG", 153}, {"startB", 153}, {"startA", 255},
                             {"endR", 230},   {"endG", 230},   {"endB", 230},   {"endA", 0}};

// Takes the base by value, so the shared constant stays unchanged. Inserting into a map keeps keys
// that are already there: further settings can be added, but a value of the base cannot be
// overridden this way.
Settings with(Settings settings, const Settings& more) {
  settings.insert(more.begin(), more.end());
  return settings;
}

// Gives Topping_1.png to Topping_11.png in number order, so the Toppings case expects eleven
// emitters whose order among the children follows the numbers.
std::vector<std::string> toppings() {
  std::vector<std::string> files;
  for (int i = 1; i <= 11; ++i) files.push_back("Topping_" + std::to_string(i) + ".png");
  return files;
}

// A z written as a sum is the picture's z of 4 plus the effect's own offset: Smoke with ZOrder 2
// expects 6, while Rain stands at a fixed 10. The Stars shares describe a band: x 0.5 with a
// spread of 0.5 covers the whole width, y 0.8 with a spread of 0.2 the heights from 0.6 to 1. For
// the fireworks, 10000 particles a second over 0.1 s come to the total of 1000.
INSTANTIATE_TEST_SUITE_P(
    Effects, EmitterNumbersTest,
    ::testing::Values(
        EmitterCase{"Smoke",
                    "Smoke01",
                    ValueMap{{"InitPositionX", 20}, {"InitPositionY", 30}, {"Angle", 60}, {"ZOrder", 2}},
                    {"smoke.png"},
                    false,
                    with(kSmokeColours, {{"duration", 20},
                                         {"angle", 60},
                                         {"gravityX", 0},
                                         {"gravityY", 10},
                                         {"startSize", 20},
                                         {"endSize", 65},
                                         {"scaleX", 1 / 1.5f},
                                         {"scaleY", 1 / 1.5f},
                                         {"z", 4 + 2}})},
        EmitterCase{"Steam",
                    "Steam01cup",
                    ValueMap{{"ZOrder", 1},
                             {"InitPositionX", 30},
                             {"InitPositionY", 40},
                             {"EndSize", 50},
                             {"TotalParticles", 50}},
                    {"steam.png"},
                    false,
                    with(kSmokeColours, {{"duration", 20},
                                         {"angle", 90},
                                         {"angleVar", 30},
                                         {"gravityX", 0},
                                         {"gravityY", 10},
                                         {"life", 6},
                                         {"totalParticles", 50},
                                         {"emissionRate", 8},
                                         {"startSize", 0},
                                         {"startSizeVar", 0},
                                         {"endSize", 50},
                                         {"scaleX", 1 / 1.5f},
                                         {"scaleY", 1 / 1.5f},
                                         {"z", 4 + 1}})},
        EmitterCase{
            "Rain",
            "Rain01",
            true,
            {"rainDrop.png"},
            true,
            {{"scaleX", 3}, {"scaleY", 6}, {"speed", 60}, {"life", 4}, {"emissionRate", 50}, {"z", 10}}},
        EmitterCase{
            "Toppings",
            "ToppingFalls",
            true,
            toppings(),
            true,
            {{"scaleX", 3},       {"scaleY", 3},     {"angle", 270},   {"angleVar", 10}, {"gravityX", 0},
             {"gravityY", -10},   {"speed", 60},     {"life", 2},      {"lifeVar", 0},   {"emissionRate", 30},
             {"startSizeVar", 1}, {"endSizeVar", 1}, {"startR", 255},  {"startA", 255},  {"endR", 255},
             {"endA", 255},       {"startVarR", 10}, {"startVarA", 0}, {"endVarR", 10},  {"endVarA", 0},
             {"z", 4 + 1}}},
        EmitterCase{"Stars",
                    "Stars01",
                    ValueMap{{"ZOrder", 2}},
                    {"particle-stars.png"},
                    false,
                    {{"totalParticles", 80}, {"gravityMode", 1},     {"duration", 10}, {"angle", 0},
                     {"gravityX", 0},        {"gravityY", 0},        {"life", 20},     {"emissionRate", 10},
                     {"startSize", 20},      {"startSizeVar", 5},    {"endSize", -1},  {"startSpin", 0},
                     {"endSpin", 2880},      {"startR", 255},        {"startA", 100},  {"endR", 255},
                     {"endA", 255},          {"additive", 0},        {"xShare", 0.5f}, {"yShare", 0.8f},
                     {"posVarXShare", 0.5f}, {"posVarYShare", 0.2f}, {"z", 4 + 2}}},
        EmitterCase{"FireworksBursts",
                    "Fireworks01",
                    ValueMap{{"ZOrder", 3}},
                    {"fire.png", "fire.png", "fire.png", "fire.png"},
                    false,
                    {{"totalParticles", 1000}, {"gravityMode", 1}, {"duration", 0.1f},  {"life", 1.4f},
                     {"lifeVar", 0.4f},        {"speed", 60},      {"speedVar", 60},    {"angle", 90},
                     {"angleVar", 360},        {"gravityX", 0},    {"gravityY", -50},   {"radialAccel", 0},
                     {"radialAccelVar", 0},    {"startSize", 13},  {"startSizeVar", 4}, {"endSize", -1},
                     {"emissionRate", 10000},  {"posVarX", 10},    {"posVarY", 10},     {"additive", 1},
                     {"startVarR", 0.5f},      {"startVarA", 0},   {"endVarR", 0.5f},   {"z", 4 + 3}}}),
    shelltest::CaseName());

// --- Sliding strips --------------------------------------------------------------------------------

// A coordinate made of points, strip widths and window sizes (the window's width for x, its
// height for y).
struct Coord {
  // A fixed offset, such as the one point by which tiles overlap, or -50 for a strip hung 50
  // points below the window's top edge.
  float points = 0;
  // Multiples of the strip's own width; with 852-point tiles, {1, -0.75} means 1 - 639 = -638.
  float strips = 0;
  float windows = 0;
};

// Where both strips should be at a given time after the start. Moments of a case are listed in
// rising order, because the test can only run forward from one to the next.
struct StripMoment {
  float seconds;
  Coord firstX;
  Coord secondX;
};

// Tells stripsOf how to recognise the pair: tiles by their tags, waves by their z of 8, clouds as
// the sprites left over once picture and tiles are set aside.
enum class Strips { Tiles, Waves, Clouds };

struct StripCase {
  std::string name;
  std::string key;
  ValueMap entry;
  Strips strips;
  // The point of the strip that its position refers to. Clouds travelling right use their top
  // right corner, so x = 0 puts them just outside the left edge; clouds travelling left use the
  // top left corner and start at the window's full width.
  engine::Vec2 anchor;
  // Only points and windows count here; the test does not use the strips part for a height.
  Coord y;
  // Tiles with Duration 4 show the pattern: the first covers one strip width in 4 s, jumps back to
  // 1 - 852 = -851, and at 5 s has moved on by a quarter strip, 213 points, to -638. The second,
  // which began at -851, has covered 1065 points by then and stands at 214.
  std::vector<StripMoment> moments;
};

class StripNumbersTest : public AnimationFixture, public ::testing::WithParamInterface<StripCase> {
 protected:
  // Returns the pair in the order of the host's children, or by tag for tiles. A null in the
  // result means the strips were not found, which the test turns into a failure.
  std::pair<engine::Node*, engine::Node*> stripsOf(Strips strips) const {
    std::vector<engine::Node*> found;
    for (engine::Sprite* sprite : hostChildren<engine::Sprite>()) {
      // The finished picture is a sprite of the host as well and would otherwise count as a cloud.
      if (sprite == picture.get()) continue;
      const bool tile = sprite->getTag() == CustomAnimation::kTagFirstTile ||
                        sprite->getTag() == CustomAnimation::kTagSecondTile;
      if ((strips == Strips::Waves && sprite->getLocalZOrder() == 8) || (strips == Strips::Clouds && !tile))
        found.push_back(sprite);
    }
    if (strips == Strips::Tiles) {
      return {host->getChildByTag(CustomAnimation::kTagFirstTile),
              host->getChildByTag(CustomAnimation::kTagSecondTile)};
    }
    // Any number other than two is treated as not found, so a missing strip or an extra sprite
    // cannot be mistaken for a valid pair.
    if (found.size() != 2) return {nullptr, nullptr};
    return {found[0], found[1]};
  }
};

TEST_P(StripNumbersTest, TheStripsStandWhereTheirCyclesBringThem) {
  const StripCase& c = GetParam();
  start({{c.key, c.entry}});
  auto [first, second] = stripsOf(c.strips);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  const engine::Size window = director().getWinSize();
  // The first strip's width is used for the coordinates of both.
  const float strip = first->getContentSize().width;
  auto x = [&](const Coord& at) { return at.points + at.strips * strip + at.windows * window.width; };
  const float y = c.y.points + c.y.windows * window.height;
  EXPECT_EQ(first->getAnchorPoint(), c.anchor);
  EXPECT_EQ(second->getAnchorPoint(), c.anchor);
  int framesRun = 0;
  for (const StripMoment& m : c.moments) {
    // The extra frame is the one before the actions take their first step. So 0 s is frame 1, with
    // the strips still where they were placed, and 7.5 s is frame 451. Rounding keeps a product
    // just under a whole number from losing a frame.
    const int frames = 1 + static_cast<int>(std::lround(m.seconds * 60));
    // Runs only the frames still missing: going from 2 s to 5 s means 301 - 121 = 180.
    runFrames(frames - framesRun);
    framesRun = frames;
    // Tight enough to notice a single frame of drift: a tile with Duration 4 moves 852 / 240 =
    // 3.55 points a frame.
    EXPECT_NEAR(first->getPositionX(), x(m.firstX), 0.05) << m.seconds << " s";
    EXPECT_NEAR(second->getPositionX(), x(m.secondX), 0.05) << m.seconds << " s";
    EXPECT_FLOAT_EQ(first->getPositionY(), y) << m.seconds << " s";
    EXPECT_FLOAT_EQ(second->getPositionY(), y) << m.seconds << " s";
  }
}

// Tiles and waves: each jump lands one point inside the other strip; clouds come back to their
// start after each crossing, the second one cloud width behind. No moment falls on a jump.
INSTANTIATE_TEST_SUITE_P(Strips, StripNumbersTest,
                         ::testing::Values(StripCase{"TilesTravellingRight",
                                                     "MoveBackground",
                                                     {{"Duration", 4}},
                                                     Strips::Tiles,
                                                     {0, 0},
                                                     {0, 0, 0},
                                                     {{0, {0, 0}, {1, -1}},
                                                      {2, {0, 0.5f}, {1, -0.5f}},
                                                      {5, {1, -0.75f}, {1, 0.25f}},
                                                      {9, {1, 0.25f}, {2, -0.75f}}}},
                                           StripCase{"TilesTravellingLeft",
                                                     "MoveBackground",
                                                     {{"Duration", -4}},
                                                     Strips::Tiles,
                                                     {0, 0},
                                                     {0, 0, 0},
                                                     {{0, {0, 0}, {-1, 1}},
                                                      {2, {0, -0.5f}, {-1, 0.5f}},
                                                      {5, {-1, 0.75f}, {-1, -0.25f}},
                                                      {9, {-1, -0.25f}, {-2, 0.75f}}}},
                                           StripCase{"WavesTravellingLeftAtTheirHeight",
                                                     "MoveWaves",
                                                     {{"Duration", -6}, {"PositionY", 160}},
                                                     Strips::Waves,
                                                     {0, 0},
                                                     {160, 0, 0},
                                                     {{0, {0, 0}, {-1, 1}},
                                                      {3, {0, -0.5f}, {-1, 0.5f}},
                                                      {7.5f, {-1, 0.75f}, {-1, -0.25f}}}},
                                           StripCase{"CloudsTravellingRight",
                                                     "MoveClouds",
                                                     {{"Duration", 10}},
                                                     Strips::Clouds,
                                                     {1, 1},
                                                     {-50, 0, 1},
                                                     {{0, {0, 0, 0}, {0, 0, 0}},
                                                      {5, {0, 0.5f, 0.5f}, {0, -0.5f, 0.5f}},
                                                      {15, {0, 0.5f, 0.5f}, {0, -0.5f, 0.5f}}}},
                                           StripCase{"CloudsTravellingLeft",
                                                     "MoveClouds",
                                                     {{"Duration", -10}},
                                                     Strips::Clouds,
                                                     {0, 1},
                                                     {-50, 0, 1},
                                                     {{0, {0, 0, 1}, {0, 0, 1}},
                                                      {5, {0, -0.5f, 0.5f}, {0, 0.5f, 0.5f}},
                                                      {15, {0, -0.5f, 0.5f}, {0, 0.5f, 0.5f}}}}),
                         shelltest::CaseName());

// --- Bubbles ---------------------------------------------------------------------------------------

class BubbleNumbersTest : public AnimationFixture {};

// A background bubble fades in to half seen over 1 s, at a scale of 1.5 + r / 4 with r in
// [-2, 2), and rises so for at least 2 s; its first rise ends within 8 + 1 + 6 s.
TEST_F(BubbleNumbersTest, ABackgroundBubbleRisesHalfSeen) {
  engine::Node* tile = host->getChildByTag(CustomAnimation::kTagFirstTile);
  // One path serves all five bubbles, and the reference held here keeps it alive until the test
  // ends.
  engine::RefPtr<engine::PointArray> path(CustomAnimation::CreateSplinePathPoints(640, 100, 6));
  std::vector<Bubble*> bubbles;
  for (int i = 0; i < 5; ++i) {
    Bubble* bubble = Bubble::create(path.get(), {0.1f * static_cast<float>(i), 0.1f});
    ASSERT_NE(bubble, nullptr);
    tile->addChild(bubble);
    bubble->startAnimation();
    bubbles.push_back(bubble);
  }
  // These three lists run parallel to the bubbles, each holding one bubble's record over its first
  // rise.
  std::vector<int> brightest(bubbles.size(), 0);
  std::vector<int> framesAtBrightest(bubbles.size(), 0);
  std::vector<float> largest(bubbles.size(), 0);
  // 15 s is the longest a first rise can take, 8 + 1 + 6, so every bubble should finish its first
  // rise within the loop.
  for (int frame = 0; frame < 15 * 60; ++frame) {
    runFrames(1);
    for (std::size_t i = 0; i < bubbles.size(); ++i) {
      if (bubbles[i]->getRestartsLeft() < 10) continue;  // the first rise only
      const int opacity = bubbles[i]->getOpacity();
      // A new maximum restarts the count at 1, an equal value adds one and a dimmer one leaves it
      // alone: opacities 148, 150, 150, 90 give 1, 1, 2, 2. This has to come before brightest is
      // updated, or no value would ever exceed it and frames at dimmer levels would stay in the
      // count.
      framesAtBrightest[i] = opacity > brightest[i] ? 1 : framesAtBrightest[i] + (opacity == brightest[i]);
      brightest[i] = std::max(brightest[i], opacity);
      largest[i] = std::max(largest[i], bubbles[i]->getScale());
    }
  }
  for (std::size_t i = 0; i < bubbles.size(); ++i) {
    // Confirms that the figures below cover a complete first rise and not one cut short by the end
    // of the loop.
    EXPECT_LT(bubbles[i]->getRestartsLeft(), 10) << "its first rise has ended";
    EXPECT_EQ(brightest[i], 150) << i;
    // At least 2 s at full brightness, counted in frames.
    EXPECT_GE(framesAtBrightest[i], 2 * 60) << i;
    // The bounds follow from the scale formula: 1.5 - 2 / 4 = 1 is included, 1.5 + 2 / 4 = 2 is
    // not.
    EXPECT_GE(largest[i], 1) << i;
    EXPECT_LT(largest[i], 2) << i;
  }
}

// A picture bubble starts its k-th rise after k x Delay seconds and fades in to full over 5 s.
TEST_F(BubbleNumbersTest, APictureBubbleFadesInFullyOverFiveSeconds) {
  start({{"Bubbles01a", pictureBubbles(0.5f)}});
  std::vector<engine::Sprite*> bubbles = pictureSprites();
  // Has to hold before bubbles are picked by index.
  ASSERT_EQ(bubbles.size(), 100u);
  runFrames(1 + 180);  // 3 s: the first is half way in, the second 2 s in
  // The first rise begins after one delay of 0.5 s, leaving 2.5 s of the 5 s fade: 127.5, so 127
  // and 128 both pass. The second begins after 1 s and is at 102.
  EXPECT_NEAR(bubbles[0]->getOpacity(), 255 * 2.5f / 5, 1);
  EXPECT_NEAR(bubbles[1]->getOpacity(), 255 * 2.0f / 5, 1);
  EXPECT_FLOAT_EQ(bubbles[0]->getScale(), 0.8f);
}

// --- The houses' clouds ----------------------------------------------------------------------------

class HousesCloudTest : public AnimationFixture {};

// Each cloud crosses the sky at its own height between 450 and 639 points.
TEST_F(HousesCloudTest, EachCloudCrossesAtAHeightFrom450To639) {
  // Set after SetUp has built the level but before start hands it to the animation. The list
  // itself stays empty, so the clouds do not come from any of its entries.
  level->levelsPlist = "houses_levels.plist";
  start({});
  // Clouds of earlier rounds can still be on the host, so this set makes sure each one is measured
  // once.
  std::set<engine::Node*> seen;
  std::vector<float> heights;
  for (int cloud = 0; cloud < 12; ++cloud) {
    runFor(3);
    // Over the 12 rounds these extra frames add up to 24, or 0.4 s, too little to bring in a
    // thirteenth cloud.
    runFrames(2);  // the cloud made at the tick takes its first step
    for (engine::Node* child : host->getChildren()) {
      // The tag is tested first, so only clouds enter the set; insert reports false for one
      // already met.
      if (child->getTag() != CustomAnimation::kTagCloud || !seen.insert(child).second) continue;
      heights.push_back(child->getPositionY());
    }
  }
  // One new cloud per 3 s round. It also guarantees that the list is not empty when its smallest
  // element is read below.
  ASSERT_EQ(heights.size(), 12u);
  for (float height : heights) {
    // The limits lie slightly outside 450 and 639, so a height at either end of the range passes.
    EXPECT_GE(height, 449);
    EXPECT_LT(height, 641);
  }
  // Clouds bunched together high in the sky would pass the range check, so at least one of the
  // twelve has to be in the lowest 50 points.
  EXPECT_LT(*std::min_element(heights.begin(), heights.end()), 500) << "the heights spread from 450 up";
}

}  // namespace
