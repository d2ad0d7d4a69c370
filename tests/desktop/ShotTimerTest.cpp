#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ShotTimer.h"
#include "shell/CaseName.h"
#include "support/TemporaryFolder.h"

namespace {

using shelltest::PrintTo;

struct ShotRun {
  const char* name;
  double interval;
  std::vector<double> frames;       // dt of each frame
  std::vector<int> shotAfterFrame;  // 1-based frame numbers that give a shot
};

class ShotTimerTest : public ::testing::TestWithParam<ShotRun> {};

TEST_P(ShotTimerTest, ShotsFallDueEveryIntervalOfGameTime) {
  testsupport::TemporaryFolder folder;
  ShotTimer timer(GetParam().interval, folder / "shots");
  std::vector<int> shots;
  std::vector<std::string> files;
  for (std::size_t frame = 0; frame < GetParam().frames.size(); ++frame) {
    std::string file = timer.advance(GetParam().frames[frame]);
    if (file.empty()) continue;
    shots.push_back(static_cast<int>(frame) + 1);
    files.push_back(std::filesystem::path(file).filename().string());
  }
  EXPECT_EQ(shots, GetParam().shotAfterFrame);
  EXPECT_EQ(timer.shotsTaken(), static_cast<int>(shots.size()));
  for (std::size_t i = 0; i < files.size(); ++i) {
    char expected[32];
    std::snprintf(expected, sizeof expected, "shot-%05zu.png", i + 1);
    EXPECT_EQ(files[i], expected);
  }
  EXPECT_TRUE(std::filesystem::is_directory(folder / "shots"));
}

std::vector<double> framesOf(int count, double dt) {
  return std::vector<double>(count, dt);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ShotTimerTest,
    ::testing::Values(
        // 1/60 s frames add up to a quarter second only approximately: still every 15th frame.
        ShotRun{"QuarterSecondAtSixtyFrames", 0.25, framesOf(61, 1.0f / 60), {15, 30, 45, 60}},
        ShotRun{"EveryFrame", 1.0 / 60, framesOf(3, 1.0 / 60), {1, 2, 3}},
        // A long frame gives one shot, not a burst of the missed ones, and the count goes on from it.
        ShotRun{"LongFrameGivesOneShot", 0.1, {0.05, 0.5, 0.05, 0.05}, {2, 4}},
        ShotRun{"StillFramesGiveNone", 0.1, {0, 0, 0, -1}, {}}),
    shelltest::CaseName());

TEST(ShotTimerOffTest, NoIntervalMeansNoShots) {
  ShotTimer timer;
  EXPECT_FALSE(timer.isOn());
  EXPECT_EQ(timer.advance(10), "");
}

}  // namespace
