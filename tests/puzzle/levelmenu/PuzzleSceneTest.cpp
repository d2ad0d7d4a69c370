/*
 * Runs the level menu of one category in a scene and checks what it shows and where its buttons
 * lead. The fixture writes the category's files, run() builds the screen from a record and plays
 * one frame, and a test then reads the carousel or taps a child and looks at the screen that took
 * over. Files and the stored edition shape the screen as it is built, so a test has to write them
 * before run(). Parameterised suites cover the carousel order, the place of the edition picture
 * and damaged level lists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edition/BrandDetailsLayer.h"
#include "engine/base/Log.h"
#include "engine/platform/Image.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/GameDriver.h"
#include "prizes/LoadPrize.h"
#include "puzzle/HelloWorld.h"
#include "puzzle/MenuCatalogue.h"
#include "puzzle/MenuExtras.h"
#include "puzzle/PuzzleScene.h"
#include "puzzle/PuzzleStartLayer.h"
#include "shell/CaseName.h"
#include "shell/CustomMenu.h"
#include "shell/MenuContentLayer.h"
#include "support/TouchDriver.h"
#include "support/ToyCategoryTest.h"

namespace {

using shelltest::PrintTo;

// The expected carousels below are written out for ten levels, and this count also serves as an
// offset in the wrap case, so the lists and the sheets in SetUp have to change with it.
constexpr int kLevels = ToyCategoryTest::kToyLevels;

// The toys category, its ten levels on two icon sheets of five.
class PuzzleSceneTest : public ToyCategoryTest {
 protected:
  void SetUp() override {
    ToyCategoryTest::SetUp();
    writeGroups({{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}});
  }

  // Returns a copy, so a test can change further fields before it hands the record to run().
  SceneParametrs record(int levelOffset) {
    SceneParametrs params = toysRecord();
    params.levelOffset = levelOffset;
    return params;
  }

  // Builds the screen and leaves it entered: the single frame lets the entry finish, after which
  // the back button takes taps. The level menu is the scene's first child, and the cast gives null
  // if another kind of node stands there.
  PuzzleScene* run(const SceneParametrs& params) {
    engine::Scene* scene = PuzzleScene::scene(&params);
    director().runWithScene(scene);
    runFrames(1);
    screen = dynamic_cast<PuzzleScene*>(scene->getChildren().at(0));
    return screen;
  }

  // The level numbers of the carousel items, in carousel order.
  std::vector<int> levelNumbers() const {
    // Reads the numbers the items carry, not their places, so a wrapped carousel shows up as 4, 5,
    // ... 10, 1, 2, 3.
    std::vector<int> numbers;
    for (const auto& item : screen->getMenuContentLayer()->getCarousel()->getItems())
      numbers.push_back(item->getLevelNumber());
    return numbers;
  }

  // Asks the director anew on each call, because a tap that changes the scene leaves `screen`
  // pointing at the old menu.
  engine::Node* runningScreen() { return director().getRunningScene()->getChildren().at(0); }

  // Finds the child by tag and taps its centre in world coordinates, then runs a frame so that a
  // scene change asked for by the tap has happened on return. A failed ASSERT ends just this
  // helper: the calling test goes on and fails again at its own check of the next screen.
  void tapChild(engine::Node* parent, int tag) {
    ASSERT_NE(parent, nullptr);
    engine::Node* child = parent->getChildByTag(tag);
    ASSERT_NE(child, nullptr);
    const engine::Vec2 centre = engine::GameDriver::worldCentre(child);
    finger.tap(centre.x, centre.y);
    runFrames(1);
  }

  // Holds a reference of its own, so the menu outlives its scene. A test that wants to see the
  // menu destroyed has to clear this first.
  engine::RefPtr<PuzzleScene> screen;
  testsupport::TouchDriver finger;
};

// --- The carousel after the offset ----------------------------------------------------------------

struct OffsetCase {
  std::string name;
  int levelOffset;
  std::vector<int> levels;
  // Differs from levelOffset in one case: an offset equal to the level count, 10, comes back as 0.
  int recordOffset;  // the offset the level records carry
};

class PuzzleSceneOffsetTest : public PuzzleSceneTest, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(PuzzleSceneOffsetTest, TheCarouselStartsAtTheLevelAfterTheOffsetAndWraps) {
  run(record(GetParam().levelOffset));
  EXPECT_EQ(screen->getLevelCount(), kLevels);
  EXPECT_EQ(levelNumbers(), GetParam().levels);
  const auto& items = screen->getMenuContentLayer()->getCarousel()->getItems();
  for (std::size_t k = 0; k < items.size(); ++k) {
    // The custom order is the one-based place in the carousel, not the level number. With offset 3
    // the first item has order 1 but level number 4 and the name "toy_4".
    EXPECT_EQ(items[k]->getCustomOrder(), static_cast<int>(k) + 1);
    EXPECT_EQ(items[k]->getSceneParams()->levelName, "toy_" + std::to_string(items[k]->getLevelNumber()));
    EXPECT_EQ(items[k]->getSceneParams()->levelOffset, GetParam().recordOffset);
  }
}

// Place k, from zero, holds level (offset + k) % 10 + 1. Offset 9 gives 9 % 10 + 1 = 10 first and
// 10 % 10 + 1 = 1 next; offset 10 gives 1 first, the same list as offset 0.
INSTANTIATE_TEST_SUITE_P(
    Offsets, PuzzleSceneOffsetTest,
    ::testing::Values(OffsetCase{"NoOffsetListsInOrder", 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0},
                      OffsetCase{"ThreeStartsAtFourAndWraps", 3, {4, 5, 6, 7, 8, 9, 10, 1, 2, 3}, 3},
                      OffsetCase{"NineStartsAtTheLast", 9, {10, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 9},
                      OffsetCase{"TheCountStartsAtTheFirst", kLevels, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0}),
    shelltest::CaseName());

TEST_F(PuzzleSceneTest, EachLevelItemCarriesTheCategoryRecordWithItsLevel) {
  SceneParametrs params = record(3);
  params.groupSheetPlist = "toys2.plist";
  params.groupSheetTexture = "toys2.png";
  // These two values are wrong on purpose. The item must replace them with its own level name and
  // with true, while the other fields pass through unchanged.
  params.levelName = "ignored";
  params.available = false;
  run(params);
  const SceneParametrs* item = screen->getMenuContentLayer()->getCarousel()->getItems()[0]->getSceneParams();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->levelName, "toy_4");
  EXPECT_EQ(item->levelsPlist, "toys_levels.plist");
  EXPECT_EQ(item->submenuSrc, "toys_levels.plist");
  EXPECT_EQ(item->bgSrc, "toys_bg.png");
  EXPECT_EQ(item->bgPuzzle1, "toys_p1.png");
  EXPECT_EQ(item->bgPuzzle2, "toys_p2.png");
  EXPECT_EQ(item->categorySrc, "toys_groups.plist");
  EXPECT_EQ(item->categoryName, "toys");
  EXPECT_EQ(item->categoryKey, "01");
  EXPECT_EQ(item->mainOffset, 0);
  // The item keeps the offset of the whole menu here, not one of its own: level 4 is first because
  // the offset is 3.
  EXPECT_EQ(item->levelOffset, 3);
  EXPECT_EQ(item->groupSheetPlist, "toys2.plist");
  EXPECT_EQ(item->groupSheetTexture, "toys2.png");
  EXPECT_TRUE(item->available);
}

// The local orders fix what covers what: background 0, carousel 1, edition menu 2, back button 3,
// prize boxes 15, and the edition panel at 100 above them.
TEST_F(PuzzleSceneTest, TheScreenHoldsItsChildrenUnderTheirTagsAndOrders) {
  run(record(0));
  engine::Node* carousel = screen->getMenuContentLayer();
  ASSERT_NE(carousel, nullptr);
  EXPECT_EQ(carousel->getTag(), PuzzleScene::kTagCarouselLayer);
  EXPECT_EQ(carousel->getLocalZOrder(), 1);
  EXPECT_EQ(carousel->getName(), "menu");
  engine::Node* back = screen->getChildByTag(PuzzleScene::kTagBackMenu);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->getLocalZOrder(), 3);
  engine::Node* boxes = screen->getChildByTag(PuzzleScene::kTagPrizeBoxMenu);
  ASSERT_NE(boxes, nullptr);
  EXPECT_EQ(boxes->getLocalZOrder(), 15);
  EXPECT_EQ(boxes->getChildrenCount(), 5u);
  engine::Sprite* background = childPicture(screen.get(), "toys_bg.png");
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->getLocalZOrder(), 0);
  // The middle of the 852 x 640 window: 852 / 2 = 426 and 640 / 2 = 320.
  EXPECT_EQ(background->getPosition(), engine::Vec2(426, 320));
  EXPECT_EQ(screen->getLocalZOrder(), 1);
}

// --- Taps -----------------------------------------------------------------------------------------

TEST_F(PuzzleSceneTest, ATapOnLevelSevenOpensThePlayScreenAtItsIndexFromZero) {
  // Offset 6 makes level 7 the first item, and the first item stands in the middle of the window,
  // where the tap lands.
  run(record(6));
  ASSERT_EQ(levelNumbers().front(), 7);
  finger.tap(426, 320);
  runFrames(1);
  auto* play = dynamic_cast<PuzzleStartLayer*>(runningScreen());
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->getParams().levelName, "toy_7");
  // Level 7 is passed on as 7 - 1 = 6, counted from zero. The main menu counts its items'
  // levelOffset from one, so the two must not be mixed up.
  EXPECT_EQ(play->getParams().levelOffset, 6);
  EXPECT_EQ(play->getParams().levelsPlist, "toys_levels.plist");
  EXPECT_EQ(play->getParams().mainOffset, 0);
}

TEST_F(PuzzleSceneTest, TheBackButtonWaitsForTheEntryThenOpensTheMainMenuAtTheCategory) {
  SceneParametrs params = record(0);
  params.mainOffset = 2;
  // Built by hand instead of through run(), because the back button has to be looked at before the
  // scene is on stage.
  engine::Scene* scene = PuzzleScene::scene(&params);
  auto* menu = dynamic_cast<PuzzleScene*>(scene->getChildren().at(0));
  // The button starts disabled and is switched on by the entry, so a tap during the change of
  // scenes cannot leave the menu at once.
  EXPECT_FALSE(dynamic_cast<engine::Menu*>(menu->getChildByTag(PuzzleScene::kTagBackMenu))->isEnabled());
  director().runWithScene(scene);
  runFrames(1);
  EXPECT_TRUE(dynamic_cast<engine::Menu*>(menu->getChildByTag(PuzzleScene::kTagBackMenu))->isEnabled());

  // The tap replaces the scene, and nothing here holds a reference to `menu`, so it must not be
  // used after this line.
  tapChild(menu->getChildByTag(PuzzleScene::kTagBackMenu), PuzzleScene::kTagBackButton);
  auto* main = dynamic_cast<HelloWorld*>(runningScreen());
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->getMainOffset(), 2);
  // Zero means that no level was just played: the main menu starts at the category itself and not
  // after one of its levels.
  EXPECT_EQ(main->getLastLevel(), 0);
}

TEST_F(PuzzleSceneTest, APrizeBoxOpensThePrizeCollection) {
  run(record(0));
  // Looking up kInvalidTag finds a box that was given no tag of its own. If the boxes got tags,
  // tapChild would stop at its check for the child.
  tapChild(screen->getChildByTag(PuzzleScene::kTagPrizeBoxMenu), engine::Node::kInvalidTag);
  auto* prizes = dynamic_cast<LoadPrize*>(runningScreen());
  ASSERT_NE(prizes, nullptr);
  engine::ValueMap fields;
  prizes->describe(fields);
  // The kind is read through the screen's description of itself. A missing key makes at() throw,
  // which gtest reports as a failure.
  EXPECT_EQ(fields.at("prizeKind").asInt(), ScenePrizeCollectionFromMenu);
}

// --- The edition picture and pausing -------------------------------------------------------------

TEST_F(PuzzleSceneTest, WithoutAnEditionThereIsNoEditionMenu) {
  run(record(0));
  // The edition menu would carry the carousel's tag as well, so counting that tag shows whether it
  // exists: one match is the carousel alone.
  int tagged = 0;
  for (engine::Node* child : screen->getChildren())
    tagged += child->getTag() == PuzzleScene::kTagCarouselLayer;
  EXPECT_EQ(tagged, 1);
}

TEST_F(PuzzleSceneTest, TheEditionPanelPausesTheCarouselThatSharesItsTagWithTheEditionMenu) {
  storeLogoEdition();
  run(record(0));
  // getChildByTag cannot tell the two nodes with this tag apart, so the loop picks the one that is
  // not the carousel's layer.
  engine::Node* editionMenu = nullptr;
  for (engine::Node* child : screen->getChildren()) {
    if (child->getTag() == PuzzleScene::kTagCarouselLayer && !dynamic_cast<MenuContentLayer*>(child))
      editionMenu = child;
  }
  ASSERT_NE(editionMenu, nullptr);
  EXPECT_EQ(editionMenu->getLocalZOrder(), 2);
  CustomMenu* carousel = screen->getMenuContentLayer()->getCarousel();

  tapChild(editionMenu, PuzzleScene::kTagEditionItem);
  auto* panel = dynamic_cast<BrandDetailsLayer*>(screen->getChildByTag(PuzzleScene::kTagDetailsPanel));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->getLocalZOrder(), 100);
  EXPECT_FALSE(carousel->getScrollEnabled());
  EXPECT_TRUE(screen->getChildByTag(PuzzleScene::kTagBackMenu)->isPaused());
  EXPECT_TRUE(screen->isPaused());
  // The screen is paused and its edition menu is not, so pausing a node does not by itself reach
  // its children. That is why the carousel and the back menu are checked one by one.
  EXPECT_FALSE(editionMenu->isPaused());

  // Hiding the panel has to undo the pause within the call: no frame is run before the checks.
  panel->hideLayer();
  EXPECT_TRUE(carousel->getScrollEnabled());
  EXPECT_FALSE(screen->getChildByTag(PuzzleScene::kTagBackMenu)->isPaused());
  EXPECT_FALSE(screen->isPaused());
}

// The main menu and the level menu place the edition picture alike: lower-left corner a twentieth
// of the width in and at seven tenths of the height (852 x 640), fitted within a sixth of the
// width and a quarter of the height by the smaller of the two scales.
struct EditionPlaceCase {
  std::string name;
  bool levelMenu;  // else the main menu
  int width;
  int height;
  // The smallest of 1, (852 / 6) / width and (640 / 4) / height, that is of 1, 142 / width and 160
  // / height. A small picture is never enlarged.
  float scale;
};

class EditionPlaceTest : public PuzzleSceneTest, public ::testing::WithParamInterface<EditionPlaceCase> {};

TEST_P(EditionPlaceTest, ThePictureAndItsItemShareTheirCornerAndScale) {
  const EditionPlaceCase& c = GetParam();
  storeLogoEdition(c.width, c.height);
  // The base type lets both menus go through the same checks, and the reference keeps the chosen
  // one alive.
  engine::RefPtr<engine::Layer> shown;
  if (c.levelMenu) {
    shown = run(record(0));
  } else {
    engine::Scene* scene = engine::Scene::create();
    // This factory gives the bare layer, so the scene around it is made here; PuzzleScene::scene()
    // brings its own.
    shown = HelloWorld::create();
    scene->addChild(shown.get());
    director().runWithScene(scene);
    runFrames(1);
  }
  // The edition tag is also the carousel's on both menus, so the type decides again.
  engine::Node* editionMenu = nullptr;
  for (engine::Node* child : shown->getChildren()) {
    if (child->getTag() == MenuExtras::kTagEditionMenu && !dynamic_cast<MenuContentLayer*>(child))
      editionMenu = child;
  }
  engine::Sprite* picture = childPicture(shown.get(), "logo.png");
  ASSERT_NE(editionMenu, nullptr);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(editionMenu->getLocalZOrder(), 2);
  // The visible picture lies at order 0 behind the carousel, while the item that takes the tap
  // sits in a menu at order 2 in front of it. They are separate nodes, and their places must agree
  // or taps would miss the picture.
  EXPECT_EQ(picture->getLocalZOrder(), 0);
  engine::Node* item = editionMenu->getChildByTag(MenuExtras::kTagEditionItem);
  ASSERT_NE(item, nullptr);
  // The content size is the size before scaling, so it stays that of the file even where the scale
  // is 0.5.
  EXPECT_FLOAT_EQ(item->getContentSize().width, static_cast<float>(c.width));
  EXPECT_FLOAT_EQ(item->getContentSize().height, static_cast<float>(c.height));
  for (engine::Node* node : {item, static_cast<engine::Node*>(picture)}) {
    EXPECT_FLOAT_EQ(node->getScale(), c.scale);
    EXPECT_EQ(node->getAnchorPoint(), engine::Vec2(0, 0));
    // The item hangs in the menu and the picture in the screen, so their positions can be compared
    // only in world coordinates. The expected corner is 852 / 20 = 42.6 and 640 * 7 / 10 = 448.
    const engine::Vec2 corner = node->getParent()->convertToWorldSpace(node->getPosition());
    EXPECT_FLOAT_EQ(corner.x, 852.f / 20);
    EXPECT_FLOAT_EQ(corner.y, 640.f * 7 / 10);
  }
}

// 284 x 40 gives 142 / 284 = 0.5. 60 x 320 gives 160 / 320 = 0.5. 568 x 320 would give 0.25 by
// width and 0.5 by height, so 0.25 holds. 320 x 1280 gives about 0.44 and 0.125, so the height
// decides.
INSTANTIATE_TEST_SUITE_P(
    Pictures, EditionPlaceTest,
    ::testing::Values(EditionPlaceCase{"SmallKeepsItsSizeOnTheLevelMenu", true, 60, 40, 1.f},
                      EditionPlaceCase{"SmallKeepsItsSizeOnTheMainMenu", false, 60, 40, 1.f},
                      EditionPlaceCase{"WideIsFittedToASixthOfTheWidth", true, 284, 40, 0.5f},
                      EditionPlaceCase{"TallIsFittedToAQuarterOfTheHeight", false, 60, 320, 0.5f},
                      EditionPlaceCase{"BothTooBigTakesTheSmallerScale", true, 568, 320, 0.25f},
                      EditionPlaceCase{"BothTooBigOnTheMainMenu", false, 320, 1280, 0.125f}),
    shelltest::CaseName());

TEST_F(PuzzleSceneTest, LeavingAndBeingDestroyedAreLogged) {
  run(record(0));
  // The fixture's own reference has to go first, or the menu would survive the change of scene and
  // its destructor line would be missing from the log.
  screen = nullptr;
  director().replaceScene(engine::Scene::create());
  runFrames(1);
  EXPECT_TRUE(engine::LogCapture::contains("PuzzleScene ~onExit()", "PuzzleScene"));
  EXPECT_TRUE(engine::LogCapture::contains("PuzzleScene ~PuzzleScene()", "PuzzleScene"));
}

// --- Broken catalogue files -----------------------------------------------------------------------

struct BrokenLevelsCase {
  std::string name;
  std::string levelsPlist;  // written as toys_levels.plist unless empty
  std::vector<int> levels;
  // A piece of the expected log line, enough to name the entry or the picture at fault.
  std::string logged;
};

class PuzzleSceneBrokenLevelsTest : public PuzzleSceneTest,
                                    public ::testing::WithParamInterface<BrokenLevelsCase> {};

TEST_P(PuzzleSceneBrokenLevelsTest, ABrokenLevelIsLeftOutWithALogLineAndTheBackButtonStillWorks) {
  const BrokenLevelsCase& c = GetParam();
  // Replaces the good list that SetUp wrote, and must come before run(), which builds the carousel
  // from it.
  fixture_.write("assets/toys_levels.plist", c.levelsPlist);
  run(record(0));
  EXPECT_EQ(levelNumbers(), c.levels);
  EXPECT_TRUE(engine::LogCapture::contains(c.logged)) << c.logged;
  tapChild(screen->getChildByTag(PuzzleScene::kTagBackMenu), PuzzleScene::kTagBackButton);
  EXPECT_NE(dynamic_cast<HelloWorld*>(runningScreen()), nullptr);
}

std::string levelsFile(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body +
         "</dict></plist>\n";
}

// Entries are found by two-digit keys from "01" on. The key and the name go into the XML
// unescaped, so they must not hold characters such as & or <.
std::string level(const std::string& key, const std::string& name) {
  return "<key>" + key + "</key><dict><key>level_name</key><string>" + name + "</string></dict>";
}

// A missing key ends the list: with 01, 02 and 04 the reading stops at 03, so level 4 is not
// reached. An entry without a name, or one whose icon frame does not exist, loses just itself, and
// the next level keeps its number, giving 1 and 3.
INSTANTIATE_TEST_SUITE_P(
    Files, PuzzleSceneBrokenLevelsTest,
    ::testing::Values(
        BrokenLevelsCase{"Empty", levelsFile(""), {}, "no level in \"toys_levels.plist\""},
        BrokenLevelsCase{"NotAPropertyList", "garbage", {}, "no level in \"toys_levels.plist\""},
        BrokenLevelsCase{"AGapInTheKeys",
                         levelsFile(level("01", "toy_1") + level("02", "toy_2") + level("04", "toy_4")),
                         {1, 2},
                         "toys_levels.plist has no entry 03"},
        BrokenLevelsCase{
            "AnEntryWithoutItsName",
            levelsFile(level("01", "toy_1") + "<key>02</key><dict></dict>" + level("03", "toy_3")),
            {1, 3},
            "toys_levels.plist: level 2 has no level_name"},
        BrokenLevelsCase{"AMissingIconFrame",
                         levelsFile(level("01", "toy_1") + level("02", "robot") + level("03", "toy_3")),
                         {1, 3},
                         "robot.png"}),
    shelltest::CaseName());

TEST_F(PuzzleSceneTest, WithoutARecordTheScreenShowsNoLevelButLeaves) {
  // A null record must still give a screen with a working back button, or the player would be
  // stuck on an empty menu.
  engine::Scene* scene = PuzzleScene::scene(nullptr);
  director().runWithScene(scene);
  runFrames(1);
  auto* menu = dynamic_cast<PuzzleScene*>(scene->getChildren().at(0));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->getLevelCount(), 0);
  tapChild(menu->getChildByTag(PuzzleScene::kTagBackMenu), PuzzleScene::kTagBackButton);
  EXPECT_NE(dynamic_cast<HelloWorld*>(runningScreen()), nullptr);
}

}  // namespace
