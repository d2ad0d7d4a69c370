/*
 * Checks the resampling that changes the pitch of 16-bit samples, and the rule that turns a
 * requested pitch into a playable one. Both are plain functions, so tables of inputs and exact
 * results cover them.
 */
#include "engine/audio/PitchShift.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using Samples = std::vector<std::int16_t>;

struct ResampleCase {
  const char* name;
  // Channels are interleaved: with two channels, {0, 100, 10, 110} is the frames (0, 100) and (10,
  // 110).
  Samples in;
  int channels;
  float pitch;
  Samples out;
};

class ResampleTest : public ::testing::TestWithParam<ResampleCase> {};

TEST_P(ResampleTest, GivesTheRecordingAtTheNewRate) {
  const ResampleCase& c = GetParam();
  EXPECT_EQ(engine::resampleForPitch(c.in, c.channels, c.pitch), c.out);
}

// The output has (frames - 1) / pitch + 1 frames, rounded down: 5 frames at pitch 2 give 3. In the
// extremes case the midpoint of 32767 and -32768 is -0.5, which is expected as -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResampleTest,
    ::testing::Values(
        ResampleCase{"AsRecorded", {1, 2, 3, 4}, 1, 1.0f, {1, 2, 3, 4}},
        ResampleCase{"OctaveUpTakesEveryOtherFrame", {0, 10, 20, 30, 40}, 1, 2.0f, {0, 20, 40}},
        ResampleCase{"OctaveDownInterpolatesBetweenFrames", {0, 10, 20}, 1, 0.5f, {0, 5, 10, 15, 20}},
        ResampleCase{"StereoFramesStayPaired",
                     {0, 100, 10, 110, 20, 120},
                     2,
                     0.5f,
                     {0, 100, 5, 105, 10, 110, 15, 115, 20, 120}},
        ResampleCase{
            "ExtremesDoNotOverflow", {32767, -32768, 32767}, 1, 0.5f, {32767, -1, -32768, -1, 32767}},
        ResampleCase{"OneFrame", {7, 8}, 2, 3.0f, {7, 8}}, ResampleCase{"NoFrames", {}, 1, 0.5f, {}},
        ResampleCase{"AHalfFrameAtTheEndIsDropped", {1, 2, 3}, 2, 1.0f, {1, 2}},
        ResampleCase{"NoChannels", {1, 2}, 0, 1.0f, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PitchShiftTest, LengthFollowsThePitch) {
  Samples second(22050, 1000);
  EXPECT_EQ(engine::resampleForPitch(second, 1, 1.5f).size(), 14700u);  // 22049 / 1.5 + 1
  // 22049 / 0.25 + 1 = 88197, so a lower pitch makes the sound longer.
  EXPECT_EQ(engine::resampleForPitch(second, 1, 0.25f).size(), 88197u);
}

struct PitchCase {
  float asked;
  float played;
};

class PlayablePitchTest : public ::testing::TestWithParam<PitchCase> {};

TEST_P(PlayablePitchTest, KeepsPitchesAnEarCanUse) {
  EXPECT_FLOAT_EQ(engine::playablePitch(GetParam().asked), GetParam().played);
}

// Pitches are rounded to hundredths and held between 0.25 and 4. Zero, negative, NaN and infinite
// requests fall back to 1, so infinity does not end up at the upper limit as 100 does.
INSTANTIATE_TEST_SUITE_P(Cases, PlayablePitchTest,
                         ::testing::Values(PitchCase{1.0f, 1.0f}, PitchCase{1.5f, 1.5f},
                                           PitchCase{1.234f, 1.23f}, PitchCase{0.1f, 0.25f},
                                           PitchCase{100.0f, 4.0f}, PitchCase{0.0f, 1.0f},
                                           PitchCase{-2.0f, 1.0f},
                                           PitchCase{std::numeric_limits<float>::quiet_NaN(), 1.0f},
                                           PitchCase{std::numeric_limits<float>::infinity(), 1.0f}));

}  // namespace
