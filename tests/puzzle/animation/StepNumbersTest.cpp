/*
 * Runs sprites through animation steps frame by frame and compares what they show with values
 * worked out by hand. One parameterised test feeds a step dictionary to a single sprite and
 * samples its position, rotation, scale and opacity at listed moments; the other feeds a waves
 * step and compares grid vertices with a sine formula. Both turn seconds into frames at 60 a
 * second and add one frame for the delayed start of the actions. The moments of a case have to be
 * listed in rising time, since the frame loop only runs forward.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "AnimationFixture.h"
#include "engine/scene/NodeGrid.h"
#include "shell/CaseName.h"

// Each step kind of a sprite run to its end: where the sprite stands, how it is turned, scaled and
// faded at given moments, from the numbers of its step.
namespace {

using engine::ValueMap;
using engine::ValueVector;
using shelltest::PrintTo;

// The sprite's state at `seconds` after the animation started. It starts at (100, 100) inside the
// picture, upright, at scale 1 and fully opaque unless its entry says otherwise.
struct Moment {
  float seconds;
  float x;
  float y;
  float rotation;
  float scale;
  // On the 0 to 255 scale and compared within 1, so a fade may round either way.
  int opacity;
};

// `steps` holds the step values by name and `series` the order in which they run; the cases with a
// single step leave `series` empty. `start` goes into the sprite's entry after the entry has been
// built from the steps.
struct StepCase {
  std::string name;
  ValueMap steps;
  ValueVector series;
  ValueMap start;  // extra sprite-entry keys
  std::vector<Moment> moments;
};

class StepNumbersTest : public AnimationFixture, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepNumbersTest, TheSpriteFollowsTheNumbersOfItsSteps) {
  const StepCase& c = GetParam();
  ValueMap entry = spriteEntry(c.steps, c.series);
  for (const auto& [key, value] : c.start) entry.set(key, value);
  start({{"lid", entry}});
  // Stops the test if the sprite was not made, so that index 0 is not read from an empty list.
  ASSERT_EQ(pictureSprites().size(), 1u);
  engine::Sprite* lid = pictureSprites()[0];
  int framesRun = 0;
  for (const Moment& m : c.moments) {
    // Actions take their first step in the frame after the one that started them.
    const int frames = 1 + static_cast<int>(std::lround(m.seconds * 60));
    // Only the frames still lacking are run, so the moments sample one animation instead of
    // starting it again. Moments at 2, 3 and 4 s need 121, 181 and 241 frames in total, run as
    // 121, 60 and 60. A moment at 0 s still runs one frame.
    runFrames(frames - framesRun);
    framesRun = frames;
    EXPECT_NEAR(lid->getPositionX(), m.x, 0.01) << m.seconds << " s";
    EXPECT_NEAR(lid->getPositionY(), m.y, 0.01) << m.seconds << " s";
    EXPECT_NEAR(lid->getRotation(), m.rotation, 0.01) << m.seconds << " s";
    EXPECT_NEAR(lid->getScale(), m.scale, 1e-4) << m.seconds << " s";
    EXPECT_NEAR(lid->getOpacity(), m.opacity, 1) << m.seconds << " s";
  }
}

// The distance is relative: from (100, 100) a move by (30, -20) ends at (130, 80). The extras are
// set after the three basic keys and carry options such as IsReverse, RepeatCount or EaseIn.
ValueMap moveBy(float x, float y, float duration, ValueMap extra = {}) {
  ValueMap step{{"MoveX", x}, {"MoveY", y}, {"Duration", duration}};
  for (const auto& [key, value] : extra) step.set(key, value);
  return step;
}
ValueMap turnBy(float angle, float duration, ValueMap extra = {}) {
  ValueMap step{{"Angle", angle}, {"Duration", duration}};
  for (const auto& [key, value] : extra) step.set(key, value);
  return step;
}

// Without easing, progress is linear: a scale from 2 to 3 over 2 s stands at 2.5 after 1 s, and a
// fade from 200 to 100 at 150. A repeated move adds its distance again, x going to 130 and then
// 160, while a reversed one takes as long back as out. In the sequence the 1.5 s pause leaves the
// move half done at 2 s, hence 105. Moments past a step's end show that the sprite stays where it
// ended.
INSTANTIATE_TEST_SUITE_P(
    Steps, StepNumbersTest,
    ::testing::Values(
        StepCase{"MoveByItsPointsOverItsDuration",
                 {{"MoveAway", moveBy(30, -20, 2)}},
                 {},
                 {},
                 {{1, 115, 90, 0, 1, 255}, {2, 130, 80, 0, 1, 255}, {3, 130, 80, 0, 1, 255}}},
        StepCase{"AReversedMoveComesBack",
                 {{"MoveAway", moveBy(30, -20, 2, {{"IsReverse", true}})}},
                 {},
                 {},
                 {{2, 130, 80, 0, 1, 255}, {3, 115, 90, 0, 1, 255}, {4, 100, 100, 0, 1, 255}}},
        StepCase{"ARepeatedMoveGoesOnFromWhereItEnded",
                 {{"MoveAway", moveBy(30, -20, 2, {{"RepeatCount", 2}})}},
                 {},
                 {},
                 {{2, 130, 80, 0, 1, 255}, {4, 160, 60, 0, 1, 255}, {5, 160, 60, 0, 1, 255}}},
        // Ease-in of rate 2: a quarter of the way at half time.
        StepCase{"AnEasedMove",
                 {{"MoveAway", moveBy(40, 0, 2, {{"EaseIn", 2}})}},
                 {},
                 {},
                 {{1, 110, 100, 0, 1, 255}, {2, 140, 100, 0, 1, 255}}},
        StepCase{"ATurnIsClockwiseByItsAngle",
                 {{"RotateLid", turnBy(90, 2)}},
                 {},
                 {},
                 {{1, 100, 100, 45, 1, 255}, {2, 100, 100, 90, 1, 255}, {3, 100, 100, 90, 1, 255}}},
        StepCase{"ANegativeAngleTurnsBackAndForthTwice",
                 {{"RotateLid", turnBy(-60, 1, {{"IsReverse", true}, {"RepeatCount", 2}})}},
                 {},
                 {},
                 {{1, 100, 100, -60, 1, 255},
                  {2, 100, 100, 0, 1, 255},
                  {3, 100, 100, -60, 1, 255},
                  {4, 100, 100, 0, 1, 255},
                  {5, 100, 100, 0, 1, 255}}},
        StepCase{"AScaleEndsAtItsFactorWhateverTheStartScale",
                 {{"Scale", ValueMap{{"ScaleFactor", 3}, {"Duration", 2}}}},
                 {},
                 {{"InitScale", 2}},
                 {{0, 100, 100, 0, 2, 255},
                  {1, 100, 100, 0, 2.5f, 255},
                  {2, 100, 100, 0, 3, 255},
                  {3, 100, 100, 0, 3, 255}}},
        StepCase{"AFadeEndsAtItsOpacity",
                 {{"FadeTo", ValueMap{{"Opacity", 100}, {"Duration", 2}}}},
                 {},
                 {{"InitOpacity", 200}},
                 {{1, 100, 100, 0, 1, 150}, {2, 100, 100, 0, 1, 100}}},
        StepCase{"APauseHoldsBackTheRestOfItsSequence",
                 {{"SequenceStart", ""},
                  {"Delay", 1.5},
                  {"MoveAway", moveBy(10, 0, 1)},
                  {"SequenceStop", ValueMap{}}},
                 {"SequenceStart", "Delay", "MoveAway", "SequenceStop"},
                 {},
                 {{1.5f, 100, 100, 0, 1, 255}, {2, 105, 100, 0, 1, 255}, {2.5f, 110, 100, 0, 1, 255}}}),
    shelltest::CaseName());

// The waves step on a 16 x 12 grid with its horizontal waving: each vertex bobs up and down by
// Amplitude x sin(2 pi (WavesCount x progress + column / 16)) and never sideways.
struct WavesCase {
  std::string name;
  float duration;
  int wavesCount;
  float amplitude;
  float seconds;
};

class WavesNumbersTest : public AnimationFixture, public ::testing::WithParamInterface<WavesCase> {};

TEST_P(WavesNumbersTest, TheGridWavesAlongItsWidthByTheStepsNumbers) {
  const WavesCase& c = GetParam();
  start({{"lid", spriteEntry({{"WavesEffect", ValueMap{{"Duration", c.duration},
                                                       {"WavesCount", c.wavesCount},
                                                       {"Amplitude", c.amplitude}}}})}});
  std::vector<engine::NodeGrid*> grids = hostChildren<engine::NodeGrid>();
  ASSERT_EQ(grids.size(), 1u);
  engine::NodeGrid* grid = grids[0];
  runFrames(1 + static_cast<int>(std::lround(c.seconds * 60)));
  // The size is settled first because the loops read vertices up to column 16 and row 12; a grid
  // of n cells has n + 1 vertices along a side.
  ASSERT_EQ(grid->getGridColumns(), 16);
  ASSERT_EQ(grid->getGridRows(), 12);
  const float phase = static_cast<float>(c.wavesCount) * c.seconds / c.duration;
  // Sampling rows 0, 4, 8 and 12 is enough to show that the lift does not depend on the row.
  for (int j = 0; j <= 12; j += 4) {
    for (int i = 0; i <= 16; ++i) {
      const engine::Vec2 at = grid->getVertex(i, j);
      const engine::Vec2 from = grid->getOriginalVertex(i, j);
      // The float 16.f matters: in whole numbers i / 16 would be 0 for the first sixteen columns
      // and the expected wave would be flat.
      const float lift = c.amplitude * std::sin(2 * std::numbers::pi_v<float> * (phase + i / 16.f));
      EXPECT_NEAR(at.y - from.y, lift, 0.01) << i << ", " << j;
      EXPECT_FLOAT_EQ(at.x, from.x) << i << ", " << j;
    }
  }
}

// The first case has a phase of 2 x 1 / 8 = 0.25, so column 0 is lifted by the full 5 and column 4
// by 0. The second has 3 x 3.5 / 6 = 1.75, which puts column 0 at the lowest point, -12.
INSTANTIATE_TEST_SUITE_P(Waves, WavesNumbersTest,
                         ::testing::Values(WavesCase{"AQuarterWaveIn", 8, 2, 5, 1},
                                           WavesCase{"ThreeWavesHalfWay", 6, 3, 12, 3.5f}),
                         shelltest::CaseName());

}  // namespace
