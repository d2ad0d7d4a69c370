/*
 * Places the advertisement banner in a running scene and checks its layout, its six-second
 * animation, its two faces, the store page it opens and the screen it pauses. A tap flips the
 * banner from the animated to the static face; a second tap opens the store page and flips it
 * back. The tests run frames between taps because a flip takes time, and they tell the faces apart
 * by the state and by the picture shown. place() returns null if no banner is made, so its callers
 * check the result before using it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"
#include "prizes/NewReceivedPrizeScene.h"
#include "puzzle/PuzzleStartLayer.h"
#include "shell/CaseName.h"
#include "shell/CustomAd.h"
#include "shell/DoActionLayer.h"
#include "shell/promotion/PromotionTest.h"
#include "support/MainMenuLevels.h"

namespace {

using shelltest::PrintTo;

// Nothing reads this pointer; the initialiser is run for its effect at start-up, hence
// maybe_unused.
[[maybe_unused]] const auto* const kJvm = shelltest::startHostWithJournal();

// A screen of the first parent kind: it counts the pause calls it gets.
class CountingScreen : public engine::Layer, public DoActionLayer {
 public:
  static CountingScreen* create() {
    auto* screen = new CountingScreen();
    return finishCreate(screen, screen->init());
  }
  // Counting up and down rather than setting a flag shows whether the calls balance: after one
  // pauseOn and one pauseOff the count is 0 again.
  void pauseOn() override { ++pauses; }
  void pauseOff() override { --pauses; }
  int pauses = 0;

 private:
  CountingScreen() = default;
};

class CustomAdTest : public PromotionTest {
 protected:
  // The banner in a menu over `screen` (if any), in a running scene.
  CustomAd* place(engine::Node* screen = nullptr, int parentKind = 0) {
    engine::Scene* scene = engine::Scene::create();
    if (screen) scene->addChild(screen);
    CustomAd* banner = CustomAd::getCustomAd(screen, parentKind);
    // Without a banner the scene is not run, and the caller gets null.
    if (!banner) return nullptr;
    engine::Menu* menu = engine::Menu::create(banner);
    // A menu at the origin makes the banner's own position a scene position, which the layout
    // checks compare with the visible size.
    menu->setPosition(engine::Vec2(0, 0));
    scene->addChild(menu, 10);
    director().runWithScene(scene);
    return banner;
  }
  // Runs frames until `seconds` have passed since the driver started.
  void runUntil(double seconds) {
    while (driver.elapsed() + engine::GameDriver::kFrame / 2 < seconds) driver.runFrames(1);
  }
  // Compares the end of the texture path, so folders in front of the picture name do not matter.
  // The length check comes first, as the unsigned subtraction would wrap round for a path shorter
  // than the name.
  static bool shows(CustomAd* banner, const std::string& picture) {
    auto* face = dynamic_cast<engine::Sprite*>(banner->getNormalImage());
    if (!face || !face->getTexture()) return false;
    const std::string& path = face->getTexture()->getPath();
    return path.size() >= picture.size() &&
           path.compare(path.size() - picture.size(), picture.size(), picture) == 0;
  }
  static engine::Node* child(CustomAd* banner, int tag) { return banner->getChildByTag(tag); }
  // Null if the car itself is missing, so a test can check the star without checking the car
  // first.
  static engine::Node* star(CustomAd* banner, int carTag) {
    engine::Node* car = child(banner, carTag);
    return car ? car->getChildByTag(CustomAd::kTagStar) : nullptr;
  }
  // The resting x of a car, to the left of the banner's middle for the first and to the right for
  // the second.
  static float homeX(CustomAd* banner, int carTag) {
    const float middle = banner->getContentSize().width / 2;
    return carTag == CustomAd::kTagCar1 ? middle - CustomAd::kCarOffset : middle + CustomAd::kCarOffset;
  }
  // Uses the banner's centre at the time of the call, so the tap follows it wherever it stands.
  void tap(CustomAd* banner) { driver.tap(engine::GameDriver::worldCentre(banner)); }
};

TEST_F(CustomAdTest, TheBannerHangsAtTheTopCentreWithItsCarsStarsAndTitle) {
  CustomAd* banner = place();
  ASSERT_NE(banner, nullptr);
  const engine::Size size = banner->getContentSize();
  const engine::Size visible = director().getVisibleSize();
  EXPECT_TRUE(shows(banner, CustomAd::kBackdropPicture));
  EXPECT_GT(size.height, 0);
  // With its centre half its own height below the top, the banner's upper edge touches the edge of
  // the visible area.
  EXPECT_EQ(banner->getPosition(), engine::Vec2(visible.width / 2, visible.height - size.height / 2));

  struct Sign {
    int tag;
    int z;
    engine::Vec2 at;
  };
  for (const Sign& sign : {Sign{CustomAd::kTagCar1, 10, {size.width / 2 - 55, size.height / 2}},
                           Sign{CustomAd::kTagCar2, 10, {size.width / 2 + 55, size.height / 2}},
                           Sign{CustomAd::kTagText, 11, {size.width / 2, size.height / 2}}}) {
    engine::Node* node = child(banner, sign.tag);
    ASSERT_NE(node, nullptr) << sign.tag;
    EXPECT_EQ(node->getLocalZOrder(), sign.z) << sign.tag;
    EXPECT_EQ(node->getPosition(), sign.at) << sign.tag;
    EXPECT_TRUE(node->isVisible()) << sign.tag;
  }
  ASSERT_NE(star(banner, CustomAd::kTagCar1), nullptr);
  ASSERT_NE(star(banner, CustomAd::kTagCar2), nullptr);
  EXPECT_EQ(star(banner, CustomAd::kTagCar1)->getPosition(), engine::Vec2(14, 24));
  EXPECT_EQ(star(banner, CustomAd::kTagCar2)->getPosition(), engine::Vec2(132, 28));
  EXPECT_FALSE(star(banner, CustomAd::kTagCar1)->isVisible());
  EXPECT_FALSE(star(banner, CustomAd::kTagCar2)->isVisible());

  banner->setAdPositionBottomLeft();
  // The product is worked out in double and then narrowed, as the exact comparison of positions
  // would not forgive a float rounded differently.
  EXPECT_EQ(banner->getPosition(), engine::Vec2(static_cast<float>(0.2 * visible.width), size.height / 2));
  banner->setAdPositionBottomCenter();
  EXPECT_EQ(banner->getPosition(), engine::Vec2(static_cast<float>(0.6 * visible.width), size.height / 2));
}

TEST_F(CustomAdTest, EverySixSecondsTheCarsDriveApartTheStarsBlinkAndTheCarsComeHome) {
  CustomAd* banner = place();
  ASSERT_NE(banner, nullptr);
  struct Moment {
    double at;
    // One distance serves both cars: it is taken from the home of the first and added to that of
    // the second. At 90 they stand 55 + 90 = 145 points either side of the middle.
    float apart;  // how far each car is from home, outwards
    bool stars;
  };
  // The moments lie in the rests between changes, not on them, so a frame more or less does not
  // matter. From 7.4 on they repeat earlier ones a cycle or two later: 8.7 is 2.7 + 6, and 14.0 is
  // 2.0 + 12.
  const std::vector<Moment> timeline = {
      {1.4, 0, false},  {2.0, 90, false}, {2.7, 90, true},   {3.2, 90, false}, {3.7, 90, true},
      {4.2, 90, false}, {5.3, 90, false}, {5.9, 0, false},   {7.4, 0, false},  {8.0, 90, false},
      {8.7, 90, true},  {11.9, 0, false}, {14.0, 90, false},
  };
  for (const Moment& moment : timeline) {
    // Stops within half a frame of the moment, counted from the driver's start and not from the
    // previous entry.
    runUntil(moment.at);
    EXPECT_NEAR(child(banner, CustomAd::kTagCar1)->getPosition().x,
                homeX(banner, CustomAd::kTagCar1) - moment.apart, 0.01)
        << "at " << moment.at << " s";
    EXPECT_NEAR(child(banner, CustomAd::kTagCar2)->getPosition().x,
                homeX(banner, CustomAd::kTagCar2) + moment.apart, 0.01)
        << "at " << moment.at << " s";
    EXPECT_EQ(star(banner, CustomAd::kTagCar1)->isVisible(), moment.stars) << "at " << moment.at << " s";
    EXPECT_EQ(star(banner, CustomAd::kTagCar2)->isVisible(), moment.stars) << "at " << moment.at << " s";
    EXPECT_TRUE(banner->getIsAnimating()) << "at " << moment.at << " s";
  }
}

TEST_F(CustomAdTest, TheFlipGoesUpByTheBannerHeightChangesFaceAtTheTopAndComesBack) {
  CustomAd* banner = place();
  ASSERT_NE(banner, nullptr);
  // Lets the scene settle for a frame before the resting height is read.
  driver.runFrames(1);
  const float home = banner->getPosition().y;
  const float height = banner->getContentSize().height;
  tap(banner);

  float highest = home;
  float heightAtChange = -1;
  // A negative time means that the face has not changed yet. If it never does, both values stay at
  // -1 and the checks after the loop fail.
  double changedAt = -1;
  const double start = driver.elapsed();
  // 0.6 seconds cover the way up and the way back, so the last check finds the banner at home.
  while (driver.elapsed() - start < 0.6) {
    driver.runFrames(1);
    highest = std::max(highest, banner->getPosition().y);
    // Takes the first frame that shows the static picture; later frames must not overwrite the
    // time and height of the change.
    if (changedAt < 0 && shows(banner, CustomAd::kStaticPicture)) {
      changedAt = driver.elapsed() - start;
      heightAtChange = banner->getPosition().y;
    }
  }
  EXPECT_NEAR(highest, home + height, 0.5f);
  EXPECT_NEAR(heightAtChange, home + height, 0.5f);
  EXPECT_NEAR(changedAt, CustomAd::kFlipSeconds, 2 * engine::GameDriver::kFrame);
  EXPECT_NEAR(banner->getPosition().y, home, 0.01f);
}

TEST_F(CustomAdTest, TheFirstTapOnlyFlipsTheSecondOpensStorePageFourOnceAndFlipsBack) {
  CustomAd* banner = place();
  ASSERT_NE(banner, nullptr);
  driver.runFrames(1);
  tap(banner);
  driver.runFor(0.6f);
  EXPECT_EQ(banner->getAdState(), CustomAd::kStaticFace);
  EXPECT_TRUE(shows(banner, CustomAd::kStaticPicture));
  EXPECT_EQ(storePages(), Lines{});

  tap(banner);
  // The page is opened by the tap itself, before the flip back has run.
  EXPECT_EQ(storePages(), Lines{"openMoreGameInMarket\t4"});
  driver.runFor(0.6f);
  EXPECT_EQ(banner->getAdState(), CustomAd::kAnimatedFace);
  EXPECT_TRUE(shows(banner, CustomAd::kBackdropPicture));
  for (int tag : {CustomAd::kTagCar1, CustomAd::kTagCar2, CustomAd::kTagText})
    EXPECT_TRUE(child(banner, tag)->isVisible()) << tag;

  tap(banner);
  driver.runFor(0.6f);
  EXPECT_TRUE(shows(banner, CustomAd::kStaticPicture)) << "the next tap flips again";
  // Still the one line from the second tap: the third tap met the animated face and so just
  // flipped the banner.
  EXPECT_EQ(storePages(), Lines{"openMoreGameInMarket\t4"});
}

TEST_F(CustomAdTest, OnTheStaticFaceTheSignsAreHiddenButKeepAnimating) {
  CustomAd* banner = place();
  ASSERT_NE(banner, nullptr);
  driver.runFrames(1);
  tap(banner);
  // Counted from the driver's start, so this is the moment at which the cars are apart and the
  // stars lit, tap or no tap.
  runUntil(2.7);
  for (int tag : {CustomAd::kTagCar1, CustomAd::kTagCar2, CustomAd::kTagText})
    EXPECT_FALSE(child(banner, tag)->isVisible()) << tag;
  EXPECT_NEAR(child(banner, CustomAd::kTagCar1)->getPosition().x, homeX(banner, CustomAd::kTagCar1) - 90,
              0.01);
  EXPECT_TRUE(star(banner, CustomAd::kTagCar1)->isVisible()) << "the blink goes on";
  // The star's own flag is on, but its car is hidden, so the star does not show.
  EXPECT_FALSE(star(banner, CustomAd::kTagCar1)->isVisibleInTree());
  runUntil(5.9);
  EXPECT_NEAR(child(banner, CustomAd::kTagCar1)->getPosition().x, homeX(banner, CustomAd::kTagCar1), 0.01);
}

struct VerdictCase {
  const char* name;
  bool verdict;
  std::vector<std::string> storePages;
};

class CustomAdVerdictTest : public CustomAdTest, public ::testing::WithParamInterface<VerdictCase> {};

// On the static face a verdict acts much like a tap: true opens the store page and flips back,
// false flips back without opening it.
TEST_P(CustomAdVerdictTest, AVerdictFlipsBackToTheAnimatedFace) {
  CustomAd* banner = place();
  ASSERT_NE(banner, nullptr);
  tap(banner);
  driver.runFor(0.6f);
  banner->doAction(GetParam().verdict, 77);
  // Checked before the flip is given time, as the page must open at once.
  EXPECT_EQ(storePages(), GetParam().storePages);
  driver.runFor(0.6f);
  EXPECT_EQ(banner->getAdState(), CustomAd::kAnimatedFace);
  EXPECT_TRUE(shows(banner, CustomAd::kBackdropPicture));
}

INSTANTIATE_TEST_SUITE_P(Verdicts, CustomAdVerdictTest,
                         ::testing::Values(VerdictCase{"Right", true, {"openMoreGameInMarket\t4"}},
                                           VerdictCase{"Wrong", false, {}}),
                         shelltest::CaseName());

// Which screen the banner's pause operations reach, by the parent kind it was made with.
struct PauseCase {
  const char* name;
  int parentKind;
  // A function rather than a node, so that the screen is made inside the test, after the fixture
  // is set up, and not while the table is being built.
  std::function<engine::Node*()> makeScreen;
  std::function<bool(engine::Node*)> paused;  // whether the screen is paused by the banner
  bool reached;
};

// The cast is unchecked, so this may be paired with countingScreen and no other maker.
bool countsAPause(engine::Node* screen) {
  return static_cast<CountingScreen*>(screen)->pauses > 0;
}

class CustomAdPauseTest : public CustomAdTest, public ::testing::WithParamInterface<PauseCase> {};

// The state is read before, during and after the pause and compared afterwards. For a kind that
// reaches no screen the three readings are all false.
TEST_P(CustomAdPauseTest, PauseOnAndOffReachTheScreenOfTheParentKind) {
  engine::Node* screen = GetParam().makeScreen();
  ASSERT_NE(screen, nullptr);
  CustomAd* banner = place(screen, GetParam().parentKind);
  ASSERT_NE(banner, nullptr);
  driver.runFrames(1);
  const bool before = GetParam().paused(screen);

  banner->pauseOn();
  const bool during = GetParam().paused(screen);
  banner->pauseOff();

  EXPECT_FALSE(before);
  EXPECT_EQ(during, GetParam().reached);
  EXPECT_FALSE(GetParam().paused(screen));
}

// Gives null if the level cannot be had, which the test's ASSERT on the screen reports.
engine::Node* playScreen() {
  std::optional<SceneParametrs> level = testsupport::mainMenuLevel(0, 1);
  return level ? PuzzleStartLayer::PuzzleCreator(&*level) : nullptr;
}

// Looks at the back menu instead of the screen itself; a screen without that menu counts as not
// paused.
bool playScreenPaused(engine::Node* screen) {
  engine::Node* back = screen->getChildByTag(PuzzleStartLayer::kTagBackMenu);
  return back && back->isPaused();
}

engine::Node* countingScreen() {
  return CountingScreen::create();
}

bool prizeScreenPaused(engine::Node* screen) {
  return screen->isPaused();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CustomAdPauseTest,
    ::testing::Values(PauseCase{"OwnPauseOperations", 1, countingScreen, countsAPause, true},
                      PauseCase{"PrizeCollection", 2, [] { return NewReceivedPrizeScene::create(); },
                                prizeScreenPaused, true},
                      PauseCase{"PlayScreen", 3, playScreen, playScreenPaused, true},
                      PauseCase{"NoKind", 0, countingScreen, countsAPause, false},
                      PauseCase{"UnknownKind", 4, countingScreen, countsAPause, false},
                      // The kind names no cast: any screen's own pause operations are reached.
                      PauseCase{"PrizeKindOverThePlayScreen", 2, playScreen, playScreenPaused, true}),
    shelltest::CaseName());

// A plain Layer lacks the DoActionLayer interface, so the banner finds nothing to call even though
// the kind it was given is a known one.
TEST_F(CustomAdTest, PauseOnAScreenWithoutPauseOperationsIsLoggedAndChangesNothing) {
  engine::Layer* screen = engine::Layer::create();
  CustomAd* banner = place(screen, CustomAd::kParentPlayScreen);
  ASSERT_NE(banner, nullptr);
  banner->pauseOn();
  EXPECT_FALSE(screen->isPaused());
  EXPECT_TRUE(engine::LogCapture::contains("(kind 3) has no pause operations", "CustomAd"));
}

TEST_F(CustomAdTest, WithAdvertisementsOffThereIsNoBannerAndNothingIsLeft) {
  settings()->setBoolForKey("showAdvertisement", false);
  runScene();
  // A frame before the count, and another after the refused banner, let pending releases happen,
  // so that the two counts can be compared.
  driver.runFrames(1);
  const auto live = engine::Ref::liveObjectCount();

  EXPECT_EQ(CustomAd::getCustomAd(nullptr, 0), nullptr);
  driver.runFrames(1);

  EXPECT_EQ(engine::Ref::liveObjectCount(), live);
  EXPECT_TRUE(engine::LogCapture::contains("CustomAd ~CustomAd()", "CustomAd"));
}

TEST_F(CustomAdTest, HidingShowsTheAnimatedFaceNextAndLeavingTheStageStopsTheCycle) {
  CustomAd* banner = place();
  ASSERT_NE(banner, nullptr);
  // Holds the banner beyond its removal from the stage, since the last checks still read it.
  engine::RefPtr<CustomAd> kept(banner);
  tap(banner);
  driver.runFor(0.6f);
  banner->hideCustomAd();
  EXPECT_FALSE(banner->isVisible());
  EXPECT_EQ(banner->getAdState(), CustomAd::kAnimatedFace);

  // The menu is removed, not the banner, so the banner has to notice that it leaves the stage
  // along with its parent.
  banner->getParent()->removeFromParent(false);
  EXPECT_EQ(banner->getChildrenCount(), 0u);
  EXPECT_FALSE(banner->isScheduled("animate"));
}

}  // namespace
