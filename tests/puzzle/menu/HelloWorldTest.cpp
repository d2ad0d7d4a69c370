/*
 * Builds the main menu from a small sample pack and checks its carousel of levels, the screens it
 * opens, its picture loading, its music and its cleanup. The fixture writes the catalogue, the
 * level lists and the icon sheets to disk; `runMenu` then makes the menu through a factory and
 * puts it on stage as a running scene. Most checks read the carousel, either item by item or as a
 * list of short names. A test that changes the pack or a setting does so before `runMenu`, because
 * the menu reads them as it is built.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"
#include "engine/testing/GameDriver.h"
#include "puzzle/HelloWorld.h"
#include "puzzle/PuzzleStartLayer.h"
#include "shell/CaseName.h"
#include "shell/CustomMenu.h"
#include "shell/MenuContentLayer.h"
#include "shell/MusicPlistParser.h"
#include "shell/SettingsLayer.h"
#include "support/PlistDocument.h"
#include "support/SamplePackTest.h"
#include "support/TouchDriver.h"

namespace {

using shelltest::PrintTo;

// The icon width also fixes where the centre item stands: its left edge is at 426 - 100 = 326.
constexpr int kIconWidth = 200;
constexpr int kIconHeight = 150;

// "menu.plist" of four categories: 01 cars (two levels), 02 named "locked", 03 birds whose icon
// frame is missing, 04 fish (three levels on two icon sheets).
class HelloWorldTest : public SamplePackTest {
 protected:
  // Leaves two usable categories of four. "locked" has an icon and a level and is left out for its
  // name, while the birds have a level but their icon is on none of the three menu sheets. Both
  // still take up a place in the catalogue, so the fish keep offset 3.
  void SetUp() override {
    SamplePackTest::SetUp();
    writeSheet("menu_texture1", {{"cars_icon.png", 60, 40}, {"locked_icon.png", 60, 40}});
    writeSheet("menu_texture2", {{"fish_icon.png", 60, 40}});
    writeSheet("menu_texture3", {{"spare.png", 8, 8}});
    writeAsset("menu.plist",
               numbered({category("cars", "cars_icon.png"), category("locked", "locked_icon.png"),
                         category("birds", "birds_icon.png"), category("fish", "fish_icon.png")}));
    writeLevels("cars", {{"car_a", "car_b"}});
    writeLevels("fish", {{"fish_a", "fish_b"}, {"fish_c"}});
    writeLevels("birds", {{"bird_a"}});
    writeLevels("locked", {{"lock_a"}});
    for (const char* picture :
         {"hd/moreGames/moreGamesCard.png", "hd/moreGames/GrandTiles.png", "hd/moreGames/Roadsters.png"}) {
      writePicture(picture, 240, 200);
    }
  }

  // File names are formed from the category name, so "cars" points to "cars_levels.plist" and
  // "cars_category.plist", which `writeLevels` writes. The icon is passed separately, which allows
  // a category whose icon does not exist.
  static engine::ValueMap category(const std::string& name, const std::string& icon) {
    return {{"category_name", name},
            {"icon", icon},
            {"submenu_src", name + "_levels.plist"},
            {"bg_src", name + "_bg.png"},
            {"bg_puzzle1", name + "_p1.png"},
            {"bg_puzzle2", name + "_p2.png"},
            {"category_src", name + "_category.plist"}};
  }

  // The category's levels plist, its "category_src" plist with one entry per icon sheet, and the
  // icon sheets (`sheets` lists the level names on each).
  void writeLevels(const std::string& name, const std::vector<std::vector<std::string>>& sheets) {
    // Levels are gathered across the sheets into one numbered list, while each sheet gets its own
    // file and entry. For the fish that is three levels, with fish_a and fish_b on sheet "fish1"
    // and fish_c on "fish2".
    std::vector<engine::ValueMap> levels;
    std::vector<engine::ValueMap> sheetEntries;
    for (std::size_t j = 0; j < sheets.size(); ++j) {
      std::vector<FrameSize> frames;
      for (const std::string& level : sheets[j]) {
        levels.push_back({{"level_name", level}});
        frames.push_back({level + ".png", kIconWidth, kIconHeight});
      }
      writeSheet(name + std::to_string(j + 1), frames);
      sheetEntries.push_back({{"sheet", static_cast<int>(j)}});
    }
    writeAsset(name + "_levels.plist", numbered(levels));
    writeAsset(name + "_category.plist", numbered(sheetEntries));
  }

  // The factory is called here rather than by the case, because the cases are built before SetUp
  // has written the pack. The menu is also held by the fixture, so it outlives the scene until
  // `menu` is cleared or set anew.
  HelloWorld* runMenu(const std::function<HelloWorld*()>& factory) {
    menu = factory();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(menu.get());
    director().runWithScene(scene);
    return menu.get();
  }

  CustomMenu* carousel() const { return menu->getMenuContentLayer()->getCarousel(); }

  // Each carousel item as "category/level/name" for levels, "promotion" or "sibling" otherwise.
  std::vector<std::string> itemNames() const {
    // A level item is told from the extras by its record, which the extras lack. The sibling item
    // carries one of two tags, so whatever is not the promotion gets the same name and the lists
    // stay comparable.
    std::vector<std::string> names;
    for (const auto& item : carousel()->getItems()) {
      if (const SceneParametrs* record = item->getSceneParams()) {
        names.push_back(std::to_string(record->mainOffset) + "/" + std::to_string(record->levelOffset) + "/" +
                        record->levelName);
      } else if (item->getTag() == HelloWorld::kTagPromotionItem) {
        names.push_back("promotion");
      } else {
        names.push_back("sibling");
      }
    }
    return names;
  }

  engine::RefPtr<HelloWorld> menu;
  testsupport::TouchDriver finger;
};

// --- The catalogue ------------------------------------------------------------------------------

struct CatalogueCase {
  std::string name;
  std::function<HelloWorld*()> factory;
  std::vector<std::string> items;
};

class HelloWorldCatalogueTest : public HelloWorldTest, public ::testing::WithParamInterface<CatalogueCase> {};

TEST_P(HelloWorldCatalogueTest, TheCarouselHoldsEveryUsableLevelThenTheTwoExtras) {
  const CatalogueCase& c = GetParam();
  runMenu(c.factory);
  EXPECT_EQ(itemNames(), c.items);
}

// The first number is the category's place in the catalogue, counted from 0 with the left-out ones
// included; the second is the level, counted from 1. That is why the fish have 3 although only the
// cars come before them.
const std::vector<std::string> kInOrder = {"0/1/car_a",  "0/2/car_b", "3/1/fish_a", "3/2/fish_b",
                                           "3/3/fish_c", "promotion", "sibling"};

// An offset alone turns the list so that this category leads. A level number in addition names the
// level just finished, and the one after it leads: (3, 1) means fish_a, so fish_b comes first and
// fish_a ends up last of the levels. After (3, 3), the last level, the turn comes round to the
// start. The extras do not take part and stay at the end. A pair that matches no shown level
// leaves the order as it is.
INSTANTIATE_TEST_SUITE_P(
    Factories, HelloWorldCatalogueTest,
    ::testing::Values(
        CatalogueCase{"CreateListsTheCategoriesInOrder", [] { return HelloWorld::create(); }, kInOrder},
        CatalogueCase{"OffsetZeroIsTheSame", [] { return HelloWorld::createWithOffset(0); }, kInOrder},
        CatalogueCase{
            "OffsetThreeStartsAtTheFourthCategoryAndWraps",
            [] { return HelloWorld::createWithOffset(3); },
            {"3/1/fish_a", "3/2/fish_b", "3/3/fish_c", "0/1/car_a", "0/2/car_b", "promotion", "sibling"}},
        CatalogueCase{
            "AfterAMiddleLevelTheNextOneComesFirst",
            [] { return HelloWorld::createWithOffset(3, 1); },
            {"3/2/fish_b", "3/3/fish_c", "0/1/car_a", "0/2/car_b", "3/1/fish_a", "promotion", "sibling"}},
        CatalogueCase{
            "AfterTheLastLevelOfACategoryTheNextCategoryComesFirst",
            [] { return HelloWorld::createWithOffset(0, 2); },
            {"3/1/fish_a", "3/2/fish_b", "3/3/fish_c", "0/1/car_a", "0/2/car_b", "promotion", "sibling"}},
        CatalogueCase{"AfterTheVeryLastItemTheOrderIsUnchanged",
                      [] { return HelloWorld::createWithOffset(3, 3); }, kInOrder},
        CatalogueCase{"ALevelOfALeftOutCategoryMatchesNothing",
                      [] { return HelloWorld::createWithOffset(1, 1); }, kInOrder},
        CatalogueCase{"NoPlacementAtZeroZero", [] { return HelloWorld::createWithOffset(0, 0); }, kInOrder}),
    shelltest::CaseName());

// A damaged levels plist of the fish: what it leaves of the category, and the warning naming it.
struct BrokenLevelsCase {
  // `warning` is a part of the expected message, not the whole line.
  std::string name;
  std::string fishLevels;  // the file's text
  std::vector<std::string> items;
  std::string warning;
};

class HelloWorldBrokenLevelsTest : public HelloWorldTest,
                                   public ::testing::WithParamInterface<BrokenLevelsCase> {};

TEST_P(HelloWorldBrokenLevelsTest, WhatItLeavesOutIsNamedInAWarningAndTheRestIsShown) {
  const BrokenLevelsCase& c = GetParam();
  // Overwrites the good list from SetUp with raw text, which allows contents that are no property
  // list at all.
  fixture_.write("assets/fish_levels.plist", c.fishLevels);
  runMenu([] { return HelloWorld::create(); });
  EXPECT_EQ(itemNames(), c.items);
  // Kept in a local list so that both iterators below belong to the same object.
  const std::vector<engine::LogLine> lines = engine::LogCapture::lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&c](const engine::LogLine& line) {
    return line.level == engine::LogLevel::Warning && line.text.find(c.warning) != std::string::npos;
  })) << c.warning;
}

const std::vector<std::string> kWithoutTheFish = {"0/1/car_a", "0/2/car_b", "promotion", "sibling"};

// The first four files yield no level, so the whole category disappears. In the last one reading
// stops at the missing key 02: fish_a stays, and fish_c is not shown although the file holds it
// under 03.
INSTANTIATE_TEST_SUITE_P(
    Files, HelloWorldBrokenLevelsTest,
    ::testing::Values(BrokenLevelsCase{"AnEmptyDictionary", testsupport::plistDocument("<dict></dict>"),
                                       kWithoutTheFish, "no level in \"fish_levels.plist\""},
                      BrokenLevelsCase{"NoBytes", "", kWithoutTheFish, "fish_levels.plist"},
                      BrokenLevelsCase{"NotAPropertyList", "garbage", kWithoutTheFish, "fish_levels.plist"},
                      BrokenLevelsCase{"AnArray", testsupport::plistDocument("<array><dict/></array>"),
                                       kWithoutTheFish, "fish_levels.plist"},
                      BrokenLevelsCase{
                          "AGapInTheKeys",
                          testsupport::plistDocument(
                              "<dict><key>01</key><dict><key>level_name</key><string>fish_a</string>"
                              "</dict><key>03</key><dict><key>level_name</key><string>fish_c</string>"
                              "</dict></dict>"),
                          {"0/1/car_a", "0/2/car_b", "3/1/fish_a", "promotion", "sibling"},
                          "fish_levels.plist has no entry 02"}),
    shelltest::CaseName());

TEST_F(HelloWorldTest, ACatalogueWithoutCategoriesShowsTheExtrasAndIsNamedInAWarning) {
  // The extras do not depend on the catalogue, so they appear even when it is empty. The warning
  // is compared as a whole line here.
  writeAsset("menu.plist", engine::ValueMap{});
  runMenu([] { return HelloWorld::create(); });
  EXPECT_EQ(itemNames(), (std::vector<std::string>{"promotion", "sibling"}));
  const std::vector<engine::LogLine> lines = engine::LogCapture::lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const engine::LogLine& line) {
    return line.level == engine::LogLevel::Warning && line.text == "no category in \"menu.plist\"";
  }));
}

TEST_F(HelloWorldTest, EachLevelItemHoldsItsOwnRecord) {
  runMenu([] { return HelloWorld::createWithOffset(3); });
  // Starting with the fish, the order is fish_a, fish_b, fish_c, car_a, car_b, which makes car_b
  // index 4. Its order and level number are 2 all the same, so turning the list does not renumber
  // the items.
  CustomMenuItem* item = carousel()->getItems()[4].get();  // the second level of the cars
  EXPECT_EQ(item->getTag(), HelloWorld::kTagLevelItem);
  EXPECT_EQ(item->getCustomOrder(), 2);
  EXPECT_EQ(item->getLevelNumber(), 2);
  const SceneParametrs* record = item->getSceneParams();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->submenuSrc, "cars_levels.plist");
  EXPECT_EQ(record->levelsPlist, "cars_levels.plist");
  EXPECT_EQ(record->bgSrc, "cars_bg.png");
  EXPECT_EQ(record->bgPuzzle1, "cars_p1.png");
  EXPECT_EQ(record->bgPuzzle2, "cars_p2.png");
  EXPECT_EQ(record->categorySrc, "cars_category.plist");
  EXPECT_EQ(record->categoryName, "cars");
  EXPECT_EQ(record->levelName, "car_b");
  EXPECT_TRUE(record->available);
  EXPECT_EQ(record->levelOffset, 2);
  EXPECT_EQ(record->mainOffset, 0);
  EXPECT_EQ(record->groupSheetPlist, "");
  EXPECT_EQ(record->groupSheetTexture, "");
  EXPECT_EQ(record->categoryKey, "01");
  // The stored offset is the one the menu was opened with, not that of the item, whose category is
  // 0. The default of -1 makes a missing key fail the check.
  EXPECT_EQ(settings()->getIntegerForKey("main_offset", -1), 3);
}

TEST_F(HelloWorldTest, TheExtrasFollowTheLevelsWithTheirOrdersAndTags) {
  runMenu([] { return HelloWorld::create(); });
  const auto& items = carousel()->getItems();
  // Checked before indexes 5 and 6 are read: five levels and two extras.
  ASSERT_EQ(items.size(), 7u);
  EXPECT_EQ(items[5]->getTag(), HelloWorld::kTagPromotionItem);
  // The custom order is not the place in the list: the extras are sixth and seventh but carry 7
  // and 8.
  EXPECT_EQ(items[5]->getCustomOrder(), 7);
  EXPECT_EQ(items[5]->getSceneParams(), nullptr);
  EXPECT_TRUE(items[6]->getTag() == HelloWorld::kTagFirstSiblingGame ||
              items[6]->getTag() == HelloWorld::kTagSecondSiblingGame);
  EXPECT_EQ(items[6]->getCustomOrder(), 8);
}

TEST_F(HelloWorldTest, TheFirstItemStandsInTheCentre) {
  runMenu([] { return HelloWorld::createWithOffset(0, 1); });
  CustomMenuItem* first = carousel()->getItems()[0].get();
  EXPECT_EQ(first->getSceneParams()->levelName, "car_b");
  // The position is the item's left edge, so half the icon width is taken off the middle at 426.
  EXPECT_FLOAT_EQ(first->getPositionX(), 426 - kIconWidth / 2.f);
}

TEST_F(HelloWorldTest, TwelveLevelsAreReadUnderTheirTwoDigitKeys) {
  // Replaces the catalogue with the cars alone and gives them twelve levels on one sheet. Going
  // past nine shows that 10, 11 and 12 follow 09 in number order and are not lost.
  writeAsset("menu.plist", numbered({category("cars", "cars_icon.png")}));
  std::vector<std::string> names;
  for (int n = 1; n <= 12; ++n) names.push_back("car_" + std::to_string(n));
  writeLevels("cars", {names});
  runMenu([] { return HelloWorld::create(); });
  std::vector<std::string> expected;
  for (int n = 1; n <= 12; ++n) expected.push_back("0/" + std::to_string(n) + "/car_" + std::to_string(n));
  expected.insert(expected.end(), {"promotion", "sibling"});
  EXPECT_EQ(itemNames(), expected);
}

TEST_F(HelloWorldTest, ATapOnTheCentreItemOpensThePlayScreenOfItsLevel) {
  runMenu([] { return HelloWorld::createWithOffset(0, 1); });
  // The tap hits the middle of the screen, where car_b stands as the level after (0, 1). The frame
  // that follows lets the new scene take over before it is inspected.
  finger.tap(426, 320);
  runFrames(1);
  engine::Scene* scene = director().getRunningScene();
  ASSERT_EQ(scene->getChildrenCount(), 1u);
  auto* play = dynamic_cast<PuzzleStartLayer*>(scene->getChildren()[0]);
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->getParams().levelName, "car_b");
  EXPECT_EQ(play->getParams().levelOffset, 2);
  EXPECT_EQ(play->getParams().mainOffset, 0);
  EXPECT_EQ(play->getParams().levelsPlist, "cars_levels.plist");
  EXPECT_TRUE(engine::LogCapture::contains("CatItemTag", "HelloWorld"));
}

// While the child chooses, the play screen pictures of the middle level and of its neighbours are
// decoded (the sibling item on the left has none), and only those; not in the frames in which the
// menu comes on stage.
TEST_F(HelloWorldTest, ThePicturesOfTheLevelsAroundTheMiddleAreDecodedAhead) {
  // The fish pictures are written too, so that finding them absent from the cache later means they
  // were not asked for, not that the files were missing.
  for (const char* picture :
       {"car_a.png", "car_b.png", "cars_p1.png", "cars_p2.png", "fish_a.png", "fish_p1.png"})
    writePicture(picture, 16, 16);
  runMenu([] { return HelloWorld::createWithOffset(0); });
  auto* textures = engine::TextureCache::getInstance();
  runFrames(1);
  // Decoding runs beside the frame loop, so the test waits for it with a limit of 30 s and then
  // runs one more frame before looking into the cache.
  ASSERT_TRUE(textures->waitForAsyncLoads(std::chrono::seconds(30)));
  runFrames(1);
  EXPECT_EQ(textures->getTextureForKey("car_b.png"), nullptr) << "asked for in the menu's first frames";
  runFor(HelloWorld::kDecodeAheadDelay);
  ASSERT_TRUE(textures->waitForAsyncLoads(std::chrono::seconds(30)));
  runFrames(1);
  // With car_a in the middle, car_b is the neighbour on the right, and the two share the
  // category's puzzle pictures. fish_a is two places away and must stay out.
  for (const char* ahead : {"car_a.png", "car_b.png", "cars_p1.png", "cars_p2.png"})
    EXPECT_NE(textures->getTextureForKey(ahead), nullptr) << ahead;
  for (const char* further : {"fish_a.png", "fish_p1.png"})
    EXPECT_EQ(textures->getTextureForKey(further), nullptr) << further;
}

// As the carousel brings other levels into view, their pictures are decoded, and those of a level
// that left the screen are let go.
TEST_F(HelloWorldTest, ScrollingDecodesTheLevelsThatComeIntoViewAndLetsGoOfTheOthers) {
  for (const char* picture : {"car_a.png", "car_b.png", "cars_p1.png", "cars_p2.png", "fish_a.png",
                              "fish_b.png", "fish_p1.png", "fish_c.png"})
    writePicture(picture, 16, 16);
  runMenu([] { return HelloWorld::createWithOffset(0); });
  auto* textures = engine::TextureCache::getInstance();
  // An ASSERT leaves only the function it stands in. Here that is the lambda, which therefore
  // returns nothing, and the test itself goes on after a timeout.
  auto decodeAhead = [&](float seconds) {
    runFor(seconds);
    ASSERT_TRUE(textures->waitForAsyncLoads(std::chrono::seconds(30)));
    runFrames(1);
  };
  decodeAhead(HelloWorld::kDecodeAheadDelay);
  // Confirms that car_a was really loaded. Without this, its absence further down would prove
  // nothing about letting go.
  ASSERT_NE(textures->getTextureForKey("car_a.png"), nullptr);

  // fish_a to the middle: car_b on its left, fish_b on its right, car_a off the screen.
  const std::vector<engine::RefPtr<CustomMenuItem>>& items = carousel()->getItems();
  // The argument is the distance to shift by, taken as the gap between items 0 and 2. It moves
  // fish_a to where car_a stood, in the middle.
  carousel()->setPositionForMenuItems(items[0]->getPositionX() - items[2]->getPositionX());
  decodeAhead(HelloWorld::kDecodeAheadInterval);
  for (const char* inView :
       {"car_b.png", "cars_p1.png", "cars_p2.png", "fish_a.png", "fish_b.png", "fish_p1.png"})
    EXPECT_NE(textures->getTextureForKey(inView), nullptr) << inView;
  for (const char* outOfView : {"car_a.png", "fish_c.png"})
    EXPECT_EQ(textures->getTextureForKey(outOfView), nullptr) << outOfView;
}

TEST_F(HelloWorldTest, ADragAcrossTheCentreItemOpensNothing) {
  runMenu([] { return HelloWorld::create(); });
  engine::Scene* scene = director().getRunningScene();
  finger.down(426, 320);
  // The finger moves 46 points and is lifted at x = 380, still within the icon's first span of 326
  // to 526. It is thus the movement that prevents the opening, not a release beside the item.
  finger.move(380, 320);
  finger.up(380, 320);
  runFrames(1);
  EXPECT_EQ(director().getRunningScene(), scene);
}

// --- Music --------------------------------------------------------------------------------------

struct MusicCase {
  // `started` and `stopped` are numbers of calls the menu itself may make; `volumeSet` tells
  // whether it sets the volume, which goes with the music being on.
  std::string name;
  bool musicOn;
  bool playingBefore;
  std::size_t started;
  std::size_t stopped;
  bool volumeSet;
};

class HelloWorldMusicTest : public HelloWorldTest, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(HelloWorldMusicTest, TheMenuKeepsTheBackgroundMusicByTheSetting) {
  const MusicCase& c = GetParam();
  settings()->setBoolForKey("musicOn", c.musicOn);
  auto* audio = engine::AudioEngine::getInstance();
  const std::string track = MusicPlistParser::getTrackName("backgroundmusic");
  if (c.playingBefore) audio->playBackgroundMusic(track, true);
  // Clears the record after the track was started by hand, so that only the menu's own calls are
  // counted.
  audio->getRecording()->clear();

  runMenu([] { return HelloWorld::create(); });
  auto* recording = audio->getRecording();
  EXPECT_EQ(recording->count(engine::AudioCall::Kind::PlayMusic, track), c.started);
  EXPECT_EQ(recording->count(engine::AudioCall::Kind::StopMusic), c.stopped);
  auto volumes = recording->callsOf(engine::AudioCall::Kind::SetMusicVolume);
  ASSERT_EQ(volumes.size(), c.volumeSet ? 1u : 0u);
  if (c.volumeSet) {
    EXPECT_FLOAT_EQ(volumes[0].volume, HelloWorld::kMusicVolume);
    // If the menu started the track, its first call must be that start, and looping; if it started
    // nothing, the check passes.
    EXPECT_TRUE(recording->calls()[0].loop || !c.started);
  }
  EXPECT_EQ(audio->isBackgroundMusicPlaying(), c.musicOn);
}

// All four combinations of the setting and the state before. Calls to start or stop appear only
// where the two disagree, and in the end the music plays exactly when the setting is on.
INSTANTIATE_TEST_SUITE_P(Settings, HelloWorldMusicTest,
                         ::testing::Values(MusicCase{"OnAndSilentStartsTheTrack", true, false, 1, 0, true},
                                           MusicCase{"OnAndPlayingKeepsTheTrack", true, true, 0, 0, true},
                                           MusicCase{"OffAndPlayingStopsIt", false, true, 0, 1, false},
                                           MusicCase{"OffAndSilentDoesNothing", false, false, 0, 0, false}),
                         shelltest::CaseName());

// --- Entry, pausing and leaving -----------------------------------------------------------------

struct EntryCase {
  std::string name;
  bool fullScreenAdBefore;
};

class HelloWorldEntryTest : public HelloWorldTest, public ::testing::WithParamInterface<EntryCase> {};

// Whatever the flag was before, it must be set after entry; reading it with a default of false
// makes a missing key fail. The settings menu lies at order 3, above the carousel at 1, so the
// button is not covered.
TEST_P(HelloWorldEntryTest, EnteringEnablesTheSettingsMenuAndArmsTheFullScreenAd) {
  settings()->setBoolForKey("showfullScreenAd", GetParam().fullScreenAdBefore);
  runMenu([] { return HelloWorld::create(); });
  EXPECT_TRUE(settings()->getBoolForKey("showfullScreenAd", false));
  auto* settingsMenu = dynamic_cast<engine::Menu*>(menu->getChildByTag(HelloWorld::kTagSettingsMenu));
  ASSERT_NE(settingsMenu, nullptr);
  EXPECT_TRUE(settingsMenu->isEnabled());
  EXPECT_EQ(settingsMenu->getLocalZOrder(), 3);
  EXPECT_EQ(menu->getChildByTag(HelloWorld::kTagCarouselLayer)->getLocalZOrder(), 1);
}

INSTANTIATE_TEST_SUITE_P(Ads, HelloWorldEntryTest,
                         ::testing::Values(EntryCase{"ClearedByTheLogoScreen", false},
                                           EntryCase{"AlreadySet", true}),
                         shelltest::CaseName());

TEST_F(HelloWorldTest, PausingStopsTheCarouselAndTheMenusUntilResumed) {
  runMenu([] { return HelloWorld::create(); });
  // The carousel is stopped through its scrolling, the settings menu and the menu layer through
  // their paused state. `pauseOff` has to undo all three.
  menu->pauseOn();
  EXPECT_FALSE(carousel()->getScrollEnabled());
  EXPECT_TRUE(menu->getChildByTag(HelloWorld::kTagSettingsMenu)->isPaused());
  EXPECT_TRUE(menu->isPaused());
  menu->pauseOff();
  EXPECT_TRUE(carousel()->getScrollEnabled());
  EXPECT_FALSE(menu->getChildByTag(HelloWorld::kTagSettingsMenu)->isPaused());
  EXPECT_FALSE(menu->isPaused());
}

TEST_F(HelloWorldTest, TheSettingsButtonOpensTheSettingsScreen) {
  runMenu([] { return HelloWorld::create(); });
  runFrames(1);
  engine::Node* settingsMenu = menu->getChildByTag(HelloWorld::kTagSettingsMenu);
  ASSERT_NE(settingsMenu, nullptr);
  engine::Node* button = settingsMenu->getChildByTag(HelloWorld::kTagSettingsButton);
  ASSERT_NE(button, nullptr);
  const engine::Vec2 centre = engine::GameDriver::worldCentre(button);

  finger.tap(centre.x, centre.y);
  // Input is cut off at once, before the next frame swaps the scene, so a second tap in between
  // cannot open something else.
  EXPECT_FALSE(carousel()->isEnabled());
  EXPECT_FALSE(menu->isTouchEnabled());
  runFrames(1);

  engine::Scene* scene = director().getRunningScene();
  ASSERT_EQ(scene->getChildrenCount(), 1u);
  EXPECT_NE(dynamic_cast<SettingsLayer*>(scene->getChildren()[0]), nullptr);
}

TEST_F(HelloWorldTest, LeavingFreesEveryItemAndRecordOnEachVisit) {
  for (int visit = 0; visit < 3; ++visit) {
    // The log is cleared on each visit, so the counts below belong to that visit alone and do not
    // add up.
    engine::LogCapture::clear();
    runMenu([] { return HelloWorld::create(); });
    // Gives up the fixture's own hold on the menu. Otherwise the menu would live on after its
    // scene is replaced, and no destructor would run.
    menu = nullptr;
    director().replaceScene(engine::Scene::create());
    runFrames(1);
    // Seven items are the five levels and the two extras. Fewer lines would mean that an item is
    // still held somewhere after the menu has gone.
    EXPECT_EQ(engine::LogCapture::count("~CustomMenuItem()"), 7u) << "visit " << visit;
    EXPECT_EQ(engine::LogCapture::count("~MenuContentLayer()"), 1u) << "visit " << visit;
  }
}

}  // namespace
