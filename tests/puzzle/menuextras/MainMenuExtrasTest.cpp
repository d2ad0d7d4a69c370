/*
 * Runs the main menu of the sample pack in a real scene and checks what surrounds its carousel:
 * stored promotions, the gate in front of outgoing links, store pages, the sibling game, prize
 * boxes and the rating button. Tests that depend on settings or a stored selection write them
 * before runMenu(), so the menu finds them when it is built. Results are read back from the node
 * tree by tag, from the menu's own getters, and from a journal file holding the calls that reached
 * the host. Clock, random seed and journal outlive a single test, so the fixture sets them up
 * again for each one.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/base/RefValue.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "prizes/LoadPrize.h"
#include "puzzle/HelloWorld.h"
#include "shell/AdDownloader.h"
#include "shell/CaseName.h"
#include "shell/CustomMenu.h"
#include "shell/HostJournal.h"
#include "shell/HostJvm.h"
#include "shell/MenuContentLayer.h"
#include "shell/SolveEquationWindow.h"
#include "support/SamplePackTest.h"

namespace {

using shelltest::PrintTo;

// Every call that reaches the desktop host is written to this file, one line each.
const std::string kJournal = shelltest::hostJournalPath();

// Registration happens while this variable is initialised, before main() runs the tests, and the
// variable exists only for that side effect. GoogleTest takes ownership of the environment, so
// nothing here deletes it. kJournal has to stay above it, because its value goes into the JVM
// options.
[[maybe_unused]] const auto* const kJvm = ::testing::AddGlobalTestEnvironment(new HostJvmEnvironment(
    MOSSBERRY_HOST_JAR, {"-Dmossberry.host.journal=" + kJournal, "-Dmossberry.host.opener="}));

// Seconds. It divides evenly by 60, giving minute 30,000,000, so the tests that count in minutes
// lose nothing to rounding.
constexpr std::int64_t kNow = 1'800'000'000;

// The main menu of the sample pack with promotions stored by the feed in the writable folder.
class MainMenuExtrasTest : public SamplePackTest {
 protected:
  // The old journal goes first so that lines from an earlier test cannot be counted. Clock and
  // seed are fixed before a menu exists, which makes date windows relative to kNow and draws from
  // the engine's generator repeatable.
  void SetUp() override {
    SamplePackTest::SetUp();
    std::filesystem::remove(kJournal);
    engine::Clock::set(kNow);
    engine::seedRandom(7);
  }
  // The menu reference is released before the base fixture is torn down, and the clock goes back
  // to system time so the fixed second does not leak into later tests of the process.
  void TearDown() override {
    menu = nullptr;
    engine::Clock::useSystem();
    std::filesystem::remove(kJournal);
    SamplePackTest::TearDown();
  }

  // The returned pointer stays valid as long as the member holds its reference. A test that runs a
  // second menu first clears the member and resets the director.
  HelloWorld* runMenu() {
    menu = HelloWorld::create();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(menu.get());
    director().runWithScene(scene);
    return menu.get();
  }

  // A picture of the feed's in the writable folder.
  std::string writePromotionPicture(const std::string& name, int width = 300, int height = 200) {
    const std::string path = fixture_ / ("writable/" + name);
    fixture_.write("writable/" + name, "");
    // Four bytes per pixel, so the default 300 x 200 picture takes 240,000 bytes. The alpha byte
    // is 120 as well, which makes the picture translucent grey.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4), 120);
    EXPECT_TRUE(engine::Image::writePng(path, rgba, width, height));
    return path;
  }
  // The stored selection, as the feed writes it, with the flag that lets the menu read it.
  void storePromotions(const std::vector<engine::ValueMap>& entries) {
    // Entries are keyed by their position as text, "0", "1" and so on. These are the keys the menu
    // later reports as valid or current.
    engine::ValueMap selection;
    for (std::size_t i = 0; i < entries.size(); ++i) selection.set(std::to_string(i), entries[i]);
    fixture_.write("writable/" + std::string(AdDownloader::kSelectionFile),
                   engine::Plist::serialize(engine::Value(selection)));
    settings()->setBoolForKey(AdDownloader::kShowLoadedKey, true);
  }
  // Also writes the picture to disk at the default size, so an entry made here has its file. A
  // bound of -1 leaves that side of the window open.
  engine::ValueMap promotion(const std::string& picture, const std::string& link, long long from = -1,
                             long long to = -1) {
    return {{"urlPath", "http://ads.test/" + picture},
            {"pngPath", writePromotionPicture(picture)},
            {"actionUrl", link},
            {"from", from},
            {"to", to},
            {"lang", engine::ValueVector{"en"}}};
  }

  // Looks the item up afresh on each call, so a test sees whichever item is there after a change.
  // Gives null when the tag is missing or belongs to another type; a menu must be running.
  CustomMenuItem* promotionItem() const {
    return dynamic_cast<CustomMenuItem*>(
        menu->getMenuContentLayer()->getCarousel()->getChildByTag(HelloWorld::kTagPromotionItem));
  }
  // The file of the picture the promotional item shows.
  static std::string pictureOf(const CustomMenuItem* item) {
    // An image that is no sprite, or has no texture, yields an empty path, so the comparison in
    // the test fails instead of crashing.
    const auto* sprite = dynamic_cast<const engine::Sprite*>(item->getNormalImage());
    return sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : std::string();
  }

  // The pages, games and store pages the host was asked to open (the ad banner's calls left out).
  static std::vector<std::string> journal() {
    // A journal that does not exist yet reads as an empty list, because the first getline fails.
    // That is the normal state until the host is called.
    std::vector<std::string> lines;
    std::ifstream in(kJournal);
    for (std::string line; std::getline(in, line);) {
      if (line.starts_with("open")) lines.push_back(line);
    }
    return lines;
  }

  engine::RefPtr<HelloWorld> menu;
};

// --- Which promotions may show ---------------------------------------------------------------

struct DateCase {
  const char* name;
  engine::ValueMap bounds;  // "from" / "to" as stored; a missing key reads as 0
  bool pictureOnDisk;
  // True means the promotion must not show, which covers a missing picture as well as the dates.
  bool outOfDate;
};

class OutOfDateTest : public MainMenuExtrasTest, public ::testing::WithParamInterface<DateCase> {};

// Both bounds are exclusive: an end at kNow is already over while kNow + 1 still shows, and a
// start at kNow has not begun while kNow - 1 has.
TEST_P(OutOfDateTest, APromotionShowsStrictlyInsideItsWindowAndOnlyWithItsPicture) {
  const DateCase& c = GetParam();
  runMenu();
  engine::ValueMap entry = c.bounds;
  entry.set("pngPath", c.pictureOnDisk ? writePromotionPicture("p.png") : fixture_ / "writable/none.png");
  EXPECT_EQ(menu->outOfDate(entry), c.outOfDate);
}

// The last row has no "to", which reads as 0 and not as the open value -1, so the promotion counts
// as long ended. Bounds stored as text must work like numbers.
INSTANTIATE_TEST_SUITE_P(
    Entries, OutOfDateTest,
    ::testing::Values(DateCase{"OpenOnBothSides", {{"from", -1}, {"to", -1}}, true, false},
                      DateCase{"PictureGone", {{"from", -1}, {"to", -1}}, false, true},
                      DateCase{"EndsThisSecond", {{"from", -1}, {"to", kNow}}, true, true},
                      DateCase{"EndsNextSecond", {{"from", -1}, {"to", kNow + 1}}, true, false},
                      DateCase{"StartsThisSecond", {{"from", kNow}, {"to", -1}}, true, true},
                      DateCase{"StartedASecondAgo", {{"from", kNow - 1}, {"to", -1}}, true, false},
                      DateCase{
                          "TimesAsText", {{"from", "100"}, {"to", std::to_string(kNow + 60)}}, true, false},
                      DateCase{"WithoutEnd", {{"from", -1}}, true, true}),
    shelltest::CaseName());

// The stored entry is valid and has its picture; only the flag is cleared, so the flag alone keeps
// it from showing. The card sits under the same tag as a promotion but carries no link object.
TEST_F(MainMenuExtrasTest, WithoutAStoredPromotionTheMoreGamesCardShows) {
  storePromotions({promotion("a.png", "http://a")});
  settings()->setBoolForKey(AdDownloader::kShowLoadedKey, false);
  runMenu();
  EXPECT_EQ(promotionItem()->getUserObject(), nullptr);
  EXPECT_FALSE(menu->getValidAdKeys().has_value());
  EXPECT_NE(pictureOf(promotionItem()).find("moreGamesCard.png"), std::string::npos);
}

TEST_F(MainMenuExtrasTest, AStoredPromotionTakesThePlaceOfTheCardWithItsLink) {
  storePromotions({promotion("a.png", "http://a.test/go"), promotion("late.png", "http://b", kNow + 60)});
  runMenu();
  // The second entry starts a minute from now and is filtered out. The remaining one keeps its
  // stored key.
  EXPECT_EQ(menu->getValidAdKeys(), std::vector<std::string>{"0"});
  EXPECT_EQ(menu->getCurrentAdUrl(), "http://a.test/go");
  const auto* link = engine::RefValue::from(promotionItem()->getUserObject());
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->asString(), "http://a.test/go");
  EXPECT_EQ(pictureOf(promotionItem()), fixture_ / "writable/a.png");
}

struct ScaleCase {
  const char* name;
  int width;
  int height;
  float scale;
};

class PromotionScaleTest : public MainMenuExtrasTest, public ::testing::WithParamInterface<ScaleCase> {};

// The expected scales take 100 off each side of the picture first. 1100 x 800 counts as 1000 x 700
// and is scaled by its height, 640 / 700; 1100 x 600 counts as 1000 x 500 and is scaled by its
// width, 852 / 1000. 900 x 600 counts as 800 x 500 and stays at 1, although 900 alone would exceed
// 852.
TEST_P(PromotionScaleTest, ABigPictureIsFittedToTheVisibleArea) {
  const ScaleCase& c = GetParam();
  engine::ValueMap entry = promotion("big.png", "http://a");
  // Replaces the 300 x 200 file that promotion() has just written to the same path; it has to
  // happen before the menu loads it.
  writePromotionPicture("big.png", c.width, c.height);
  storePromotions({entry});
  runMenu();  // the visible area is 852 x 640
  const auto* sprite = dynamic_cast<const engine::Sprite*>(promotionItem()->getNormalImage());
  ASSERT_NE(sprite, nullptr);
  EXPECT_FLOAT_EQ(sprite->getScale(), c.scale);
}

INSTANTIATE_TEST_SUITE_P(Pictures, PromotionScaleTest,
                         ::testing::Values(ScaleCase{"TallerThanTheScreen", 1100, 800, 640.0f / 700.0f},
                                           ScaleCase{"WiderThanTheScreen", 1100, 600, 852.0f / 1000.0f},
                                           ScaleCase{"FitsAsItIs", 900, 600, 1.0f}),
                         shelltest::CaseName());

TEST_F(MainMenuExtrasTest, TwoPromotionsTakeTurnsEveryThirtySeconds) {
  storePromotions({promotion("a.png", "http://a"), promotion("b.png", "http://b")});
  runMenu();
  std::vector<std::string> shown{menu->getCurrentAdKey()};
  // Shifts the checks half a second off the change itself: the loop looks at 29.5 and 30.5
  // seconds, then 59.5 and 60.5, then 89.5 and 90.5.
  runFor(0.5f);
  for (int change = 0; change < 3; ++change) {
    runFor(29);  // half a second before the change
    EXPECT_EQ(menu->getCurrentAdKey(), shown.back());
    runFor(1);
    shown.push_back(menu->getCurrentAdKey());
  }
  // Which promotion comes first is left open; only the alternation is checked.
  EXPECT_NE(shown[0], shown[1]);
  EXPECT_EQ(shown[0], shown[2]);
  EXPECT_NE(shown[2], shown[3]);
  // Key "0" belongs to a.png because it was stored first. Picture and link must both have followed
  // the key after the last change.
  EXPECT_EQ(pictureOf(promotionItem()),
            fixture_ / ("writable/" + std::string(shown[3] == "0" ? "a" : "b") + ".png"));
  EXPECT_EQ(engine::RefValue::from(promotionItem()->getUserObject())->asString(), menu->getCurrentAdUrl());
}

TEST_F(MainMenuExtrasTest, OnePromotionStaysAndAVanishedSelectionStopsTheChange) {
  storePromotions({promotion("a.png", "http://a")});
  runMenu();
  // Long enough for two changes, at 30 and 60 seconds, had there been a second promotion.
  runFor(61);
  EXPECT_EQ(menu->getCurrentAdKey(), "0");
  menu = nullptr;
  director().resetForTesting();

  storePromotions({promotion("a.png", "http://a"), promotion("b.png", "http://b")});
  runMenu();
  const std::string first = menu->getCurrentAdKey();
  // The file disappears while the menu is running. When the change falls due at 30 seconds there
  // is no selection to read, and the current key must survive.
  std::filesystem::remove(fixture_ / ("writable/" + std::string(AdDownloader::kSelectionFile)));
  runFor(31);
  EXPECT_EQ(menu->getCurrentAdKey(), first);
}

// --- Taps on the extras ----------------------------------------------------------------------

TEST_F(MainMenuExtrasTest, APromotionsLinkOpensOnlyAfterTheRightGateAnswer) {
  storePromotions({promotion("a.png", "http://a.test/go")});
  runMenu();
  // The tap may only bring up the gate, tagged with the action it guards; the host must not hear
  // of it yet.
  menu->menuCallback(promotionItem());
  auto* gate = dynamic_cast<SolveEquationWindow*>(menu->getChildByTag(HelloWorld::kTagGate));
  ASSERT_NE(gate, nullptr);
  EXPECT_TRUE(gate->isVisible());
  EXPECT_EQ(gate->getActionTag(), HelloWorld::kActionOpenPromotion);
  EXPECT_TRUE(journal().empty());
  // Calling doAction directly takes the place of answering the gate: the first argument is the
  // verdict, the second the guarded action.
  menu->doAction(false, HelloWorld::kActionOpenPromotion);
  EXPECT_TRUE(journal().empty());
  menu->doAction(true, HelloWorld::kActionOpenPromotion);
  // A journal line is the call's name, a tab, then its argument.
  EXPECT_EQ(journal(), std::vector<std::string>{"openUrl\thttp://a.test/go"});
}

struct ActionCase {
  const char* name;
  int actionTag;
  bool verdict;
  std::vector<std::string> hostCalls;
};

class MainMenuActionTest : public MainMenuExtrasTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(MainMenuActionTest, ARightVerdictOpensItsStorePage) {
  runMenu();
  menu->doAction(GetParam().verdict, GetParam().actionTag);
  EXPECT_EQ(journal(), GetParam().hostCalls);
}

// Tags 100 and 101 lead to pages 2 and 1, so the page does not rise with the tag. With no
// promotion stored there is no link to open, and an unknown tag is ignored.
INSTANTIATE_TEST_SUITE_P(
    Actions, MainMenuActionTest,
    ::testing::Values(ActionCase{"RateGame", HelloWorld::kActionRateGame, true, {"openMoreGameInMarket\t6"}},
                      ActionCase{"RateGameRefused", HelloWorld::kActionRateGame, false, {}},
                      ActionCase{"StorePageTwo", 100, true, {"openMoreGameInMarket\t2"}},
                      ActionCase{"StorePageOne", 101, true, {"openMoreGameInMarket\t1"}},
                      ActionCase{"PromotionWithoutLink", HelloWorld::kActionOpenPromotion, true, {}},
                      ActionCase{"UnknownAction", 7, true, {}}),
    shelltest::CaseName());

TEST_F(MainMenuExtrasTest, TheSiblingGameItemOpensItsGame) {
  runMenu();
  CustomMenu* carousel = menu->getMenuContentLayer()->getCarousel();
  engine::Node* first = carousel->getChildByTag(HelloWorld::kTagFirstSiblingGame);
  engine::Node* second = carousel->getChildByTag(HelloWorld::kTagSecondSiblingGame);
  // Comparing the two booleans with != demands exactly one of the items. Either may appear, so the
  // expected package below follows the one found.
  ASSERT_TRUE((first != nullptr) != (second != nullptr));
  menu->menuCallback(first ? first : second);
  EXPECT_EQ(journal(), std::vector<std::string>{first ? "openLinkOrPackage\tby.brimvale.MossberryPuzzle"
                                                      : "openLinkOrPackage\tby.brimvale.MossberryRoadsters"});
}

// --- Prize boxes and the rating button ---------------------------------------------------------

struct RatingCase {
  const char* name;
  bool needToShow;
  int minutesSinceFirstStart;
  bool ratingButton;
};

class RatingButtonTest : public MainMenuExtrasTest, public ::testing::WithParamInterface<RatingCase> {};

// The limit is strict: 30 minutes still shows the boxes, 31 shows the button. Exactly one of the
// two menus exists in every case, and a cleared flag wins over any age.
TEST_P(RatingButtonTest, TheRatingButtonTakesTheBoxesPlaceHalfAnHourAfterTheFirstStart) {
  const RatingCase& c = GetParam();
  settings()->setBoolForKey("IsRateGameBtnNeedToShow", c.needToShow);
  // The setting holds minutes, not seconds: 31 minutes ago is stored as 29,999,969, which fits an
  // int.
  settings()->setIntegerForKey("firstAppStrart", static_cast<int>(kNow / 60 - c.minutesSinceFirstStart));
  runMenu();
  EXPECT_EQ(menu->getChildByTag(HelloWorld::kTagRatingMenu) != nullptr, c.ratingButton);
  EXPECT_EQ(menu->getChildByTag(HelloWorld::kTagPrizeBoxMenu) != nullptr, !c.ratingButton);
}

INSTANTIATE_TEST_SUITE_P(Minutes, RatingButtonTest,
                         ::testing::Values(RatingCase{"TwentyNineMinutes", true, 29, false},
                                           RatingCase{"ThirtyMinutes", true, 30, false},
                                           RatingCase{"ThirtyOneMinutes", true, 31, true},
                                           RatingCase{"AlreadyRated", false, 600, false}),
                         shelltest::CaseName());

// An overlay pauses the settings menu, the edition menu and the rating button, never the boxes.
struct PauseCase {
  const char* name;
  bool ratingButton;
};

class MainMenuPauseTest : public MainMenuExtrasTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(MainMenuPauseTest, PausingHoldsTheEditionMenuAndTheRatingButtonButNotTheBoxes) {
  storeLogoEdition();
  settings()->setBoolForKey("IsRateGameBtnNeedToShow", GetParam().ratingButton);
  // Ten hours is far beyond the half hour, so the flag alone decides which bottom menu is built.
  settings()->setIntegerForKey("firstAppStrart", static_cast<int>(kNow / 60 - 600));
  runMenu();
  const int bottomTag = GetParam().ratingButton ? HelloWorld::kTagRatingMenu : HelloWorld::kTagPrizeBoxMenu;
  engine::Node* edition = menu->getChildByTag(HelloWorld::kTagEditionMenu);
  engine::Node* bottom = menu->getChildByTag(bottomTag);
  ASSERT_NE(edition, nullptr);
  ASSERT_NE(bottom, nullptr);

  menu->pauseOn();
  EXPECT_TRUE(edition->isPaused());
  // The expected value doubles as the case: the rating button must be paused, the box row must
  // not.
  EXPECT_EQ(bottom->isPaused(), GetParam().ratingButton);
  menu->pauseOff();
  EXPECT_FALSE(edition->isPaused());
  EXPECT_FALSE(bottom->isPaused());
}

INSTANTIATE_TEST_SUITE_P(Bottoms, MainMenuPauseTest,
                         ::testing::Values(PauseCase{"TheBoxRow", false}, PauseCase{"TheRatingButton", true}),
                         shelltest::CaseName());

TEST_F(MainMenuExtrasTest, TheBoxRowShowsTheStarsCentredFortyPointsUp) {
  settings()->setIntegerForKey("StarsCount", 2);
  runMenu();
  auto* row = dynamic_cast<engine::Menu*>(menu->getChildByTag(HelloWorld::kTagPrizeBoxMenu));
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->getChildrenCount(), 5u);
  std::vector<std::string> pictures;
  // Start values outside any screen position, so the first box replaces both.
  float left = 1e9f;
  float right = -1e9f;
  for (engine::Node* child : row->getChildren()) {
    auto* box = dynamic_cast<engine::MenuItemSprite*>(child);
    ASSERT_NE(box, nullptr);
    const std::string path = dynamic_cast<engine::Sprite*>(box->getNormalImage())->getTexture()->getPath();
    pictures.push_back(std::filesystem::path(path).filename().string());
    EXPECT_FLOAT_EQ(box->getPosition().y, 40.0f);
    left = std::min(left, box->getBoundingBox().getMinX());
    right = std::max(right, box->getBoundingBox().getMaxX());
  }
  // Two stars colour the first two boxes; child order is the order of the row.
  EXPECT_EQ(pictures, (std::vector<std::string>{"PrizeBoxColor.png", "PrizeBoxColor.png", "PrizeBoxGray.png",
                                                "PrizeBoxGray.png", "PrizeBoxGray.png"}));
  // Centred means equal margins: the left edge is as far from 0 as the right edge is from the
  // visible width of 852.
  EXPECT_NEAR(left, 852.0f - right, 0.01f);
}

TEST_F(MainMenuExtrasTest, APrizeBoxOpensThePrizeCollection) {
  runMenu();
  engine::Node* row = menu->getChildByTag(HelloWorld::kTagPrizeBoxMenu);
  ASSERT_NE(row, nullptr);
  menu->boxCallback(row->getChildren().front());
  // Gives the director time to bring in the new scene before it is inspected.
  runFor(0.1f);
  engine::Scene* scene = director().getRunningScene();
  ASSERT_NE(scene, nullptr);
  ASSERT_FALSE(scene->getChildren().empty());
  auto* prizes = dynamic_cast<LoadPrize*>(scene->getChildren().front());
  ASSERT_NE(prizes, nullptr);
  engine::ValueMap fields;
  // The scene's type alone does not tell which kind of prize screen was opened, so the kind is
  // read from the fields it describes itself with.
  prizes->describe(fields);
  EXPECT_EQ(fields.at("prizeKind").asInt(), ScenePrizeCollectionFromMenu);
}

TEST_F(MainMenuExtrasTest, PassingTheRatingGateShowsTheBoxesForGood) {
  settings()->setBoolForKey("IsRateGameBtnNeedToShow", true);
  settings()->setIntegerForKey("firstAppStrart", static_cast<int>(kNow / 60 - 60));
  runMenu();
  menu->rateCallback(nullptr);
  auto* gate = dynamic_cast<SolveEquationWindow*>(menu->getChildByTag(HelloWorld::kTagGate));
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->getActionTag(), HelloWorld::kActionRateGame);
  EXPECT_TRUE(menu->getChildByTag(HelloWorld::kTagRatingMenu)->isPaused());

  menu->doAction(true, HelloWorld::kActionRateGame);
  // In the running menu the button is only hidden and stays in the tree, while the box row is
  // added beside it.
  EXPECT_FALSE(menu->getChildByTag(HelloWorld::kTagRatingMenu)->isVisible());
  EXPECT_NE(menu->getChildByTag(HelloWorld::kTagPrizeBoxMenu), nullptr);
  EXPECT_EQ(journal(), std::vector<std::string>{"openMoreGameInMarket\t6"});
  // A second menu built from the same settings shows that the choice was stored: this time the
  // rating menu is not created at all.
  menu = nullptr;
  director().resetForTesting();
  runMenu();
  EXPECT_EQ(menu->getChildByTag(HelloWorld::kTagRatingMenu), nullptr);
  EXPECT_NE(menu->getChildByTag(HelloWorld::kTagPrizeBoxMenu), nullptr);
}

}  // namespace
