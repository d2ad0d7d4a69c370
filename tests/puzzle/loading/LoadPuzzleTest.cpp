/*
 * Checks the loading screen that stands between a menu and the play screen. With SceneStart it
 * asks for a level's three textures and opens the play screen once the third has answered; with
 * SceneMain it drops those textures and opens the level menu; without a level it falls back to the
 * main menu. The tests put the screen in a running scene, step frames by hand and search the
 * running scene for the screen that replaced it. One suite drops the real answers and feeds the
 * callbacks in chosen orders to show that the change of scene happens once.
 */
#include "puzzle/LoadPuzzle.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"
#include "engine/testing/GameDriver.h"
#include "puzzle/HelloWorld.h"
#include "puzzle/PuzzleScene.h"
#include "puzzle/PuzzleStartLayer.h"
#include "support/MainMenuLevels.h"
#include "support/SamplePackTest.h"

namespace {

// Written when a play screen is destroyed. A count of zero shows that no second one was made and
// thrown away, which a look at the running scene alone would miss.
constexpr const char* kPlayScreenGone = "PuzzleStartLayer ~PuzzleStartLayer()";

class LoadPuzzleTest : public SamplePackTest {
 protected:
  void SetUp() override {
    SamplePackTest::SetUp();
    std::optional<SceneParametrs> first = testsupport::mainMenuLevel(0, 1);
    // A failed ASSERT in SetUp keeps the test body from running; without it the next line would
    // read an empty optional.
    ASSERT_TRUE(first.has_value()) << "the sample pack's first level";
    level = *first;
    // Emptied after the base setup and the reading of the level, so that a texture or log line
    // left by either cannot pass for the work of the screen under test.
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::LogCapture::clear();
  }
  // The loading screen in a running scene, past its entry.
  LoadPuzzle* show(LoadPuzzle* screen) {
    // Runs no frame itself, so a test can look at the state before the first texture answer is
    // handled.
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(screen);
    director().runWithScene(scene);
    return screen;
  }
  // Searches the whole running scene by type, so it does not matter how deep the screen lies.
  // Gives null if no such screen is on stage, even if one is still alive elsewhere.
  template <typename Screen>
  static Screen* running() {
    return dynamic_cast<Screen*>(engine::GameDriver::findNode(
        engine::GameDriver::scene(),
        [](const engine::Node& node) { return dynamic_cast<const Screen*>(&node); }));
  }
  static bool cached(const std::string& texture) {
    return engine::TextureCache::getInstance()->getTextureForKey(texture) != nullptr;
  }

