#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/stage/Director.h"
#include "shell/CaseName.h"
#include "shell/GameApplication.h"
#include "shell/ShellTest.h"

namespace {

using shelltest::PrintTo;

using Kind = engine::AudioCall::Kind;

class LifecycleTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    engine::AudioEngine::resetForTesting();
    writeAsset("music.ogg", "sound");
    application_.applicationDidFinishLaunching();
  }
  void TearDown() override {
    engine::AudioEngine::resetForTesting();
    ShellTest::TearDown();
  }

  engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }
  engine::RecordingAudioBackend* sound() { return audio()->getRecording(); }

  GameApplication application_;
};

struct MusicCase {
  const char* name;
  bool playing;
  int musicOn;  // -1 = absent
  bool paused;
  bool resumed;
};

class LifecycleMusicTest : public LifecycleTest, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(LifecycleMusicTest, BackgroundPausesOnlyPlayingMusicAndForegroundResumesByTheSetting) {
  const MusicCase& c = GetParam();
  if (c.playing) audio()->playBackgroundMusic("music.ogg", true);
  if (c.musicOn >= 0) settings()->setBoolForKey("musicOn", c.musicOn == 1);
  // Drops the calls made while starting the music, so the counts below cover only the two
  // lifecycle calls.
  sound()->clear();

  application_.applicationDidEnterBackground();
  EXPECT_FALSE(director().isAnimating());
  EXPECT_EQ(sound()->count(Kind::PauseMusic), c.paused ? 1u : 0u);

  application_.applicationWillEnterForeground();
  EXPECT_TRUE(director().isAnimating());
  EXPECT_EQ(sound()->count(Kind::ResumeMusic), c.resumed ? 1u : 0u);
  // Music that was paused with musicOn off stays silent after the return, and music that never
  // played is not started by it.
  EXPECT_EQ(audio()->isBackgroundMusicPlaying(), c.playing && c.resumed);
}

INSTANTIATE_TEST_SUITE_P(States, LifecycleMusicTest,
                         ::testing::Values(MusicCase{"PlayingMusicOnByDefault", true, -1, true, true},
                                           MusicCase{"PlayingMusicOff", true, 0, true, false},
                                           MusicCase{"SilentMusicOn", false, 1, false, false}),
                         shelltest::CaseName());

TEST_F(LifecycleTest, WhileInTheBackgroundNoFrameRuns) {
  runFrames(1);
  // The count is taken as a baseline, since the launch and the first frame may already have added
  // to it. Thirty frames asked for in the background add nothing, and thirty after the return add
  // exactly thirty.
  auto frames = director().getTotalFrames();
  application_.applicationDidEnterBackground();
  runFrames(30);
  EXPECT_EQ(director().getTotalFrames(), frames);

  application_.applicationWillEnterForeground();
  runFrames(30);
  EXPECT_EQ(director().getTotalFrames(), frames + 30);
}

TEST_F(LifecycleTest, TerminatingEndsTheSound) {
  audio()->playBackgroundMusic("music.ogg", true);
  application_.applicationWillTerminate();
  EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
  EXPECT_EQ(sound()->count(Kind::End), 1u);
}

}  // namespace
