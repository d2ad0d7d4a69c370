/*
 * Operates the settings screen by tapping its buttons, then checks the sounds played, the values
 * stored and the calls that reached the host. The fixture opens the screen in a scene of its own,
 * with a fixed clock and an empty host journal, and a recording audio backend collects each sound
 * instead of leaving it to the ear. Pages outside the game sit behind a sum that has to be solved,
 * so those tests go through the gate by typing digits. Checks of stored values reload the settings
 * from disk, which discards what was only in memory, so they belong at the end of a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Clock.h"
#include "engine/platform/FrameBuffer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Texture2D.h"
#include "engine/testing/GameDriver.h"
#include "prizes/LoadPrize.h"
#include "puzzle/HelloWorld.h"
#include "shell/CaseName.h"
#include "shell/HostJournal.h"
#include "shell/MusicPlistParser.h"
#include "shell/SettingsLayer.h"
#include "shell/SolveEquationWindow.h"
#include "support/SamplePackTest.h"

namespace {

using shelltest::PrintTo;
using Lines = std::vector<std::string>;
using Kind = engine::AudioCall::Kind;

// Initialised with the file's other globals, so the host and its journal are ready before these
// tests run. Only the side effect is wanted and nothing reads the variable, hence maybe_unused.
[[maybe_unused]] const auto* const kJvm = shelltest::startHostWithJournal();

// A fixed time in seconds, which makes anything measured from a stored start time come out the
// same in each run.
constexpr std::int64_t kNow = 1'800'000'000;

class SettingsLayerTest : public SamplePackTest {
 protected:
  // The clock is set before any screen exists, because opening one may already look at the time.
  // The journal is cleared after the base setup, so calls made there do not count.
  void SetUp() override {
    SamplePackTest::SetUp();
    engine::Clock::set(kNow);
    shelltest::clearHostJournal();
  }
  void TearDown() override {
    // The member would otherwise hold the screen until the fixture is destroyed, after the engine
    // it belongs to has been torn down.
    screen = nullptr;
    shelltest::clearHostJournal();
    engine::Clock::useSystem();
    SamplePackTest::TearDown();
  }

  // The frame lets the screen enter the stage. The sounds of the opening are dropped, so later
  // counts cover only what the test does; the host journal is kept, because one test reads the
  // calls made during the opening.
  SettingsLayer* open() {
    screen = SettingsLayer::getSLayer();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(screen);
    director().runWithScene(scene);
    driver.runFrames(1);
    audio()->clear();
    return screen;
  }
  static engine::RecordingAudioBackend* audio() { return engine::AudioEngine::getInstance()->getRecording(); }
  // Null when the menu is missing or the child with that tag is not a menu item.
  engine::MenuItem* button(int tag) const {
    engine::Node* menu = screen->getChildByTag(SettingsLayer::kTagMenu);
    return menu ? dynamic_cast<engine::MenuItem*>(menu->getChildByTag(tag)) : nullptr;
  }
  // Taps the place on the screen and does not activate the item directly, so whatever lies on top
  // or blocks the input has its effect. The tests of the open gate depend on this.
  void tap(int tag) {
    engine::MenuItem* item = button(tag);
    ASSERT_NE(item, nullptr) << tag;
    driver.tap(engine::GameDriver::worldCentre(item));
  }
  // The digit keys carry consecutive tags: "17" taps the first digit key's tag plus 1, then plus
  // 7.
  void typeDigits(const std::string& digits) {
    for (char digit : digits) {
      ASSERT_TRUE(driver.tapNode(SolveEquationWindow::kTagFirstDigitKey + (digit - '0'))) << digit;
    }
  }
  // The frame shown by the toggle's current state.
  std::string toggleFrame(int tag) const {
    auto* toggle = dynamic_cast<engine::MenuItemToggle*>(button(tag));
    auto* shown = toggle ? dynamic_cast<engine::MenuItemSprite*>(toggle->getSelectedItem()) : nullptr;
    auto* picture = shown ? dynamic_cast<engine::Sprite*>(shown->getNormalImage()) : nullptr;
    if (!picture) return "<none>";
    // A picture from a sprite sheet is known by its frame name, and one loaded from a file only by
    // its path.
    if (picture->getSpriteFrame() && !picture->getSpriteFrame()->getName().empty())
      return picture->getSpriteFrame()->getName();
    const std::string& path = picture->getTexture() ? picture->getTexture()->getPath() : std::string();
    // A path without a slash is returned whole: rfind gives npos, and adding 1 wraps it round to
    // 0.
    return path.substr(path.rfind('/') + 1);
  }
  std::size_t clicks() const { return audio()->effectsPlayed(MusicPlistParser::getTrackName("btn")).size(); }
  // "absent" separates a key that was not written from one stored as false.
  std::string storedText(const std::string& key) {
    engine::ValueMap stored = storedSettings();
    return stored.contains(key) ? stored.at(key).asString() : "absent";
  }
  // What a new run of the app would find.
  engine::ValueMap storedSettings() {
    // Drops the settings in memory and reads the file again, so a value that was set but not
    // flushed is missing here. The same is true of settings() after this call.
    engine::Settings::resetForTesting();
    settings()->setStorePath(fixture_ / "settings.plist");
    return settings()->allValues();
  }

  // Holds the screen after its scene has been replaced, so a test can check what it did on
  // leaving.
  engine::RefPtr<SettingsLayer> screen;
  engine::GameDriver driver;
};

// --- Sound and music ---------------------------------------------------------------------------

struct SoundCase {
  const char* name;
  bool soundOn;
  bool musicOn;
  // Whether a tune is actually playing, independent of the musicOn setting.
  bool musicPlaying;
  const char* frameShown;
  const char* stored;  // both keys after the tap
  std::size_t musicStarted;
  std::size_t musicStopped;
  std::size_t clicks;
};

class SoundToggleTest : public SettingsLayerTest, public ::testing::WithParamInterface<SoundCase> {};

// Both settings follow the opposite of soundOn, whatever musicOn was: sound on with music off ends
// with both off, not with the two swapped.
TEST_P(SoundToggleTest, OneTapSwitchesSoundAndMusicTogetherAndStoresBoth) {
  const SoundCase& c = GetParam();
  settings()->setBoolForKey("soundOn", c.soundOn);
  settings()->setBoolForKey("musicOn", c.musicOn);
  settings()->flush();
  open();
  // Started after the screen is open and then cleared from the record, so this call is not
  // mistaken for one made by the tap.
  if (c.musicPlaying)
    engine::AudioEngine::getInstance()->playBackgroundMusic(MusicPlistParser::getTrackName("backgroundmusic"),
                                                            true);
  audio()->clear();
  EXPECT_EQ(toggleFrame(SettingsLayer::kTagSound), c.frameShown);

  tap(SettingsLayer::kTagSound);

  EXPECT_EQ(screen->getSoundOn(), !c.soundOn);
  EXPECT_EQ(screen->getMusicOn(), !c.soundOn);
  const std::string background = MusicPlistParser::getTrackName("backgroundmusic");
  auto started = audio()->callsOf(Kind::PlayMusic, background);
  EXPECT_EQ(started.size(), c.musicStarted);
  if (!started.empty()) {
    EXPECT_TRUE(started[0].loop);
  }
  EXPECT_EQ(audio()->count(Kind::StopMusic), c.musicStopped);
  // The volume is set once whenever the sound goes on, even when the tune is already playing and
  // is not started again. Switching off leaves it alone.
  auto volume = audio()->callsOf(Kind::SetMusicVolume);
  if (c.soundOn) {
    EXPECT_TRUE(volume.empty());
  } else {
    ASSERT_EQ(volume.size(), 1u);
    EXPECT_FLOAT_EQ(volume[0].volume, 0.07f);
  }
  // The click depends on the new state: switching on is heard, switching off is silent.
  EXPECT_EQ(clicks(), c.clicks);
  EXPECT_NE(toggleFrame(SettingsLayer::kTagSound), c.frameShown);
  EXPECT_EQ(storedText("soundOn"), c.stored);
  EXPECT_EQ(storedText("musicOn"), c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, SoundToggleTest,
    ::testing::Values(
        SoundCase{"OffSwitchesOnStartsTheMusicAndClicks", false, false, false, "Mute_0.png", "true", 1, 0, 1},
        SoundCase{"OffWithMusicPlayingKeepsTheTune", false, false, true, "Mute_0.png", "true", 0, 0, 1},
        SoundCase{"OnSwitchesOffStopsTheMusicSilently", true, true, true, "Unmute_0.png", "false", 0, 1, 0},
        SoundCase{"OnWithoutMusicStopsNothing", true, true, false, "Unmute_0.png", "false", 0, 0, 0},
        SoundCase{"SoundOnMusicOffBothGoOff", true, false, false, "Unmute_0.png", "false", 0, 0, 0}),
    shelltest::CaseName());

TEST_F(SettingsLayerTest, TheTiltToggleWritesOnlyItsOwnKeyAndClicks) {
  open();
  EXPECT_EQ(toggleFrame(SettingsLayer::kTagTilt), "Accelerometer_On_0.png");

  tap(SettingsLayer::kTagTilt);
  EXPECT_FALSE(screen->getAccelerometerOn());
  EXPECT_EQ(toggleFrame(SettingsLayer::kTagTilt), "Accelerometer_Off_0.png");
  EXPECT_EQ(clicks(), 1u);
  // Adding the three counts and expecting zero shows that none of these music calls was made.
  EXPECT_EQ(audio()->count(Kind::PlayMusic) + audio()->count(Kind::StopMusic) +
                audio()->count(Kind::SetMusicVolume),
            0u);
  EXPECT_EQ(storedText("accelerometerOn"), "false");
  EXPECT_EQ(storedText("soundOn"), "absent");
  EXPECT_EQ(storedText("musicOn"), "absent");
}

// With the sound off, the same tap flips and stores the tilt setting but plays no click.
TEST_F(SettingsLayerTest, TheTiltToggleStartsFromItsSettingAndFlipsBack) {
  settings()->setBoolForKey("accelerometerOn", false);
  settings()->setBoolForKey("soundOn", false);
  open();
  EXPECT_EQ(toggleFrame(SettingsLayer::kTagTilt), "Accelerometer_Off_0.png");
  tap(SettingsLayer::kTagTilt);
  EXPECT_EQ(storedText("accelerometerOn"), "true");
  EXPECT_EQ(clicks(), 0u);
}

// --- The gated pages ---------------------------------------------------------------------------

struct PageCase {
  const char* name;
  int tag;
  // Picks the journal lines to compare, so other host calls made by the screen do not disturb the
  // check.
  const char* method;
  // The whole journal line: the method, a tab and its argument.
  const char* call;
};

class GatedPageTest : public SettingsLayerTest, public ::testing::WithParamInterface<PageCase> {};

// Makes three attempts at the same gate: closed, answered wrongly and answered correctly. The
// journal is not cleared in between, so the single line at the end also proves that the first two
// attempts sent nothing.
TEST_P(GatedPageTest, ARightAnswerOpensThePageAndNothingElseDoes) {
  const PageCase& c = GetParam();
  open();
  SolveEquationWindow* gate = screen->getGate();
  ASSERT_NE(gate, nullptr);
  EXPECT_FALSE(gate->isVisible());

  // The exit key: nothing.
  tap(c.tag);
  EXPECT_TRUE(gate->isVisible());
  EXPECT_TRUE(screen->getChildByTag(SettingsLayer::kTagMenu)->isPaused());
  gate->backClick(nullptr);
  // A wrong answer: nothing.
  tap(c.tag);
  // A near miss: a sum of 12 is answered with 13, and 18 with 17. The sum is read after the tap,
  // because each opening asks a new question.
  typeDigits(std::to_string(gate->getSum() == 18 ? 17 : gate->getSum() + 1));
  driver.runFor(0.5f);
  EXPECT_FALSE(gate->isVisible());
  EXPECT_EQ(shelltest::hostCallsOf(c.method), Lines{});

  // A right answer: the page, once, 0.3 s after the second digit.
  tap(c.tag);
  typeDigits(std::to_string(gate->getSum()));
  // Just short of the 0.3 s delay, so the page must not have opened yet. The further second passes
  // the delay and leaves time for an unwanted second call to show.
  driver.runFor(0.25f);
  EXPECT_EQ(shelltest::hostCallsOf(c.method), Lines{});
  driver.runFor(1);
  EXPECT_EQ(shelltest::hostCallsOf(c.method), Lines{c.call});
  EXPECT_FALSE(screen->getChildByTag(SettingsLayer::kTagMenu)->isPaused());
}

INSTANTIATE_TEST_SUITE_P(
    Pages, GatedPageTest,
    ::testing::Values(PageCase{"Facebook", 22, "openUrl", "openUrl\thttps://www.facebook.com/brimvalegames"},
                      PageCase{"Twitter", 23, "openUrl", "openUrl\thttps://twitter.com/brimvalegames"},
                      PageCase{"Vk", 24, "openUrl", "openUrl\thttps://vk.com/brimvalegames"},
                      PageCase{"Rate", 25, "openMoreGameInMarket", "openMoreGameInMarket\t6"}),
    shelltest::CaseName());

// The question, the keys and the exit key show over the settings buttons: every pixel that the
// gate covers on its own (the same over black and over white) is the gate's on the screen too.
TEST_F(SettingsLayerTest, TheGateIsDrawnOverTheSettingsButtons) {
  open();
  tap(SettingsLayer::kTagVk);
  const engine::Size visible = director().getVisibleSize();
  const int width = static_cast<int>(visible.width);
  const int height = static_cast<int>(visible.height);
  engine::SceneRenderer renderer;
  engine::FrameBuffer shown(width, height);
  renderer.renderScreen(engine::GameDriver::scene(), shown, visible);
  // The gate is drawn with the same transform as the whole screen, so equal coordinates mean the
  // same spot in all three pictures.
  const engine::AffineTransform toPixels = engine::SceneRenderer::screenTransform(visible, width, height);
  engine::FrameBuffer overBlack(width, height);
  engine::FrameBuffer overWhite(width, height);
  overBlack.clear({0, 0, 0, 255});
  overWhite.clear({255, 255, 255, 255});
  renderer.render(screen->getGate(), overBlack, toPixels);
  renderer.render(screen->getGate(), overWhite, toPixels);

  int gatePixels = 0;
  int hidden = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // A pixel that differs between the two backgrounds lets something through, so it may differ
      // on the real screen as well and is left out.
      if (overBlack.pixel(x, y) != overWhite.pixel(x, y)) continue;
      ++gatePixels;
      if (shown.pixel(x, y) != overBlack.pixel(x, y)) ++hidden;
    }
  }
  // Guards against a gate that draws nothing, which would hide no pixels either. For 852 by 640
  // the gate has to cover more than 54528 pixels.
  EXPECT_GT(gatePixels, width * height / 10);
  EXPECT_EQ(hidden, 0);
}

TEST_F(SettingsLayerTest, EachOpeningOfTheGateAsksANewQuestion) {
  open();
  SolveEquationWindow* gate = screen->getGate();
  std::vector<std::string> questions;
  for (int i = 0; i < 6; ++i) {
    tap(SettingsLayer::kTagRate);
    EXPECT_EQ(gate->getTypedAnswer(), "");
    questions.push_back(gate->getQuestion());
    gate->backClick(nullptr);
  }
  // std::unique merges only equal neighbours, so the list is sorted first. Questions may repeat by
  // chance; the test fails only if all six are the same.
  std::sort(questions.begin(), questions.end());
  EXPECT_GT(std::unique(questions.begin(), questions.end()) - questions.begin(), 1);
}

TEST_F(SettingsLayerTest, WhileTheGateIsShownNoSettingsButtonReacts) {
  open();
  tap(SettingsLayer::kTagVk);
  // Removes the click of the tap that opened the gate, so the later count of zero speaks for the
  // blocked buttons alone.
  audio()->clear();

  tap(SettingsLayer::kTagSound);
  tap(SettingsLayer::kTagTilt);
  EXPECT_TRUE(screen->getSoundOn());
  EXPECT_TRUE(screen->getAccelerometerOn());
  EXPECT_EQ(clicks(), 0u);

  // The tilt button reacts once the gate is closed, which proves that the earlier taps were aimed
  // at the right place and were really held back.
  screen->getGate()->backClick(nullptr);
  tap(SettingsLayer::kTagTilt);
  EXPECT_FALSE(screen->getAccelerometerOn());
}

// --- Leaving -----------------------------------------------------------------------------------

TEST_F(SettingsLayerTest, ADoubleTappedBackButtonReplacesTheSceneOnce) {
  // The scene swap waits for a frame, so the button is still there for a second tap. It is
  // disabled by the first one, and the single click shows that the second had no effect.
  open();
  tap(SettingsLayer::kTagBack);
  EXPECT_TRUE(director().isSceneSwapPending());
  EXPECT_FALSE(button(SettingsLayer::kTagBack)->isEnabled());
  tap(SettingsLayer::kTagBack);
  EXPECT_EQ(clicks(), 1u);

  driver.runFrames(2);
  engine::Scene* running = director().getRunningScene();
  ASSERT_EQ(running->getChildrenCount(), 1u);
  EXPECT_NE(dynamic_cast<HelloWorld*>(running->getChildren()[0]), nullptr);
}

TEST_F(SettingsLayerTest, ThePrizeButtonOpensThePrizeLoadingScreen) {
  open();
  tap(SettingsLayer::kTagPrizes);
  EXPECT_EQ(clicks(), 1u);
  driver.runFrames(1);
  engine::Scene* running = director().getRunningScene();
  ASSERT_EQ(running->getChildrenCount(), 1u);
  EXPECT_NE(dynamic_cast<LoadPrize*>(running->getChildren()[0]), nullptr);
}

TEST_F(SettingsLayerTest, TheHostShowsItsAdsAndPlusOneWhileTheScreenIsShown) {
  // One hundred seconds before the fixed clock. The value 1'799'999'900 still fits a 32-bit int,
  // so the cast loses nothing.
  settings()->setIntegerForKey("appStartTime_fullSceen", static_cast<int>(kNow - 100));
  open();
  // The journal is compared whole, so the order of the calls counts and an extra one would fail.
  EXPECT_EQ(shelltest::hostJournal(), (Lines{"showAdMob", "showFullScreenBanner", "showPlusOne"}));

  shelltest::clearHostJournal();
  // An empty scene makes no host calls of its own, so what follows comes from the settings screen
  // leaving. The full-screen banner has no matching hide call.
  director().replaceScene(engine::Scene::create());
  driver.runFrames(1);
  EXPECT_EQ(shelltest::hostJournal(), (Lines{"hideAdMob", "hidePlusOne"}));
  EXPECT_EQ(screen->getChildrenCount(), 0u);
}

TEST_F(SettingsLayerTest, TheButtonsStandApartInsideTheScreen) {
  open();
  const int tags[] = {1, 2, 4, 5, 22, 23, 24, 25};
  const engine::Rect screenBox(0, 0, 852, 640);
  for (int a : tags) {
    ASSERT_NE(button(a), nullptr) << a;
    const engine::Rect box = button(a)->getBoundingBox();
    EXPECT_GT(box.size.width, 0) << a;
    // Two opposite corners are enough, since the boxes are parallel to the axes.
    EXPECT_TRUE(screenBox.containsPoint({box.getMinX(), box.getMinY()}) &&
                screenBox.containsPoint({box.getMaxX(), box.getMaxY()}))
        << a;
    for (int b : tags) {
      // Visits each pair once and skips a button against itself: 28 pairs for the eight buttons.
      if (b > a) {
        EXPECT_FALSE(box.intersectsRect(button(b)->getBoundingBox())) << a << " and " << b;
      }
    }
  }
  // Half of the width of 852. The row of page buttons stands at 640 / 3.5, about 182.86; that is
  // calculated in double and then narrowed to match the float position.
  EXPECT_FLOAT_EQ(button(2)->getPositionX(), 426);
  EXPECT_FLOAT_EQ(button(22)->getPositionY(), static_cast<float>(640 / 3.5));
}

}  // namespace