  SceneParametrs level;
  engine::GameDriver driver;
};

TEST_F(LoadPuzzleTest, ItIsABlackScreenWithABlinkingYellowLoading) {
  LoadPuzzle* screen = show(LoadPuzzle::create(&level, SceneStart));
  auto* text = dynamic_cast<engine::Label*>(screen->getChildByTag(LoadPuzzle::kTagLoadingText));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(screen->getColor(), engine::Color3B(0, 0, 0));
  EXPECT_EQ(screen->getOpacity(), 255);
  EXPECT_EQ(text->getString(), "Loading...");
  EXPECT_EQ(text->getColor(), engine::Color3B(255, 255, 0));
  EXPECT_EQ(text->getFontSize(), director().getWinSize().height / 10);
  EXPECT_EQ(text->getPosition(),
            engine::Vec2(director().getWinSize().width / 2, director().getWinSize().height / 2));
  EXPECT_EQ(text->getLocalZOrder(), 1);
  // The one action is the blink, whose course over time LoadingLabelTest follows.
  EXPECT_EQ(text->getNumberOfRunningActions(), 1u);
}

TEST_F(LoadPuzzleTest, TheLevelsTexturesArriveAndThePlayScreenOpensAtOnce) {
  show(LoadPuzzle::create(&level, SceneStart));
  // The three answers the screen waits for: the level's own picture and its two backgrounds.
  const std::vector<std::string> textures = {level.levelName + ".png", level.bgPuzzle1, level.bgPuzzle2};
  for (const std::string& texture : textures) EXPECT_FALSE(cached(texture)) << texture;

  driver.runFrames(2);  // the answers, then the new scene

  auto* play = running<PuzzleStartLayer>();
  ASSERT_NE(play, nullptr) << "the play screen opens before the 0.1 s timer";
  EXPECT_EQ(play->getParams().levelName, level.levelName);
  for (const std::string& texture : textures) EXPECT_TRUE(cached(texture)) << texture;
  // Half a second takes the test well past the 0.1 s timer, which must not open the play screen a
  // second time.
  driver.runFor(0.5f);
  EXPECT_EQ(running<PuzzleStartLayer>(), play);
  EXPECT_EQ(engine::LogCapture::count(kPlayScreenGone), 0u) << "one play screen was made";
}

TEST_F(LoadPuzzleTest, ATextureThatCannotBeLoadedCountsAsArrived) {
  // Changed before create(), so the screen asks for a file that does not exist. If the failure did
  // not count as an answer, the third would never come and the player would stay on "Loading...".
  level.bgPuzzle2 = "no-such-tile.png";
  show(LoadPuzzle::create(&level, SceneStart));
  driver.runFrames(2);
  EXPECT_NE(running<PuzzleStartLayer>(), nullptr);
  EXPECT_TRUE(engine::LogCapture::contains("no-such-tile.png could not be loaded", "LoadPuzzle"));
}

// The order in which the three texture answers ('T') and the 0.1 s timer ('L') reach the screen;
// '|' ends a frame. The answers of the real loads are dropped, so only these events count.
struct EventOrder {
  const char* name;
  const char* events;
  int replacedAfter;  // the event (from 0, frames not counted) after which the scene is replaced
};

void PrintTo(const EventOrder& order, std::ostream* out) {
  *out << order.name;
}

class LoadPuzzleOrder : public LoadPuzzleTest, public ::testing::WithParamInterface<EventOrder> {};

TEST_P(LoadPuzzleOrder, ThePlayScreenReplacesTheLoadingScreenOnceAfterTheThirdTexture) {
  LoadPuzzle* screen = show(LoadPuzzle::create(&level, SceneStart));
  engine::TextureCache::getInstance()->resetForTesting();  // the real answers never come
  // The replaced scene lets go of the screen at the next frame, yet later events are still
  // delivered to it, so the test needs a reference of its own.
  engine::RefPtr<LoadPuzzle> kept(screen);                 // as a pending answer keeps it
  int event = 0;
  for (const char* step = GetParam().events; *step; ++step) {
    if (*step == '|') {
      director().mainLoop(1.0f / 60);
      // Skips the check and the count below, which keeps event numbers independent of where the
      // frames end.
      continue;
    }
    // A null texture is what a failed load hands over; it counts like a real one.
    if (*step == 'T') screen->loadCallBack(nullptr);
    if (*step == 'L') screen->loadTimer(LoadPuzzle::kTimerSeconds);
    // Has to hold after each event, not just at the end: false up to the deciding texture, then
    // true for good.
    EXPECT_EQ(screen->isSceneReplaced(), event >= GetParam().replacedAfter) << "after event " << event;
    ++event;
  }
  driver.runFrames(3);
  EXPECT_NE(running<PuzzleStartLayer>(), nullptr);
  // `kept` still holds the loading screen, so this shows that it left the stage, not that it was
  // destroyed.
  EXPECT_EQ(running<LoadPuzzle>(), nullptr);
  EXPECT_EQ(engine::LogCapture::count(kPlayScreenGone), 0u) << "one play screen was made";
}

// In "T|TLT" the events are T0, T1, L2 and T3: the timer finds two answers and must do nothing,
// and the third texture, event 3, changes the scene. In "TTT|L" event 2 already does, and the late
// timer changes nothing.
INSTANTIATE_TEST_SUITE_P(Orders, LoadPuzzleOrder,
                         ::testing::Values(EventOrder{"TexturesFirst", "TTT|L", 2},
                                           EventOrder{"TimerAndLastTextureInOneFrame", "TT|TL", 2},
                                           EventOrder{"TimerThenLastTextureInOneFrame", "T|TLT", 3},
                                           EventOrder{"TimerBeforeTheTextures", "L|T|T|T", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadPuzzleTest, TheMainKindDropsTheLevelsTexturesAndOpensTheLevelMenuAtOnce) {
  auto* textures = engine::TextureCache::getInstance();
  const std::vector<std::string> names = {level.levelName + ".png", level.bgPuzzle1, level.bgPuzzle2};
  for (const std::string& name : names) ASSERT_NE(textures->addImage(name), nullptr) << name;
  // A texture that does not belong to the level, loaded to show that the cache is not simply
  // emptied.
  ASSERT_NE(textures->addImage("PrizeBoxColor.png"), nullptr);

  show(LoadPuzzle::create(&level, SceneMain));
  // Checked before a frame has run: the textures go as the screen is made or entered, not with the
  // change of scene.
  for (const std::string& name : names) EXPECT_FALSE(cached(name)) << name;
  EXPECT_TRUE(cached("PrizeBoxColor.png")) << "only the level's own textures go";

  driver.runFrames(1);
  EXPECT_NE(running<PuzzleScene>(), nullptr);
  EXPECT_EQ(running<LoadPuzzle>(), nullptr);
}

TEST_F(LoadPuzzleTest, WithoutALevelTheScreenOpensTheMainMenu) {
  show(LoadPuzzle::create());
  // One frame is enough, because there is no texture to wait for.
  driver.runFrames(1);
  EXPECT_NE(running<HelloWorld>(), nullptr);
  EXPECT_TRUE(engine::LogCapture::contains("no level to load", "LoadPuzzle"));
}

TEST_F(LoadPuzzleTest, ANullRecordIsTheScreenWithoutALevel) {
  // The kind does not matter without a record: even SceneMain must lead to the main menu, since
  // there is no category whose levels could be shown.
  show(LoadPuzzle::create(nullptr, SceneMain));
  driver.runFrames(1);
  EXPECT_NE(running<HelloWorld>(), nullptr);
}

}  // namespace
