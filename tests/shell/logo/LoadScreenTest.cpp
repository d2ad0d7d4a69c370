/*
 * Runs the logo screen frame by frame in simulated time and checks when it gives way to the main
 * menu, which pictures it loads on the way and what it leaves in the settings. Most tests use a
 * scripted screen: the test plays the part of the texture loader and the network by changing the
 * screen's state between frames, and reads off the time at which the menu appeared. A few use the
 * real screen with its loader thread, and there they wait for the loads before counting frames.
 * Settings, files and caches have to be prepared before the logo runs, because the screen acts on
 * them as soon as its scene starts.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "edition/NetConnector.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/Image.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "puzzle/HelloWorld.h"
#include "shell/CaseName.h"
#include "shell/GameApplication.h"
#include "shell/LoadScreen.h"
#include "shell/ShellTest.h"

namespace {

using shelltest::PrintTo;

// The logo screen with its texture loads under the test's control: it only counts the requests,
// and the test reports the textures when it wants them loaded.
class ScriptedLoadScreen : public LoadScreen {
 public:
  static ScriptedLoadScreen* create() {
    // Initialisation runs after the constructor has finished, so a virtual call made from it
    // already reaches the overrides of this class.
    auto* screen = new ScriptedLoadScreen();
    return finishCreate(screen, screen->initWithKind(SceneMain));
  }
  // The gate test expects exactly one request as soon as the logo runs, before any frame.
  int textureRequests = 0;

 protected:
  void loadMenuTextures() override { ++textureRequests; }
};

// The sample pack's fonts and pictures; the writable folder and the settings store in a fresh
// temporary folder.
class LoadScreenTest : public ShellTest {
 protected:
  // One simulated frame in seconds. The time checks allow an error of about this much, because the
  // menu can only appear on a frame boundary.
  static constexpr double kFrame = 1.0 / 60;

  void SetUp() override {
    ShellTest::SetUp();
    files()->setAssetRoot(MOSSBERRY_ASSETS_DIR);
    files()->setSearchResolutionsOrder(GameApplication::resourceSearchOrder());
    std::filesystem::create_directories(folder_ / "writable");
  }
  void TearDown() override {
    // The caches and the audio engine are shared by the whole process, so whatever a test leaves
    // there would be seen by the next one. The director goes first, while the textures its scenes
    // show are still cached.
    engine::Director::resetForTesting();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::AudioEngine::resetForTesting();
    ShellTest::TearDown();
  }

  // Puts the screen on stage without running a frame, so a test can look at the state right after
  // the start or change it before time passes. The reference is stored before the scene takes the
  // screen.
  ScriptedLoadScreen* runLogo() {
    screen = ScriptedLoadScreen::create();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(screen.get());
    director().runWithScene(scene);
    return screen.get();
  }

  // The logo screen itself, its loads going to the loader thread.
  void runRealLogo() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(LoadScreen::create(SceneMain));
    director().runWithScene(scene);
  }

  // Lets every load asked for so far answer, then runs the frame that takes the answers.
  void answerLoads() {
    // The 30 seconds are real time and only keep a stuck loader from hanging the run. A failed
    // ASSERT leaves this helper alone; the calling test goes on.
    ASSERT_TRUE(engine::TextureCache::getInstance()->waitForAsyncLoads(std::chrono::seconds(30)));
    runFrames(1);
  }

  void reportTextures() {
    // One callback per texture, as the loader would give. A second round counts as surplus
    // reports, so the frame callbacks check isTexturesLoaded first, while the hand-over test sends
    // a second round on purpose.
    for (int i = 0; i < LoadScreen::kMenuTextureCount; ++i) screen->logoCallBack(nullptr);
  }

  static bool menuShown() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return false;
    // Only direct children of the running scene are looked at, which is where the menu stands once
    // the swap has been carried out; a swap still pending does not count.
    for (engine::Node* child : scene->getChildren()) {
      if (dynamic_cast<HelloWorld*>(child)) return true;
    }
    return false;
  }

  // Runs frames until the main menu shows or `limit` seconds have passed; `beforeFrame` gets the
  // time run so far before each frame. The time at which the menu showed, or nullopt.
  std::optional<double> runUntilMenu(double limit, const std::function<void(double)>& beforeFrame = {}) {
    // The callback gets the time before the frame and the result is the time after it. A menu that
    // appears in the frame with index 179 is reported at 180 / 60 = 3.0 s. A limit of 10 gives 600
    // frames.
    for (int frame = 0; frame < static_cast<int>(limit * 60); ++frame) {
      if (beforeFrame) beforeFrame(frame * kFrame);
      runFrames(1);
      if (menuShown()) return (frame + 1) * kFrame;
    }
    return std::nullopt;
  }

  void writeEditionFile() {
    // Has to be written before the logo runs: without this file the screen counts the update as
    // done from the start, and there is nothing left to wait for.
    folder_.write("writable/BrandVersionInfo.plist",
                  testsupport::plistDocument(stringDictionary({{"ResponseBrandKey", "centre-7"}})));
  }

  // Keeps the screen alive after its scene has been replaced, so tests can still question it or
  // call it late. It stays null when a test uses runRealLogo.
  engine::RefPtr<ScriptedLoadScreen> screen;
};

// --- The gate -----------------------------------------------------------------------------------

struct GateCase {
  std::string name;
  // Seconds after the start at which the test reports the textures.
  double texturesAt;
  // The later of the 3 s logo time and texturesAt.
  double handOverAt;
};

class LoadScreenGateTest : public LoadScreenTest, public ::testing::WithParamInterface<GateCase> {};

// The menu may come up to one frame late but not early. Textures reported at 5.0 s arrive before
// the frame with index 300, so the earliest possible result is 301 / 60, about 5.017 s, which is
// just inside the upper bound.
TEST_P(LoadScreenGateTest, TheMenuOpensWhenTheLogoTimeAndTheTexturesAreBothOver) {
  const GateCase& c = GetParam();
  runLogo();
  EXPECT_EQ(screen->textureRequests, 1);
  std::optional<double> shownAt = runUntilMenu(10, [&](double now) {
    // The small margin absorbs rounding in frame * kFrame, which could otherwise move the report
    // one frame later. The second condition keeps the reports to a single round.
    if (now >= c.texturesAt - 1e-9 && !screen->isTexturesLoaded()) reportTextures();
  });
  ASSERT_TRUE(shownAt.has_value());
  EXPECT_GE(*shownAt, c.handOverAt - 1e-6);
  EXPECT_LE(*shownAt, c.handOverAt + kFrame + 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Timings, LoadScreenGateTest,
                         ::testing::Values(GateCase{"TexturesWithinOneSecondWaitForThreeSeconds", 1.0, 3.0},
                                           GateCase{"TexturesAfterFiveSecondsOpenAtOnce", 5.0, 5.0},
                                           GateCase{"TexturesJustAfterTheLogoTime", 3.5, 3.5}),
                         shelltest::CaseName());

// The textures are reported about two frames before the logo time ends, so both conditions are met
// almost together, when a double hand-over would be most likely.
TEST_F(LoadScreenTest, TheHandOverHappensExactlyOnce) {
  runLogo();
  runUntilMenu(10, [&](double now) {
    if (now >= 3.0 - 2 * kFrame && !screen->isTexturesLoaded()) reportTextures();
  });
  engine::Scene* menuScene = director().getRunningScene();
  ASSERT_TRUE(menuShown());
  // Late or repeated reports do not open a second menu.
  screen->logoTimer(0);
  // By now the logo time and the textures are both over, so either late call could start a
  // hand-over again. The pending check catches a swap that is only queued, and the second of
  // frames with the same scene pointer catches one carried out later.
  reportTextures();
  EXPECT_FALSE(director().isSceneSwapPending());
  runFor(1);
  EXPECT_EQ(director().getRunningScene(), menuScene);
}

// Eight seconds is far beyond the 3 s logo time, and the last two checks show that the timer and
// the update had finished, so the textures alone hold the menu back.
TEST_F(LoadScreenTest, WithoutTheTexturesTheMenuNeverOpens) {
  runLogo();
  EXPECT_FALSE(runUntilMenu(8).has_value());
  EXPECT_TRUE(screen->isLogoTimeElapsed());
  EXPECT_TRUE(screen->isUpdateDone());
}

TEST_F(LoadScreenTest, RealTextureLoadsReachTheMenuAndEmptyTheCacheFirst) {
  auto* textures = engine::TextureCache::getInstance();
  const std::string old = folder_ / "old.png";
  // A white picture of 4 by 4 pixels with four bytes each, 64 bytes in all. It stands for a
  // texture left from earlier, and has to be gone once the logo has started.
  ASSERT_TRUE(engine::Image::writePng(old, std::vector<std::uint8_t>(4 * 4 * 4, 255), 4, 4));
  ASSERT_NE(textures->addImage(old), nullptr);
  runRealLogo();
  EXPECT_EQ(textures->getTextureForKey(old), nullptr);
  // The loads finish in real time while the simulated clock stands still. They therefore cannot
  // delay the menu, and the 3 s logo time decides.
  ASSERT_TRUE(textures->waitForAsyncLoads(std::chrono::seconds(30)));
  std::optional<double> shownAt = runUntilMenu(5);
  ASSERT_TRUE(shownAt.has_value());
  EXPECT_NEAR(*shownAt, 3.0, kFrame + 1e-6);
}

// The cache is asked by the short names that the menu uses. The log is searched as well, since a
// picture that cannot be found would otherwise leave nothing but a line there.
TEST_F(LoadScreenTest, TheThreeMenuTexturesAreFoundAndLoadedUnderTheirNames) {
  auto* textures = engine::TextureCache::getInstance();
  runRealLogo();
  answerLoads();
  for (const char* name : {"bg_menu.jpg", "menu_texture1.png", "menu_texture2.png"})
    EXPECT_NE(textures->getTextureForKey(name), nullptr) << name;
  // No picture the screen asked for is missing.
  for (const auto& line : engine::LogCapture::lines())
    EXPECT_EQ(line.text.find("not found"), std::string::npos) << "[" << line.tag << "] " << line.text;
}

// While the logo waits, the loader thread decodes every picture of the main menu too: each sprite
// of the menu shows a texture that was in the cache before the hand-over, none decoded then.
TEST_F(LoadScreenTest, TheMenuComesOnStageWithEveryPictureAlreadyDecoded) {
  auto* textures = engine::TextureCache::getInstance();
  runRealLogo();
  runFrames(1);  // the menu's pictures are asked for in the first frame
  ASSERT_TRUE(textures->waitForAsyncLoads(std::chrono::seconds(30)));
  runFor(0.5);  // the answers are handed over
  // Textures are compared by address: a picture decoded again at the hand-over would be a
  // different object even with the same path.
  std::set<const engine::Texture2D*> decodedAhead;
  for (const std::string& file : HelloWorld::pictureFiles()) {
    const engine::Texture2D* texture = textures->getTextureForKey(file);
    EXPECT_NE(texture, nullptr) << file;
    decodedAhead.insert(texture);
  }
  ASSERT_TRUE(runUntilMenu(5).has_value());
  int sprites = 0;
  // A std::function rather than auto, because the lambda has to call itself by name to walk down
  // the tree.
  std::function<void(engine::Node*)> visit = [&](engine::Node* node) {
    // Sprites without a texture, or whose texture has no path, do not come from a picture file and
    // are left out. This also keeps null from being looked up in the set.
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node);
        sprite && sprite->getTexture() && !sprite->getTexture()->getPath().empty()) {
      ++sprites;
      EXPECT_TRUE(decodedAhead.count(sprite->getTexture()))
          << sprite->getTexture()->getPath() << " was decoded at the hand-over";
    }
    for (engine::Node* child : node->getChildren()) visit(child);
  };
  visit(director().getRunningScene());
  // Without a minimum the test would pass on a menu in which the walk found no sprites at all.
  EXPECT_GT(sprites, 10);
}

// The logo's first frame waits for no picture of the menu: only the three textures are asked for
// before it, the rest in it (a scripted frame waits for every load asked for before it).
TEST_F(LoadScreenTest, OnlyTheThreeMenuTexturesAreDecodedBeforeTheFirstFrame) {
  auto* textures = engine::TextureCache::getInstance();
  runRealLogo();
  answerLoads();
  // The first answerLoads takes the three textures, and the frame it runs asks for the rest; the
  // second call takes those. The final total equals the menu's whole list, so the three are not
  // counted on top of it.
  EXPECT_EQ(textures->getTextureCount(), std::size_t{LoadScreen::kMenuTextureCount});
  answerLoads();
  EXPECT_EQ(textures->getTextureCount(), HelloWorld::pictureFiles().size());
}

// --- The edition update -------------------------------------------------------------------------

struct UpdateCase {
  std::string name;
  double answerAt;  // the update check ends
  // Becomes the connector's updateAvailable at the moment of the answer.
  bool newerContent;
  bool fileGoneAtAnswer;  // the content file disappears before the answer is polled
  // When false, the test leaves downloadSucceeded untouched after the download has finished, which
  // the screen takes as a failure.
  bool downloadSucceeds;
  double handOverAt;
  // Nullopt demands that the key is absent, which is different from a stored false.
  std::optional<bool> failedFlag;  // "UpdateBrandContentFailed" afterwards, nullopt when not written
};

class LoadScreenUpdateTest : public LoadScreenTest, public ::testing::WithParamInterface<UpdateCase> {};

// The test stands in for the network: it sets the connector's flags between frames and the screen
// discovers them at its next poll. The textures arrive at 0.5 s, so only the logo time and the
// update can decide when the menu opens.
TEST_P(LoadScreenUpdateTest, TheUpdateWorkHoldsTheMenuBackUntilItHasEnded) {
  const UpdateCase& c = GetParam();
  writeEditionFile();
  runLogo();
  ASSERT_NE(screen->getConnector(), nullptr);
  EXPECT_TRUE(screen->getConnector()->silentMode);
  EXPECT_FALSE(screen->isUpdateDone());
  screen->getConnector()->updateChecked = false;  // the answer is still to come

  std::optional<double> shownAt = runUntilMenu(12, [&](double now) {
    if (now >= 0.5 && !screen->isTexturesLoaded()) reportTextures();
    // Fetched again before each frame, because the screen gives up its connector when it leaves
    // the stage and a kept pointer would then be stale.
    NetConnector* connector = screen->getConnector();
    if (!connector) return;
    // Answers once. All parts of the answer change between two frames, so no poll can see the
    // check ended without also seeing its result.
    if (now >= c.answerAt && !connector->updateChecked) {
      connector->updateChecked = true;
      connector->updateAvailable = c.newerContent;
      if (c.fileGoneAtAnswer) std::filesystem::remove(folder_ / "writable/BrandVersionInfo.plist");
    }
    // Set in the gap before the next frame, so the poll that notices the finished download already
    // finds its outcome.
    if (connector->downloadFinished && c.downloadSucceeds) connector->downloadSucceeded = true;
  });
  ASSERT_TRUE(shownAt.has_value());
  EXPECT_NEAR(*shownAt, c.handOverAt, kFrame + 1e-6);

  engine::ValueMap stored = storedSettings();
  if (c.failedFlag) {
    ASSERT_TRUE(stored.contains("UpdateBrandContentFailed"));
    EXPECT_EQ(stored.at("UpdateBrandContentFailed").asBool(), *c.failedFlag);
  } else {
    EXPECT_FALSE(stored.contains("UpdateBrandContentFailed"));
  }
}

// Polls every 0.5 s: an answer after 7 s is seen at 7.5 s; a download started at the 1.5 s poll
// ends at the 2 s poll, so the 3 s minimum decides.
INSTANTIATE_TEST_SUITE_P(
    Updates, LoadScreenUpdateTest,
    ::testing::Values(UpdateCase{"NoNewerContentAnsweredAfterSevenSeconds", 7.0, false, false, false, 7.5,
                                 false},
                      UpdateCase{"AFailedDownloadIsRemembered", 1.0, true, false, false, 3.0, true},
                      UpdateCase{"ASuccessfulDownloadClearsTheFailure", 1.0, true, false, true, 3.0, false},
                      UpdateCase{"NewerContentWithTheFileGoneStillReachesTheMenu", 4.0, true, true, false,
                                 4.5, std::nullopt}),
    shelltest::CaseName());

// With no edition file the connector still exists, but it is not silent and is put to work on an
// advert instead, so the update does not hold back the menu.
TEST_F(LoadScreenTest, WithoutAnEditionNoUpdateIsChecked) {
  runLogo();
  EXPECT_TRUE(screen->isUpdateDone());
  EXPECT_FALSE(screen->getConnector()->silentMode);
  EXPECT_TRUE(engine::LogCapture::contains("downloadCustomAd", "AdDownloader"));
}

// Textures reported at once leave only the 3 s logo time, well inside the 4 s limit. The test
// still holds the screen itself, so the single destructor line in the log shows that leaving the
// stage freed the connector, not the end of the screen.
TEST_F(LoadScreenTest, LeavingTheStageReleasesTheConnector) {
  runLogo();
  reportTextures();
  ASSERT_TRUE(runUntilMenu(4).has_value());
  EXPECT_EQ(screen->getConnector(), nullptr);
  EXPECT_EQ(engine::LogCapture::count("NetConnector ~NetConnector"), 1u);
}

// --- The hand-over's settings --------------------------------------------------------------------

struct StartCase {
  std::string name;
  // True prepares the store as an earlier run would have left it, with the advert switched on.
  bool startedBefore;
  bool storedFullScreenAd;  // what the store holds afterwards
};

class LoadScreenStartTest : public LoadScreenTest, public ::testing::WithParamInterface<StartCase> {};

// Calls the hand-over directly, without waiting for the gate. Memory ends up the same in both
// cases; only the store differs. On a first start both values are written out, while on a later
// start the cleared advert stays in memory and the store keeps its true.
TEST_P(LoadScreenStartTest, TheHandOverClearsTheFullScreenAdAndTheFirstStart) {
  const StartCase& c = GetParam();
  if (c.startedBefore) {
    settings()->setBoolForKey("isFirstStart", false);
    settings()->setBoolForKey("showfullScreenAd", true);
    settings()->flush();
  }
  runLogo()->startHelloWord();
  // The default of true makes a key that was not written fail the check, so both values must
  // really have been set to false.
  EXPECT_FALSE(settings()->getBoolForKey("isFirstStart", true));
  EXPECT_FALSE(settings()->getBoolForKey("showfullScreenAd", true));
  engine::ValueMap stored = storedSettings();
  EXPECT_FALSE(stored.at("isFirstStart").asBool());
  EXPECT_EQ(stored.at("showfullScreenAd").asBool(), c.storedFullScreenAd);
}

INSTANTIATE_TEST_SUITE_P(Starts, LoadScreenStartTest,
                         ::testing::Values(StartCase{"FirstStartEverIsStored", false, false},
                                           StartCase{"LaterStartsOnlyClearTheAdInMemory", true, true}),
                         shelltest::CaseName());

// --- Splash and labels ------------------------------------------------------------------------------

struct ScaleCase {
  std::string name;
  engine::Size logo;
  float scale;
};

// Needs no engine fixture, since the scale is a static calculation from two sizes.
class EditionLogoScaleTest : public ::testing::TestWithParam<ScaleCase> {};

// For 1000 by 900 in 852 by 640 the factors are 852 / 1000 = 0.852 and 640 / 900 = 0.711. The
// larger one wins, so the width fits exactly and the height still overflows at about 767. A logo
// of 1000 by 500 overflows only in width and keeps scale 1.
TEST_P(EditionLogoScaleTest, AnEditionLogoShrinksOnlyWhenItOverflowsBothWays) {
  const ScaleCase& c = GetParam();
  EXPECT_NEAR(LoadScreen::editionLogoScale(c.logo, {852, 640}), c.scale, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Logos, EditionLogoScaleTest,
    ::testing::Values(ScaleCase{"WiderAndTallerTakesTheLargerFactor", {1000, 900}, 0.852f},
                      ScaleCase{"OnlyWiderKeepsItsSize", {1000, 500}, 1},
                      ScaleCase{"OnlyTallerKeepsItsSize", {500, 1000}, 1},
                      ScaleCase{"SlightlyTooBigBothWays", {900, 700}, 852.f / 900}),
    shelltest::CaseName());

TEST_F(LoadScreenTest, WithoutAnEditionTheSplashIsTheDefaultPicture) {
  const std::string splash = folder_ / "fixture/Default.jpg";
  // Only a placeholder: the next line overwrites it with a picture of 300 by 200 pixels at four
  // bytes each. The content is PNG although the name ends in jpg.
  folder_.write("fixture/Default.jpg", "");
  ASSERT_TRUE(engine::Image::writePng(splash, std::vector<std::uint8_t>(300 * 200 * 4, 120), 300, 200));
  files()->setSearchPaths({folder_ / "fixture"});
  runLogo();
  engine::Node* logo = screen->getChildByTag(LoadScreen::kTagLogo);
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->getLocalZOrder(), 1);
  // The middle of the 852 by 640 screen. Scale 1 shows that the default picture is not fitted to
  // the screen.
  EXPECT_EQ(logo->getPosition(), engine::Vec2(426, 320));
  EXPECT_FLOAT_EQ(logo->getScale(), 1);
  EXPECT_EQ(screen->getChildByTag(LoadScreen::kTagBrandBackdrop), nullptr);
  EXPECT_EQ(screen->getColor(), engine::Color3B(0, 0, 0));
  EXPECT_EQ(screen->getOpacity(), 255);
}

struct LabelCase {
  std::string name;
  // Nullopt leaves the setting unwritten, which must give an empty label and not a missing one.
  std::optional<std::string> appVersion;
  std::string rightText;
};

class LoadScreenLabelTest : public LoadScreenTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(LoadScreenLabelTest, TheLabelsShowTheMakerAndTheVersion) {
  const LabelCase& c = GetParam();
  if (c.appVersion) settings()->setStringForKey("app_version", *c.appVersion);
  runLogo();
  // Collected in child order, and the checks below rely on it: the maker's label comes first and
  // the version second.
  std::vector<engine::Label*> labels;
  for (engine::Node* child : screen->getChildren()) {
    if (auto* label = dynamic_cast<engine::Label*>(child)) labels.push_back(label);
  }
  ASSERT_EQ(labels.size(), 2u);
  // These are the x positions, a quarter and three quarters of the width: 213 and 639.
  const float sizes[] = {852.f / 4, 3 * 852.f / 4};
  const std::string texts[] = {LoadScreen::kMakerWebAddress, c.rightText};
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(labels[i]->getString(), texts[i]);
    EXPECT_FLOAT_EQ(labels[i]->getPositionX(), sizes[i]);
    EXPECT_FLOAT_EQ(labels[i]->getPositionY(), labels[i]->getContentSize().height);
    EXPECT_FLOAT_EQ(labels[i]->getFontSize(), 640.f / 30);
    EXPECT_EQ(labels[i]->getColor(), engine::Color3B(48, 169, 182));
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, LoadScreenLabelTest,
                         ::testing::Values(LabelCase{"TheHostsVersion", "2.0.1", "2.0.1"},
                                           LabelCase{"NoVersionGivesAnEmptyLabel", std::nullopt, ""}),
                         shelltest::CaseName());

}  // namespace
