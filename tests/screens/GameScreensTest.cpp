/*
 * Checks that the screen registry builds the right screen for the kinds in a table. A row holds a
 * kind, a function that supplies the level record and a predicate for the finished node. The test
 * body gets the record, has the registry make a scene, and hands the scene's first child and the
 * same record to the predicate. Some kinds share one class, so several predicates also compare
 * fields with the record. A second test compares the picture lists the registry reports with those
 * of the screens.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/scene/Scene.h"
#include "prizes/LoadPrize.h"
#include "prizes/PrizeLayer.h"
#include "puzzle/HelloWorld.h"
#include "puzzle/MenuCatalogue.h"
#include "puzzle/PuzzleScene.h"
#include "puzzle/PuzzleStartLayer.h"
#include "shell/CaseName.h"
#include "shell/LoadScreen.h"
#include "shell/MoreGamesScene.h"
#include "shell/SceneParametrs.h"
#include "shell/ScreenRegistry.h"
#include "shell/SettingsLayer.h"
#include "support/MainMenuLevels.h"
#include "support/SamplePackTest.h"

namespace {

using shelltest::PrintTo;

// One kind as the game's start registers it: the record handed over (none when null) and what the
// screen in the new scene must be.
struct KindCase {
  std::string name;
  ScreenEnum kind;
  // A function rather than a record, because GoogleTest builds the table before a fixture's SetUp
  // has run; the lookup then happens inside the test body.
  std::function<std::optional<SceneParametrs>()> record;
  std::function<bool(engine::Node*, const SceneParametrs*)> isTheScreen;
};

std::optional<SceneParametrs> noRecord() {
  return std::nullopt;
}

std::optional<SceneParametrs> secondLevelOfSecondCategory() {
  return testsupport::mainMenuLevel(1, 2);
}

// Has the signature of isTheScreen, so is<LoadScreen> can stand in the table directly; a null node
// or an unrelated class gives false.
template <typename Screen>
bool is(engine::Node* node, const SceneParametrs*) {
  return dynamic_cast<Screen*>(node) != nullptr;
}

// Serves two rows: with no record the menu has to open at offset 0, with one at the record's
// mainOffset. The last level is 0 either way.
bool mainMenuFromTheRecordsCategory(engine::Node* node, const SceneParametrs* record) {
  auto* menu = dynamic_cast<HelloWorld*>(node);
  return menu && menu->getMainOffset() == (record ? record->mainOffset : 0) && menu->getLastLevel() == 0;
}

// The same record shows up in other fields here: the menu stays at offset 0 and the category is
// found in getLastCategory, which tells this kind from the plain main menu.
bool mainMenuAfterTheRecordsLevel(engine::Node* node, const SceneParametrs* record) {
  auto* menu = dynamic_cast<HelloWorld*>(node);
  return menu && record && menu->getMainOffset() == 0 && menu->getLastCategory() == record->mainOffset &&
         menu->getLastLevel() == record->levelOffset;
}

bool playScreenOfTheRecordsLevel(engine::Node* node, const SceneParametrs* record) {
  auto* play = dynamic_cast<PuzzleStartLayer*>(node);
  return play && record && play->getParams().levelName == record->levelName;
}

bool levelMenuOfTheRecordsCategory(engine::Node* node, const SceneParametrs* record) {
  auto* menu = dynamic_cast<PuzzleScene*>(node);
  return menu && record && menu->getParams().levelsPlist == record->levelsPlist;
}

// Both prize-collection kinds build a LoadPrize, so the class alone can't tell them apart; the
// kind is read back from the map that describe() fills. The lambda keeps its own copy of kind, as
// it outlives this call.
std::function<bool(engine::Node*, const SceneParametrs*)> prizeLoadingOfKind(ScenePrizeEnum kind) {
  return [kind](engine::Node* node, const SceneParametrs*) {
    auto* loading = dynamic_cast<LoadPrize*>(node);
    if (!loading) return false;
    engine::ValueMap fields;
    loading->describe(fields);
    return fields.at("prizeKind").asInt() == kind;
  };
}

bool giftBoxKeepingTheRecordsLevel(engine::Node* node, const SceneParametrs* record) {
  auto* prize = dynamic_cast<PrizeLayer*>(node);
  // The level name is compared twice, in the prize's params and in its own field, and getParams()
  // is tested for null before it is read.
  return prize && record && prize->getParams() && prize->getParams()->levelName == record->levelName &&
         prize->levelName == record->levelName && prize->levelsPlist == record->levelsPlist;
}

class GameScreensTest : public SamplePackTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(GameScreensTest, EachKindIsMadeInANewSceneAsTheScreenItNames) {
  // This local owns the record that `handed` points into, so it has to live until the predicate
  // has run.
  const std::optional<SceneParametrs> record = GetParam().record();
  const SceneParametrs* handed = record ? &*record : nullptr;

  engine::Scene* scene = ScreenRegistry::createScene(GetParam().kind, handed);

  ASSERT_NE(scene, nullptr);
  ASSERT_FALSE(scene->getChildren().empty());
  EXPECT_TRUE(GetParam().isTheScreen(scene->getChildren().front(), handed));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, GameScreensTest,
    ::testing::Values(KindCase{"Logo", ScreenLogo, noRecord, is<LoadScreen>},
                      KindCase{"MainMenu", ScreenMainMenu, noRecord, mainMenuFromTheRecordsCategory},
                      KindCase{"MainMenuFromACategory", ScreenMainMenu, secondLevelOfSecondCategory,
                               mainMenuFromTheRecordsCategory},
                      KindCase{"MainMenuAfterALevel", ScreenMainMenuAfterLevel, secondLevelOfSecondCategory,
                               mainMenuAfterTheRecordsLevel},
                      KindCase{"Play", ScreenPlay, secondLevelOfSecondCategory, playScreenOfTheRecordsLevel},
                      KindCase{"LevelMenu", ScreenLevelMenu, [] { return MenuCatalogue::categoryRecord(0); },
                               levelMenuOfTheRecordsCategory},
                      KindCase{"Settings", ScreenSettings, noRecord, is<SettingsLayer>},
                      KindCase{"MoreGames", ScreenMoreGames, noRecord, is<MoreGamesScene>},
                      KindCase{"PrizeCollection", ScreenPrizeCollection, noRecord,
                               prizeLoadingOfKind(ScenePrizeCollection)},
                      KindCase{"PrizeCollectionFromMenu", ScreenPrizeCollectionFromMenu, noRecord,
                               prizeLoadingOfKind(ScenePrizeCollectionFromMenu)},
                      KindCase{"GiftBox", ScreenGiftBox, secondLevelOfSecondCategory,
                               giftBoxKeepingTheRecordsLevel}),
    shelltest::CaseName());

class GameScreensPicturesTest : public SamplePackTest {};

TEST_F(GameScreensPicturesTest, TheMenuAndThePlayScreenNameThePicturesTheyDecode) {
  std::optional<SceneParametrs> record = testsupport::mainMenuLevel(0, 1);
  ASSERT_TRUE(record);

  EXPECT_EQ(ScreenRegistry::pictureFiles(ScreenMainMenu), HelloWorld::pictureFiles());
  EXPECT_EQ(ScreenRegistry::pictureFiles(ScreenPlay, &*record), PuzzleStartLayer::pictureFiles(*record));
  // The play screen's pictures depend on the level, so without a record the list is empty.
  EXPECT_TRUE(ScreenRegistry::pictureFiles(ScreenPlay).empty());
}

}  // namespace
