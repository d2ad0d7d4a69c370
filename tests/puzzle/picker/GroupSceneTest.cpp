/*
 * Puts the group picker on the stage over a small toy category and checks the records it hands to
 * its items, where taps lead, and how it copes with broken entries. A test adjusts the group
 * entries or the record first, then calls run(), and afterwards taps through the touch driver and
 * looks at the screen that is running. The last tests count the destructor lines in the captured
 * log to check that children are released exactly once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/testing/GameDriver.h"
#include "puzzle/GroupScene.h"
#include "puzzle/HelloWorld.h"
#include "puzzle/MenuCatalogue.h"
#include "puzzle/PuzzleScene.h"
#include "shell/CMenuButton.h"
#include "shell/CaseName.h"
#include "shell/CustomMenu.h"
#include "shell/MenuContentLayer.h"
#include "support/TouchDriver.h"
#include "support/ToyCategoryTest.h"

namespace {

using shelltest::PrintTo;

// The toys category in three groups: toy_1 .. toy_4, toy_5 .. toy_7 and toy_8 .. toy_10.
class GroupSceneTest : public ToyCategoryTest {
 protected:
  void SetUp() override {
    ToyCategoryTest::SetUp();
    // The group sizes 4, 3 and 3 give the level offsets 0, 4 and 7 that the tests expect. A test
    // may still rewrite the entries or change the record until it calls run().
    writeGroups({{1, 2, 3, 4}, {5, 6, 7}, {8, 9, 10}});
    record = toysRecord();
  }

  // The frame lets the scene start before the picker, its first child, is fetched. The fixture's
  // reference keeps the picker alive after its scene has been replaced.
  GroupScene* run() {
    engine::Scene* scene = GroupScene::scene(&record);
    director().runWithScene(scene);
    runFrames(1);
    picker = dynamic_cast<GroupScene*>(scene->getChildren().at(0));
    return picker;
  }

  const std::vector<engine::RefPtr<CustomMenuItem>>& items() const {
    return picker->getMenuContentLayer()->getCarousel()->getItems();
  }

  engine::Node* runningScreen() { return director().getRunningScene()->getChildren().at(0); }

  // A failed ASSERT leaves only this helper, not the calling test. The tap goes to the button's
  // centre in world coordinates, and the frame after it lets the scene change happen.
  void tapBack() {
    ASSERT_NE(picker->getBackMenu(), nullptr);
    engine::Node* back = picker->getBackMenu()->getChildByTag(CMenuButton::kBackButtonTag);
    ASSERT_NE(back, nullptr);
    const engine::Vec2 centre = engine::GameDriver::worldCentre(back);
    finger.tap(centre.x, centre.y);
    runFrames(1);
  }

  // Passed to the picker by address, so it is declared before the picker and destroyed after it.
  SceneParametrs record;
  engine::RefPtr<GroupScene> picker;
  testsupport::TouchDriver finger;
};

struct GroupRecord {
  int order;
  int levelOffset;
  std::string sheetPlist;
  std::string sheetTexture;
};

TEST_F(GroupSceneTest, EachGroupRecordTakesItsOffsetAndItsSheetNames) {
  // Values that the picker has no reason to set itself, so finding them in each group's record
  // proves they were copied.
  record.levelName = "kept";
  record.mainOffset = 3;
  run();
  // An offset is the number of levels in the groups before: group 3 starts at 4 + 3 = 7. The sheet
  // names take the group's number, counted from 1.
  const std::vector<GroupRecord> expected = {{1, 0, "toys1.plist", "toys1.png"},
                                             {2, 4, "toys2.plist", "toys2.png"},
                                             {3, 7, "toys3.plist", "toys3.png"}};
  ASSERT_EQ(items().size(), expected.size());
  for (std::size_t j = 0; j < expected.size(); ++j) {
    const CustomMenuItem* item = items()[j].get();
    const SceneParametrs* group = item->getSceneParams();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(item->getCustomOrder(), expected[j].order);
    EXPECT_EQ(group->levelOffset, expected[j].levelOffset) << j;
    EXPECT_EQ(group->groupSheetPlist, expected[j].sheetPlist) << j;
    EXPECT_EQ(group->groupSheetTexture, expected[j].sheetTexture) << j;
    // Every other field is the picker's record.
    EXPECT_EQ(group->submenuSrc, "toys_levels.plist");
    EXPECT_EQ(group->categorySrc, "toys_groups.plist");
    EXPECT_EQ(group->categoryName, "toys");
    EXPECT_EQ(group->bgSrc, "toys_bg.png");
    EXPECT_EQ(group->levelName, "kept");
    EXPECT_EQ(group->mainOffset, 3);
  }
  // The picker's own record is left as it was.
  EXPECT_EQ(record.levelOffset, 0);
}

TEST_F(GroupSceneTest, TheScreenHoldsItsCarouselOverTheBackgroundAndTheBackMenuOverBoth) {
  run();
  ASSERT_NE(picker->getMenuContentLayer(), nullptr);
  EXPECT_EQ(picker->getMenuContentLayer()->getLocalZOrder(), 2);
  EXPECT_EQ(picker->getBackMenu()->getLocalZOrder(), 3);
  EXPECT_TRUE(picker->getBackMenu()->isEnabled());
  EXPECT_EQ(picker->getLocalZOrder(), 1);
  // The background is added last, at z 0, in the middle.
  ASSERT_EQ(picker->getChildren().size(), 3u);
  // Being added last doesn't put the background on top: its z of 0 keeps it under the carousel at
  // 2 and the back menu at 3. Its position is half of 852 x 640.
  engine::Sprite* background = childPicture(picker.get(), "toys_bg.png");
  ASSERT_NE(background, nullptr);
  for (engine::Node* child : picker->getChildren())
    EXPECT_LE(child->getOrderOfArrival(), background->getOrderOfArrival());
  EXPECT_EQ(background->getLocalZOrder(), 0);
  EXPECT_EQ(background->getPosition(), engine::Vec2(426, 320));
}

TEST_F(GroupSceneTest, ATapOnAGroupOpensTheLevelMenuAtItsFirstLevel) {
  // The offsets are swapped on purpose. The first entry has offset 4 but still gets sheet toys1,
  // so the offset comes from the entry and the sheet from its place in the list.
  writeGroupEntries({groupEntry("g2.png", "4"), groupEntry("g1.png", "0")});
  run();
  finger.tap(426, 320);
  runFrames(1);
  auto* levels = dynamic_cast<PuzzleScene*>(runningScreen());
  ASSERT_NE(levels, nullptr);
  EXPECT_EQ(levels->getParams().levelOffset, 4);
  EXPECT_EQ(levels->getParams().groupSheetPlist, "toys1.plist");
  const auto& shown = levels->getMenuContentLayer()->getCarousel()->getItems();
  ASSERT_FALSE(shown.empty());
  // Level numbers count from 1, so offset 4 starts the menu at level 5.
  EXPECT_EQ(shown.front()->getLevelNumber(), 5);
}

TEST_F(GroupSceneTest, TheBackButtonOpensTheMainMenu) {
  run();
  tapBack();
  auto* menu = dynamic_cast<HelloWorld*>(runningScreen());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->getMainOffset(), 0);
}

// --- Broken group entries -----------------------------------------------------------------------

struct BrokenGroupCase {
  std::string name;
  engine::ValueMap second;  // the entry of group 2
  // Part of the expected log line, not the whole of it.
  std::string logged;
};

class GroupSceneBrokenTest : public GroupSceneTest, public ::testing::WithParamInterface<BrokenGroupCase> {};

TEST_P(GroupSceneBrokenTest, ABrokenGroupIsLeftOutWithALogLineAndTheBackButtonStillWorks) {
  // The broken entry stands between two good ones, so the test also sees that loading goes on
  // after it.
  writeGroupEntries({groupEntry("g1.png", "0"), GetParam().second, groupEntry("g3.png", "7")});
  run();
  std::vector<int> orders;
  for (const auto& item : items()) orders.push_back(item->getCustomOrder());
  // The groups that remain keep their own numbers; group 3 doesn't move up to 2.
  EXPECT_EQ(orders, (std::vector<int>{1, 3}));
  EXPECT_TRUE(engine::LogCapture::contains(GetParam().logged)) << GetParam().logged;
  tapBack();
  EXPECT_NE(dynamic_cast<HelloWorld*>(runningScreen()), nullptr);
}

// A missing card, a missing offset and one that isn't a number share one message. A card whose
// frame can't be found is logged by the frame's name instead.
INSTANTIATE_TEST_SUITE_P(
    Entries, GroupSceneBrokenTest,
    ::testing::Values(BrokenGroupCase{"NoCard", {{"offset", "4"}}, "group 2 needs"},
                      BrokenGroupCase{"NoOffset", {{"file_name", "g2.png"}}, "group 2 needs"},
                      BrokenGroupCase{"AnOffsetThatIsNoNumber", ToyCategoryTest::groupEntry("g2.png", "four"),
                                      "group 2 needs"},
                      BrokenGroupCase{"ACardFrameThatIsMissing",
                                      ToyCategoryTest::groupEntry("nowhere.png", "4"), "nowhere.png"}),
    shelltest::CaseName());

TEST_F(GroupSceneTest, WithoutGroupsOrARecordOnlyTheBackButtonRemains) {
  writeGroupEntries({});
  run();
  EXPECT_TRUE(items().empty());
  EXPECT_TRUE(engine::LogCapture::contains("no group in \"toys_groups.plist\""));
  // A null record must still give a picker with a working back button. Assigning it to the fixture
  // below lets go of the first picker.
  engine::Scene* scene = GroupScene::scene(nullptr);
  director().replaceScene(scene);
  runFrames(1);
  picker = dynamic_cast<GroupScene*>(scene->getChildren().at(0));
  tapBack();
  EXPECT_NE(dynamic_cast<HelloWorld*>(runningScreen()), nullptr);
}

// --- Leaving --------------------------------------------------------------------------------------

TEST_F(GroupSceneTest, LeavingTheStageRemovesTheChildrenAndDestroyingItLaterReleasesNothingTwice) {
  run();
  // Leaving the stage is what empties the picker here: the fixture still holds it, so its
  // destructor hasn't run when the three items are counted.
  director().replaceScene(engine::Scene::create());
  runFrames(1);
  EXPECT_EQ(picker->getChildrenCount(), 0u);
  EXPECT_EQ(picker->getBackMenu(), nullptr);
  EXPECT_EQ(engine::LogCapture::count("~CustomMenuItem()"), 3u);
  picker = nullptr;  // the last reference: the destructor runs over no children
  EXPECT_EQ(engine::LogCapture::count("~CustomMenuItem()"), 3u);
}

TEST_F(GroupSceneTest, APickerDestroyedWithoutEverRunningReleasesItsChildren) {
  // This scene never reaches the director, so nothing is removed by leaving the stage and the
  // release depends on destruction alone. The three children are the carousel's layer, the back
  // menu and the background.
  engine::RefPtr<engine::Scene> scene(GroupScene::scene(&record));
  EXPECT_EQ(scene->getChildren().at(0)->getChildrenCount(), 3u);
  runFrames(1);  // the autorelease pool lets go: only this reference keeps the scene
  EXPECT_EQ(engine::LogCapture::count("~CustomMenuItem()"), 0u);
  scene = nullptr;
  EXPECT_EQ(engine::LogCapture::count("~CustomMenuItem()"), 3u);
  EXPECT_EQ(engine::LogCapture::count("~MenuContentLayer()"), 1u);
}

}  // namespace
