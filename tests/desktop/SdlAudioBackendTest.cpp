/*
 * Plays short generated sound files through SdlAudioBackend on SDL's dummy device and checks what
 * the backend reports as sounding. The files are written into one folder shared by the whole
 * program, while every test opens a backend of its own. Tests start sounds under ids they choose,
 * ask about those ids, and then read the captured log, because a failed load shows up there. The
 * last test gives the backend away to AudioEngine and keeps watching it through a plain pointer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "SdlAudioBackend.h"
#include "desktop/SoundFiles.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "support/TemporaryFolder.h"

namespace {

// The device is SDL's silent one: it mixes in real time like a sound card, so sounds run on while
// the test looks at them (they last ten seconds, far longer than any test).
class SdlAudioBackendTest : public ::testing::Test {
 protected:
  // Runs once for each suite built on this fixture, so for the plain tests and again for the
  // format tests; both use the same folder().
  static void SetUpTestSuite() {
    // Must come before any backend opens, since SDL reads the variable when it starts audio; the 1
    // replaces a value already set.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testsupport::TemporaryFolder& files = folder();
    ASSERT_TRUE(soundfiles::writeWav(files / "tone.wav", 10));
    ASSERT_TRUE(soundfiles::writeOgg(files / "tone.ogg", 10));
    // Starts with the Ogg page marker but holds no page, so the file is found and the load fails
    // on its contents.
    files.write("broken.ogg", "OggS but nothing after it");
  }
  // Made on the first call and kept until the process exits, so the files outlive each single
  // test.
  static testsupport::TemporaryFolder& folder() {
    static testsupport::TemporaryFolder instance;
    return instance;
  }
  static std::string path(const std::string& name) { return folder() / name; }

  void SetUp() override {
    // Cleared before opening, so that failures() also sees what open() logs but nothing from
    // earlier tests.
    engine::LogCapture::clear();
    backend_ = SdlAudioBackend::open();
    ASSERT_TRUE(backend_) << "the dummy audio device did not open";
  }

  // Log lines of the backend that report a failure.
  static std::size_t failures() {
    // Only zero is a meaningful result: a line holding both words would count twice.
    return engine::LogCapture::count("cannot", "SdlAudio") + engine::LogCapture::count("dropped", "SdlAudio");
  }

  std::unique_ptr<SdlAudioBackend> backend_;
};

class SdlAudioFormatTest : public SdlAudioBackendTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SdlAudioFormatTest, AnEffectSoundsUntilItIsStopped) {
  backend_->playEffect(1, GetParam(), path(GetParam()), false, 1.0f, -0.5f, 0.8f);
  EXPECT_TRUE(backend_->isEffectSounding(1));
  backend_->stopEffect(1);
  EXPECT_FALSE(backend_->isEffectSounding(1));
  EXPECT_EQ(failures(), 0u);
}

TEST_P(SdlAudioFormatTest, MusicPlaysPausesResumesAndStops) {
  backend_->setMusicVolume(0.07f);
  backend_->playMusic(GetParam(), path(GetParam()), true);
  EXPECT_TRUE(backend_->isMusicSounding());
  backend_->pauseMusic();
  backend_->resumeMusic();
  EXPECT_TRUE(backend_->isMusicSounding());
  backend_->stopMusic();
  EXPECT_FALSE(backend_->isMusicSounding());
  EXPECT_EQ(failures(), 0u);
}

// Test names may not contain a dot, so the five characters of "tone." are cut: "tone.wav" becomes
// "wav". A new file name needs the same prefix length.
INSTANTIATE_TEST_SUITE_P(Formats, SdlAudioFormatTest, ::testing::Values("tone.wav", "tone.ogg"),
                         [](const auto& info) { return std::string(info.param).substr(5); });

TEST_F(SdlAudioBackendTest, ManyEffectsSoundAtOnceEachUnderItsOwnId) {
  // More than the mixer's first channels: it grows.
  for (unsigned id = 1; id <= 40; ++id) backend_->playEffect(id, "tone.wav", path("tone.wav"), true, 1, 0, 1);
  for (unsigned id = 1; id <= 40; ++id) EXPECT_TRUE(backend_->isEffectSounding(id)) << id;
  // Stopping one id must leave its neighbour alone, although both play the same loaded sound.
  backend_->stopEffect(7);
  EXPECT_FALSE(backend_->isEffectSounding(7));
  EXPECT_TRUE(backend_->isEffectSounding(8));
  EXPECT_EQ(backend_->loadedEffectCount(), 1u);  // one sound, loaded once
  backend_->stopAllEffects();
  for (unsigned id = 1; id <= 40; ++id) EXPECT_FALSE(backend_->isEffectSounding(id)) << id;
  EXPECT_EQ(failures(), 0u);
}

TEST_F(SdlAudioBackendTest, UnloadingASoundingEffectStopsItFirst) {
  backend_->preloadEffect("tone.ogg", path("tone.ogg"));
  EXPECT_EQ(backend_->loadedEffectCount(), 1u);
  backend_->playEffect(3, "tone.ogg", path("tone.ogg"), true, 1, 1, 1);
  backend_->unloadEffect("tone.ogg", path("tone.ogg"));
  EXPECT_FALSE(backend_->isEffectSounding(3));
  EXPECT_EQ(backend_->loadedEffectCount(), 0u);
  // It can be played again afterwards.
  backend_->playEffect(4, "tone.ogg", path("tone.ogg"), false, 1, 0, 1);
  EXPECT_TRUE(backend_->isEffectSounding(4));
}

TEST_F(SdlAudioBackendTest, UnreadableSoundsPlayNothingAndSaySo) {
  backend_->playEffect(1, "broken.ogg", path("broken.ogg"), false, 1, 0, 1);
  backend_->playMusic("missing.ogg", path("missing.ogg"), true);
  EXPECT_FALSE(backend_->isEffectSounding(1));
  EXPECT_FALSE(backend_->isMusicSounding());
  EXPECT_TRUE(engine::LogCapture::contains("effect 'broken.ogg' cannot be loaded", "SdlAudio"));
  EXPECT_TRUE(engine::LogCapture::contains("music 'missing.ogg' cannot be played", "SdlAudio"));
}

TEST_F(SdlAudioBackendTest, AnotherPitchPlaysAResampledCopyMadeOncePerPitch) {
  backend_->playEffect(1, "tone.wav", path("tone.wav"), true, 1.0f, 0, 1);
  backend_->playEffect(2, "tone.wav", path("tone.wav"), true, 2.0f, 0, 1);
  backend_->playEffect(3, "tone.wav", path("tone.wav"), true, 0.5f, 0, 1);
  backend_->playEffect(4, "tone.wav", path("tone.wav"), true, 2.0f, 0, 1);
  // NaN equals nothing, not even itself, so it could never be found again as the pitch of a
  // finished copy.
  backend_->playEffect(5, "tone.wav", path("tone.wav"), true, std::nanf(""), 0, 1);
  for (unsigned id = 1; id <= 5; ++id) EXPECT_TRUE(backend_->isEffectSounding(id)) << id;
  const std::size_t recorded = backend_->effectFrames(1);
  // Without a real length the comparisons below would prove little: with 0 frames they would all
  // hold.
  ASSERT_GT(recorded, 1000u);
  // Length goes with 1 / pitch: 441000 recorded frames would give 220500 at pitch 2 and 882000 at
  // 0.5. The tolerance leaves room for rounding.
  EXPECT_NEAR(backend_->effectFrames(2), recorded / 2.0, 1);  // an octave up lasts half as long
  EXPECT_NEAR(backend_->effectFrames(3), recorded * 2.0, 2);
  EXPECT_EQ(backend_->effectFrames(4), backend_->effectFrames(2));
  EXPECT_EQ(backend_->effectFrames(5), recorded);  // no pitch at all plays as recorded
  EXPECT_EQ(backend_->loadedEffectCount(), 1u);
  EXPECT_EQ(backend_->pitchedEffectCount(), 2u);  // 2 and 0.5, each made once
  EXPECT_EQ(failures(), 0u);

  // Unloading the sound stops and lets go of its copies too.
  backend_->unloadEffect("tone.wav", path("tone.wav"));
  for (unsigned id = 1; id <= 5; ++id) EXPECT_FALSE(backend_->isEffectSounding(id)) << id;
  EXPECT_EQ(backend_->pitchedEffectCount(), 0u);
  // A pitch not used before, so both the sound and a copy have to be made afresh after the unload.
  backend_->playEffect(6, "tone.wav", path("tone.wav"), false, 1.5f, 0, 1);
  EXPECT_TRUE(backend_->isEffectSounding(6));
}

TEST_F(SdlAudioBackendTest, EndSilencesEverythingAndTheBackendPlaysOnAfterwards) {
  backend_->playMusic("tone.ogg", path("tone.ogg"), true);
  backend_->playEffect(1, "tone.wav", path("tone.wav"), true, 1, 0, 1);
  backend_->end();
  EXPECT_FALSE(backend_->isMusicSounding());
  EXPECT_FALSE(backend_->isEffectSounding(1));
  EXPECT_EQ(backend_->loadedEffectCount(), 0u);
  // end() dropped the loaded sound, so this call has to load it again on the same backend.
  backend_->playEffect(2, "tone.wav", path("tone.wav"), false, 1, 0, 1);
  EXPECT_TRUE(backend_->isEffectSounding(2));
}

// The game's sound engine on the device: its file lookup, its music state and the backend agree.
TEST_F(SdlAudioBackendTest, TheSoundEnginePlaysThroughTheDevice) {
  engine::AudioEngine::resetForTesting();
  auto* audio = engine::AudioEngine::getInstance();
  // Taken before the move, which leaves backend_ null.
  SdlAudioBackend* device = backend_.get();
  audio->setBackend(std::move(backend_));
  audio->playBackgroundMusic(path("tone.ogg"), true);
  EXPECT_TRUE(audio->isBackgroundMusicPlaying());
  EXPECT_TRUE(device->isMusicSounding());
  unsigned id = audio->playEffect(path("tone.wav"), false, 1, 0.3f, 0.5f);
  EXPECT_TRUE(device->isEffectSounding(id));
  audio->pauseBackgroundMusic();
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  engine::AudioEngine::end();
  // The pointer is still used here, so the test relies on end() keeping the backend alive; nothing
  // touches it after the reset below.
  EXPECT_FALSE(device->isEffectSounding(id));
  EXPECT_FALSE(device->isMusicSounding());
  engine::AudioEngine::resetForTesting();
  EXPECT_EQ(failures(), 0u);
}

}  // namespace
