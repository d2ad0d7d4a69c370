#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/GLView.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/platform/Plist.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "engine/testing/GameDriver.h"
#include "shell/ButtonSheet.h"
#include "shell/CMenuButton.h"
#include "shell/GameApplication.h"
#include "support/EngineTest.h"
#include "support/TemporaryFolder.h"

namespace {

// A button sheet of our own, found before the sample pack's; the pack supplies the click sound.
class CMenuButtonTest : public testsupport::EngineTest {
 protected:
  // The services are reset before they are configured, so the paths and the store set here are the
  // ones the test body meets. The sheet comes last, and only if the flag still allows it.
  void SetUp() override {
    EngineTest::SetUp();
    testsupport::resetEngineServices();
    auto* files = engine::FileUtils::getInstance();
    files->setAssetRoot(MOSSBERRY_ASSETS_DIR);
    files->setSearchPaths({fixture_.path()});
    files->setSearchResolutionsOrder(GameApplication::resourceSearchOrder());
    engine::Settings::getInstance()->setStorePath(data_ / "settings.plist");
    target_ = engine::Node::create();
    if (writeSheet_) shelltest::writeButtonSheet(fixture_);
  }
  void TearDown() override {
    target_ = nullptr;
    engine::Director::resetForTesting();
    testsupport::resetEngineServices();
    EngineTest::TearDown();
  }

  // The handler stores the sender without retaining it, so entries in pressed may be compared only
  // while the button is alive.
  CMenuButton* button(ButtonEnum kind, int tag = 1) {
    return CMenuButton::getNewMenuButton(
        tag, kind, "button_click.wav", target_.get(),
        [this](engine::Ref* sender) { pressed.push_back(sender); }, engine::Vec2(100, 100));
  }
  // Gives an empty string for a null node, a node that is no sprite or a sprite without a frame,
  // so a missing picture fails the comparison instead of crashing the test.
  static std::string frameOf(engine::Node* image) {
    auto* sprite = dynamic_cast<engine::Sprite*>(image);
    return sprite && sprite->getSpriteFrame() ? sprite->getSpriteFrame()->getName() : std::string();
  }
  // A running scene with the buttons in one menu at (0, 0).
  void show(std::vector<engine::MenuItem*> items) {
    engine::Menu* menu = engine::Menu::createWithArray(items);
    // With the menu at the origin, a button's own position is also its place on the scene.
    menu->setPosition(0, 0);
    runScene()->addChild(menu);
  }
  void tapOn(engine::Node* node) { driver_.tap(engine::GameDriver::worldCentre(node)); }
  static std::size_t clicks() {
    return engine::AudioEngine::getInstance()->getRecording()->effectsPlayed("button_click.wav").size();
  }

