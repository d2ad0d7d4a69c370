/*
 * Checks how a screen kind is turned into a scene: which factory is used, what record and window
 * size it sees, and what happens when a kind is unknown or its factory fails. The registry is
 * shared by the whole process, so each test starts with it empty, registers small probe screens
 * and puts the game's own screens back at the end. Tests that call open need one more frame before
 * they look at the running scene, while createScene hands its result back at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameScreens.h"
#include "engine/base/Log.h"
#include "engine/core/GLView.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/GameDriver.h"
#include "shell/SceneParametrs.h"
#include "shell/ScreenRegistry.h"
#include "support/EngineTest.h"

namespace {

// A screen of the test's own: the record it was made for and the visible size it was laid out in.
class ProbeScreen : public engine::Layer {
 public:
  static ProbeScreen* create(const SceneParametrs* record) {
    auto* screen = new ProbeScreen();
    screen->record = record;
    // Read before init, so it holds the size in force at the moment the factory was called.
    screen->visibleAtMaking = engine::Director::getInstance()->getVisibleSize();
    return finishCreate(screen, screen->init());
  }
  // Only a borrowed pointer, compared by address to prove that the caller's own record came
  // through. The record must outlive the screen's use of it.
  const SceneParametrs* record = nullptr;
  engine::Size visibleAtMaking;
};

// Each test registers screens of its own; the game's screens come back afterwards.
class ScreenRegistryTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // With nothing registered, a test decides for itself which kinds exist, and the unknown-kind
    // cases really are unknown.
    ScreenRegistry::clear();
  }
  void TearDown() override {
    // The probes must go before the real screens are registered, or kinds added only by a test
    // would remain for whatever runs next in the same process.
    ScreenRegistry::clear();
    GameScreens::registerAll();
    EngineTest::TearDown();
  }

  static void addProbe(ScreenEnum kind) {
    ScreenRegistry::add(kind, [](const SceneParametrs* record) { return ProbeScreen::create(record); });
  }
  // The screen of the running scene, once the frame has taken the replacement.
  static engine::Node* runningScreen() {
    // Gives null both when there is no scene and when the scene is empty; a test that needs to
    // tell these apart has to check the scene as well.
    engine::Scene* scene = engine::GameDriver::scene();
    return scene && !scene->getChildren().empty() ? scene->getChildren().front() : nullptr;
  }
};

TEST_F(ScreenRegistryTest, OpeningAKindReplacesTheRunningSceneWithItsScreenForTheRecord) {
  addProbe(ScreenPlay);
  engine::Scene* before = runScene();
  SceneParametrs record;
  record.levelName = "tree1";

  ScreenRegistry::open(ScreenPlay, &record);
  // The swap is carried out by the frame, not by open itself. Afterwards the old scene may be
  // gone, so only its address is compared.
  runFrames(1);

  EXPECT_NE(engine::GameDriver::scene(), before);
  auto* screen = dynamic_cast<ProbeScreen*>(runningScreen());
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->record, &record);
}

// A running scene keeps the visible size it started with, and a new scene takes the window's
// current one. If the factory ran before the scene was made, the probe would record the old width
// and the last size check would fail.
TEST_F(ScreenRegistryTest, TheScreenIsMadeAfterItsSceneSoItTakesTheWindowsNewShape) {
  addProbe(ScreenMainMenu);
  runScene();
  engine::GLView* view = director().getOpenGLView();
  const engine::Size before = director().getVisibleSize();
  view->resizeWindowFrame(2 * before.width, before.height);  // twice as wide a window
  ASSERT_EQ(director().getVisibleSize().width, before.width) << "the running screen keeps its shape";

  engine::Scene* scene = ScreenRegistry::createScene(ScreenMainMenu);

  ASSERT_NE(scene, nullptr);
  auto* screen = dynamic_cast<ProbeScreen*>(scene->getChildren().front());
  ASSERT_NE(screen, nullptr);
  EXPECT_FLOAT_EQ(screen->visibleAtMaking.width, 2 * before.width);
  EXPECT_EQ(screen->record, nullptr);
}

// An unknown kind gives no scene at all, so open has nothing to swap in and the player stays where
// they were. The warning names the kind by its number.
TEST_F(ScreenRegistryTest, AKindNobodyRegisteredLeavesTheRunningSceneWithAWarning) {
  addProbe(ScreenPlay);
  engine::Scene* before = runScene();

  EXPECT_EQ(ScreenRegistry::createScene(ScreenGiftBox), nullptr);
  ScreenRegistry::open(ScreenGiftBox);
  runFrames(1);

  EXPECT_EQ(engine::GameDriver::scene(), before);
  EXPECT_TRUE(engine::LogCapture::contains("no screen is registered as kind 9", "ScreenRegistry"));
}

// Unlike an unknown kind, a registered factory that returns null does not stop the swap: the old
// scene is replaced by one without children. A factory that can fail therefore costs the player
// the current screen.
TEST_F(ScreenRegistryTest, AScreenThatCannotBeMadeLeavesAnEmptyScene) {
  ScreenRegistry::add(ScreenSettings, [](const SceneParametrs*) { return nullptr; });
  engine::Scene* before = runScene();

  ScreenRegistry::open(ScreenSettings);
  runFrames(1);

  EXPECT_NE(engine::GameDriver::scene(), before);
  EXPECT_EQ(runningScreen(), nullptr);
}

TEST_F(ScreenRegistryTest, AKindRegisteredAgainIsMadeTheNewWay) {
  // A plain layer first, so that the type of the screen shows which of the two registrations was
  // used.
  ScreenRegistry::add(ScreenLogo, [](const SceneParametrs*) { return engine::Layer::create(); });
  addProbe(ScreenLogo);

  engine::Scene* scene = ScreenRegistry::createScene(ScreenLogo);

  ASSERT_NE(scene, nullptr);
  EXPECT_NE(dynamic_cast<ProbeScreen*>(scene->getChildren().front()), nullptr);
}

TEST_F(ScreenRegistryTest, AKindMayMakeItsWholeScene) {
  engine::Scene* own = nullptr;
  ScreenRegistry::addScene(ScreenLevelMenu,
                           [&own](const SceneParametrs*) { return own = engine::Scene::create(); });

  // The comparison takes own by reference and reads it after createScene has run the factory, so
  // it sees the new scene and not the initial null. The same pointer must come back, without a
  // second scene wrapped around it.
  EXPECT_EQ(ScreenRegistry::createScene(ScreenLevelMenu), own);
  EXPECT_NE(own, nullptr);
}

// Three cases: a kind with a list function, one registered without it, and one not registered. The
// last two both give an empty list, so callers need no check of their own. This list function
// reads the record, so its kind must be asked with one: "tree1" becomes "tree1.png".
TEST_F(ScreenRegistryTest, PictureFilesAreTheKindsListForTheRecordAndEmptyWithoutOne) {
  ScreenRegistry::add(
      ScreenPlay, [](const SceneParametrs* record) { return ProbeScreen::create(record); },
      [](const SceneParametrs* record) { return std::vector<std::string>{record->levelName + ".png"}; });
  addProbe(ScreenSettings);
  SceneParametrs record;
  record.levelName = "tree1";

  EXPECT_EQ(ScreenRegistry::pictureFiles(ScreenPlay, &record), std::vector<std::string>{"tree1.png"});
  EXPECT_TRUE(ScreenRegistry::pictureFiles(ScreenSettings).empty());
  EXPECT_TRUE(ScreenRegistry::pictureFiles(ScreenGiftBox).empty());
}

}  // namespace
