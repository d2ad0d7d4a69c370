/*
 * Checks the audio engine by reading the calls that reach a recording backend, so nothing is
 * played. Each test gets a fresh engine and a temporary asset folder, since sounds are looked up
 * as files before a call is passed on. Effects are checked by id, path and arguments; music is
 * checked by the order of its calls and by whether it counts as playing. The last tests cover
 * missing files, ending the engine and swapping the backend.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using engine::AudioCall;
using engine::AudioEngine;
using engine::FileUtils;
using engine::LogCapture;
using engine::RecordingAudioBackend;
using Kind = engine::AudioCall::Kind;
namespace fs = std::filesystem;

namespace {

// An asset root with a few sound files (their content does not matter to the recording backend).
class AudioEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time from sharing, and deleting,
    // one folder.
    root_ = fs::temp_directory_path() / ("audio-assets-" + std::to_string(getpid()));
    fs::create_directories(root_ / "ogg");
    for (const char* name : {"levelDone.wav", "btn.wav", "menu.ogg", "ogg/backgroundmusic.ogg"}) {
      std::ofstream(root_ / name) << "sound";
    }
    FileUtils::resetForTesting();
    FileUtils::getInstance()->setAssetRoot(root_.string());
    // The root is searched before its ogg folder, so "backgroundmusic.ogg" is found although it
    // exists only in the subfolder.
    FileUtils::getInstance()->setSearchResolutionsOrder({"", "ogg"});
    AudioEngine::resetForTesting();
    audio_ = AudioEngine::getInstance();
    // Drops messages logged before this point, so that a test's log checks see its own.
    LogCapture::clear();
  }
  // Both singletons are reset, or the next test would inherit an asset root that is deleted here.
  void TearDown() override {
    AudioEngine::resetForTesting();
    FileUtils::resetForTesting();
    fs::remove_all(root_);
  }

  // Looks up the backend on each call, so after setBackend() it refers to the new one. It needs a
  // recording backend, as the pointer is not checked.
  RecordingAudioBackend& recording() { return *audio_->getRecording(); }
  // Reduces the history to the kinds of call in order, which suits tests that care about the
  // sequence and not the arguments.
  std::vector<Kind> kinds() {
    std::vector<Kind> out;
    for (const AudioCall& call : recording().calls()) out.push_back(call.kind);
    return out;
  }

  fs::path root_;
  // Owned by the engine's singleton, not by the fixture.
  AudioEngine* audio_ = nullptr;
};

}  // namespace

TEST_F(AudioEngineTest, HeadlessRunsRecordInsteadOfPlaying) {
  EXPECT_NE(audio_->getRecording(), nullptr);
}

struct EffectCase {
  const char* name;
  bool loop;
  float pitch, pan, gain;
};

class AudioEffectTest : public AudioEngineTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(AudioEffectTest, AnEffectIsPlayedOnceWithItsArgumentsAndResolvedPath) {
  const EffectCase& c = GetParam();
  const unsigned id = audio_->playEffect("levelDone.wav", c.loop, c.pitch, c.pan, c.gain);

  auto played = recording().effectsPlayed("levelDone.wav");
  ASSERT_EQ(played.size(), 1u);
  // 0 is what playEffect() returns when nothing was played, so a real effect must have another id.
  EXPECT_NE(id, 0u);
  EXPECT_EQ(played[0].effectId, id);
  EXPECT_EQ(played[0].path, (root_ / "levelDone.wav").string());
  EXPECT_EQ(played[0].loop, c.loop);
  EXPECT_EQ(played[0].pitch, c.pitch);
  EXPECT_EQ(played[0].pan, c.pan);
  EXPECT_EQ(played[0].gain, c.gain);
}

INSTANTIATE_TEST_SUITE_P(Arguments, AudioEffectTest,
                         ::testing::Values(EffectCase{"Defaults", false, 1.0f, 0.0f, 1.0f},
                                           EffectCase{"LoopedAndShaped", true, 1.5f, -1.0f, 0.25f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioEngineTest, DefaultEffectArgumentsArePitchOnePanZeroGainOne) {
  audio_->playEffect("btn.wav");
  auto played = recording().effectsPlayed("btn.wav");
  ASSERT_EQ(played.size(), 1u);
  // The id is 1 because SetUp() resets the engine and this is the first effect after it.
  EXPECT_EQ(played[0].describe(), "playEffect 'btn.wav' loop=0 pitch=1 pan=0 gain=1 id=1");
}

// Two effects of the same file must still have separate ids. Stopping all of them is a call of its
// own kind, so one StopEffect call is expected, not more.
TEST_F(AudioEngineTest, EffectsGetDistinctIdsThatStopTheRightOne) {
  const unsigned first = audio_->playEffect("btn.wav");
  const unsigned second = audio_->playEffect("btn.wav", true);
  audio_->stopEffect(first);
  audio_->stopAllEffects();

  EXPECT_NE(first, second);
  auto stopped = recording().callsOf(Kind::StopEffect);
  ASSERT_EQ(stopped.size(), 1u);
  EXPECT_EQ(stopped[0].effectId, first);
  EXPECT_EQ(recording().count(Kind::StopAllEffects), 1u);
}

TEST_F(AudioEngineTest, PreloadAndUnloadNameTheResolvedFile) {
  audio_->preloadEffect("backgroundmusic.ogg");
  audio_->unloadEffect("backgroundmusic.ogg");

  auto preloaded = recording().callsOf(Kind::PreloadEffect, "backgroundmusic.ogg");
  ASSERT_EQ(preloaded.size(), 1u);
  EXPECT_EQ(preloaded[0].path, (root_ / "ogg" / "backgroundmusic.ogg").string());
  EXPECT_EQ(recording().count(Kind::UnloadEffect, "backgroundmusic.ogg"), 1u);
}

struct MusicCase {
  const char* name;
  // Words separated by spaces. The test skips a word it does not know, so a misspelt step shows up
  // only as a missing call.
  const char* steps;  // play, loop (play looping), stop, pause, resume
  // The calls expected to reach the backend; steps that change nothing, such as a second pause,
  // must not appear.
  std::vector<Kind> calls;
  bool playing;
};

class AudioMusicTest : public AudioEngineTest, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(AudioMusicTest, MusicFollowsPlayPauseResumeStop) {
  std::istringstream steps(GetParam().steps);
  for (std::string step; steps >> step;) {
    if (step == "play") audio_->playBackgroundMusic("menu.ogg");
    if (step == "loop") audio_->playBackgroundMusic("menu.ogg", true);
    if (step == "stop") audio_->stopBackgroundMusic();
    if (step == "pause") audio_->pauseBackgroundMusic();
    if (step == "resume") audio_->resumeBackgroundMusic();
  }
  EXPECT_EQ(kinds(), GetParam().calls);
  EXPECT_EQ(audio_->isBackgroundMusicPlaying(), GetParam().playing);
}

// A resume counts only while music is paused: after "pause stop" there is nothing to go on with.
// Playing again while paused starts anew, so it is recorded as PlayMusic and not as ResumeMusic.
INSTANTIATE_TEST_SUITE_P(
    Steps, AudioMusicTest,
    ::testing::Values(
        MusicCase{"Play", "loop", {Kind::PlayMusic}, true},
        MusicCase{"PauseThenResume",
                  "loop pause resume",
                  {Kind::PlayMusic, Kind::PauseMusic, Kind::ResumeMusic},
                  true},
        MusicCase{
            "ResumeAfterStopDoesNothing", "loop stop resume", {Kind::PlayMusic, Kind::StopMusic}, false},
        MusicCase{"ResumeAfterPauseAndStopDoesNothing",
                  "play pause stop resume",
                  {Kind::PlayMusic, Kind::PauseMusic, Kind::StopMusic},
                  false},
        MusicCase{"ResumeBeforeAnyPlayDoesNothing", "resume", {}, false},
        MusicCase{"PausedIsNotPlaying", "loop pause pause", {Kind::PlayMusic, Kind::PauseMusic}, false},
        MusicCase{
            "StopWhenStoppedDoesNothing", "stop loop stop stop", {Kind::PlayMusic, Kind::StopMusic}, false},
        MusicCase{"PlayAgainWhilePaused",
                  "loop pause play",
                  {Kind::PlayMusic, Kind::PauseMusic, Kind::PlayMusic},
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

// Volumes are limited to 0 to 1 before they reach the backend: 3 becomes 1 and -1 becomes 0. The
// getter returns the limited value too.
TEST_F(AudioEngineTest, MusicIsPlayedWithItsLoopFlagAndVolumeIsClamped) {
  audio_->playBackgroundMusic("backgroundmusic.ogg", true);
  audio_->setBackgroundMusicVolume(0.07f);
  audio_->setBackgroundMusicVolume(3.0f);
  audio_->setBackgroundMusicVolume(-1.0f);

  auto played = recording().callsOf(Kind::PlayMusic, "backgroundmusic.ogg");
  ASSERT_EQ(played.size(), 1u);
  EXPECT_TRUE(played[0].loop);
  auto volumes = recording().callsOf(Kind::SetMusicVolume);
  ASSERT_EQ(volumes.size(), 3u);
  EXPECT_FLOAT_EQ(volumes[0].volume, 0.07f);
  EXPECT_FLOAT_EQ(volumes[1].volume, 1.0f);
  EXPECT_FLOAT_EQ(volumes[2].volume, 0.0f);
  EXPECT_FLOAT_EQ(audio_->getBackgroundMusicVolume(), 0.0f);
}

TEST_F(AudioEngineTest, AMissingOrUnnamedSoundPlaysNothingAndIsLogged) {
  audio_->playBackgroundMusic("menu.ogg", true);
  // Empties the call history but leaves the music playing, so the check below sees just what the
  // failed requests did.
  recording().clear();

  EXPECT_EQ(audio_->playEffect("nope.wav"), 0u);
  EXPECT_EQ(audio_->playEffect(""), 0u);
  audio_->playBackgroundMusic("nope.ogg", true);
  audio_->preloadEffect("nope.wav");

  EXPECT_TRUE(recording().calls().empty());
  EXPECT_TRUE(audio_->isBackgroundMusicPlaying());  // the old track goes on
  EXPECT_TRUE(LogCapture::contains("'nope.wav' not found", "AudioEngine"));
  EXPECT_TRUE(LogCapture::contains("no file named", "AudioEngine"));
}

// The pause before end() matters: a paused state that survived would let the later resume through
// to the backend. The engine object itself stays in use after end().
TEST_F(AudioEngineTest, EndStopsEverythingAndLeavesNothingToResume) {
  audio_->playBackgroundMusic("menu.ogg", true);
  audio_->pauseBackgroundMusic();
  AudioEngine::end();
  audio_->resumeBackgroundMusic();

  EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::PlayMusic, Kind::PauseMusic, Kind::End}));
  EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
  EXPECT_NE(audio_->playEffect("btn.wav"), 0u);  // still usable
}

TEST_F(AudioEngineTest, ANewBackendTakesOverTheOldOneIsEndedAndALoweredVolumeCarriesOver) {
  // Reports end() through a flag that lives in the test, because the backend itself may be gone
  // once it has been replaced.
  struct EndFlag : RecordingAudioBackend {
    explicit EndFlag(bool* ended) : ended_(ended) {}
    void end() override { *ended_ = true; }
    bool* ended_;
  };
  bool ended = false;
  audio_->setBackend(std::make_unique<EndFlag>(&ended));
  audio_->setBackgroundMusicVolume(0.5f);
  audio_->playBackgroundMusic("menu.ogg", true);

  // Replacing the backend has to end the old one, forget the playing music and pass the current
  // volume on.
  audio_->setBackend(std::make_unique<RecordingAudioBackend>());

  EXPECT_TRUE(ended);
  EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
  // The new backend starts with an empty history, so this one call must come from the swap itself.
  auto volumes = recording().callsOf(Kind::SetMusicVolume);
  ASSERT_EQ(volumes.size(), 1u);
  EXPECT_FLOAT_EQ(volumes[0].volume, 0.5f);
}