  testsupport::TemporaryFolder fixture_;
  testsupport::TemporaryFolder data_;
  // SetUp reads this once, so it has to be changed in a constructor; setting it in a test body is
  // too late.
  bool writeSheet_ = true;
  engine::RefPtr<engine::Node> target_;
  engine::GameDriver driver_;
  std::vector<engine::Ref*> pressed;
};

struct KindCase {
  ButtonEnum kind;
  const char* normal;
  const char* selected;
};

TEST_F(CMenuButtonTest, EveryKindShowsItsFramesAndItsNormalPictureWhenDisabled) {
  // ButtonPause2 is expected to show the same frames as ButtonPause. The disabled picture has no
  // column because it must equal the normal one.
  const KindCase cases[] = {
      {ButtonRight, "Right_0.png", "Right_1.png"},
      {ButtonLeft, "Left_0.png", "Left_1.png"},
      {ButtonExit, "btnExit.png", "btnExitPressed.png"},
      {ButtonExit2, "Exit2_0.png", "Exit2_1.png"},
      {ButtonSettings, "Settings_0.png", "Settings_1.png"},
      {ButtonReplay, "Replay_0.png", "Replay_1.png"},
      {ButtonCup, "Cup_0.png", "Cup_1.png"},
      {ButtonPause, "Pause_0.png", "Pause_1.png"},
      {ButtonPlay, "Play_0.png", "Play_1.png"},
      {ButtonPlay2, "Play2_0.png", "Play2_1.png"},
      {ButtonPause2, "Pause_0.png", "Pause_1.png"},
  };
  for (const KindCase& c : cases) {
    CMenuButton* made = button(c.kind);
    ASSERT_NE(made, nullptr) << c.normal;
    EXPECT_EQ(made->getNormalFrameName(), c.normal);
    EXPECT_EQ(made->getSelectedFrameName(), c.selected);
    EXPECT_EQ(made->getDisabledFrameName(), c.normal);
    // The names above are what the button reports; these lines check the frames its sprites really
    // hold.
    EXPECT_EQ(frameOf(made->getNormalImage()), c.normal);
    EXPECT_EQ(frameOf(made->getSelectedImage()), c.selected);
    EXPECT_EQ(frameOf(made->getDisabledImage()), c.normal);
    EXPECT_EQ(made->getPosition(), engine::Vec2(100, 100));
    EXPECT_EQ(made->getSoundFileName(), "button_click.wav");
  }
}

TEST_F(CMenuButtonTest, NoTargetOrAnUnknownKindGiveNoButtonAndNoLogLine) {
  ASSERT_NE(button(ButtonRight), nullptr);  // the sheet is loaded now
  // Clearing after the first button drops whatever loading the sheet logged, so a line found at
  // the end comes from one of the refused calls.
  engine::LogCapture::clear();
  EXPECT_EQ(button(static_cast<ButtonEnum>(11)), nullptr);
  EXPECT_EQ(button(static_cast<ButtonEnum>(-1)), nullptr);
  // The kind is a known one here, so the null target alone must cause the refusal.
  EXPECT_EQ(CMenuButton::getNewMenuButton(
                1, ButtonRight, "", nullptr, [](engine::Ref*) {}, true),
            nullptr);
  for (const engine::LogLine& line : engine::LogCapture::lines())
    ADD_FAILURE() << line.tag << ": " << line.text;
}

class CMenuButtonSheetTest : public CMenuButtonTest {
 protected:
  // The constructor runs before SetUp, which therefore writes no sheet and leaves the test to
  // write its own.
  CMenuButtonSheetTest() { writeSheet_ = false; }
};

TEST_F(CMenuButtonSheetTest, AKindWhoseFrameTheSheetLacksGivesNoButton) {
  // Only the pressed picture of ButtonCup is left out; its normal one is still in the sheet, and
  // half a pair must not make a button.
  shelltest::writeButtonSheet(fixture_, {"Cup_1.png"});
  EXPECT_EQ(button(ButtonCup), nullptr);
  // The destructor logs this text, so its absence shows that no half-made button was destroyed on
  // the way to the null result.
  EXPECT_FALSE(engine::LogCapture::contains("~CMenuButton()"));
  EXPECT_NE(button(ButtonRight), nullptr);
}

TEST_F(CMenuButtonTest, CornerButtonsFollowTheVisibleAreaOfAWideScreen) {
  director().getOpenGLView()->setFrameSize(1136, 640);
  // A fixed height of 640 on a 640-high frame gives a scale of 1, so the visible width becomes the
  // full 1136 instead of the 852 asked for.
  director().getOpenGLView()->setDesignResolutionSize(852, 640, engine::ResolutionPolicy::FixedHeight);
  ASSERT_FLOAT_EQ(director().getVisibleSize().width, 1136);
  auto noop = [](engine::Ref*) {};
  // The last argument picks the corner: true is top right, false is top left.
  CMenuButton* right = CMenuButton::getNewMenuButton(6, ButtonExit2, "", target_.get(), noop, true);
  CMenuButton* left = CMenuButton::getNewMenuButton(6, ButtonLeft, "", target_.get(), noop, false);
  ASSERT_NE(right, nullptr);
  ASSERT_NE(left, nullptr);
  engine::Size r = right->getContentSize();
  engine::Size l = left->getContentSize();
  // An empty picture would put the expected place exactly on the screen edge and let the checks
  // below pass without testing the inset.
  ASSERT_GT(r.width, 0);
  // The inset is two thirds of the button's size: one 60 wide would stand 40 from the edge, at x
  // 1096.
  EXPECT_FLOAT_EQ(right->getPositionX(), 1136 - r.width / 1.5f);
  EXPECT_FLOAT_EQ(right->getPositionY(), 640 - r.height / 1.5f);
  EXPECT_FLOAT_EQ(left->getPositionX(), l.width / 1.5f);
  EXPECT_FLOAT_EQ(left->getPositionY(), 640 - l.height / 1.5f);
}

TEST_F(CMenuButtonTest, ATapClicksOnlyWhenSoundIsOnAndAlwaysRunsTheHandler) {
  struct Case {
    const char* name;
    int soundOn;  // -1: never set
    bool clicks;
  };
  // The unset case has to come first, because the later ones write the setting and nothing removes
  // it between rounds.
  for (Case c : {Case{"unset", -1, true}, Case{"on", 1, true}, Case{"off", 0, false}}) {
    // A fresh audio engine starts an empty recording, so clicks() counts this round alone.
    engine::AudioEngine::resetForTesting();
    pressed.clear();
    if (c.soundOn >= 0) engine::Settings::getInstance()->setBoolForKey("soundOn", c.soundOn == 1);
    CMenuButton* made = button(ButtonPlay);
    show({made});
    tapOn(made);
    ASSERT_EQ(pressed.size(), 1u) << c.name;
    EXPECT_EQ(pressed[0], made) << c.name;
    ASSERT_EQ(clicks(), c.clicks ? 1u : 0u) << c.name;
    if (c.clicks) {
      auto click = engine::AudioEngine::getInstance()->getRecording()->effectsPlayed()[0];
      EXPECT_FALSE(click.loop);
      EXPECT_EQ(click.pitch, 1.0f);
      EXPECT_EQ(click.pan, 0.0f);
      EXPECT_EQ(click.gain, 1.0f);
    }
    // Drops this round's scene, so the next show starts without the old button under the same
    // point.
    engine::Director::resetForTesting();
  }
}

TEST_F(CMenuButtonTest, TheClickSoundsBeforeTheHandlerRuns) {
  // 99 survives only if the handler never runs, which tells that failure apart from 0, a handler
  // that ran before the sound.
  std::size_t clicksHeardByTheHandler = 99;
  CMenuButton* made = CMenuButton::getNewMenuButton(
      1, ButtonPlay, "button_click.wav", target_.get(),
      [&](engine::Ref*) { clicksHeardByTheHandler = clicks(); }, engine::Vec2(100, 100));
  show({made});
  tapOn(made);
  EXPECT_EQ(clicksHeardByTheHandler, 1u);
}

TEST_F(CMenuButtonTest, ButtonsSharingAHandlerAreToldApartByTheirNumber) {
  struct Screen : engine::Ref {
    std::vector<int> numbers;
    void menuCallback(engine::Ref* sender) {
      numbers.push_back(static_cast<CMenuButton*>(sender)->getMenuButtonTag());
    }
  };
  engine::RefPtr<Screen> screen(new Screen());
  // The new object already counts one owner and the RefPtr adds another; giving up the first
  // leaves the pointer as sole owner.
  screen->release();
  CMenuButton* two = CMenuButton::getNewMenuButton(2, ButtonLeft, "", screen.get(), &Screen::menuCallback,
                                                   engine::Vec2(200, 300));
  CMenuButton* four = CMenuButton::getNewMenuButton(4, ButtonRight, "", screen.get(), &Screen::menuCallback,
                                                    engine::Vec2(600, 300));
  // The button's number is kept apart from the node tag, so a shared handler has to ask
  // getMenuButtonTag, not getTag.
  EXPECT_EQ(two->getTag(), engine::Node::kInvalidTag);
  EXPECT_EQ(four->getTag(), engine::Node::kInvalidTag);
  show({two, four});
  // Tapping in the reverse of the menu order shows that the numbers come from the buttons pressed,
  // not from their place in the list.
  tapOn(four);
  tapOn(two);
  EXPECT_EQ(screen->numbers, (std::vector<int>{4, 2}));
  EXPECT_EQ(clicks(), 0u);  // an empty sound file is silent
}

TEST_F(CMenuButtonTest, AButtonSaysWhenItGoes) {
  { show({button(ButtonCup)}); }
  // The test holds no reference, so dropping the running scene releases the menu and the button
  // with it.
  engine::Director::resetForTesting();
  EXPECT_TRUE(engine::LogCapture::contains("~CMenuButton()", "CMenuButton"));
}

}  // namespace
