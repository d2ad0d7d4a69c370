/*
 * Follows the loading screen as it gathers stored cars tick by tick, fills its bar and hands them
 * to the collection or goes to the main menu. Tests write prize files first, open the screen of
 * one kind, then advance the driver by ticks or frames and see which scene runs. The fixture's
 * reference keeps the loading screen readable after its scene has been replaced.
 */
#include <gtest/gtest.h>

#include "prizes/collection/CollectionFixture.h"
#include "puzzle/HelloWorld.h"
#include "shell/CaseName.h"
#include "shell/SettingsLayer.h"

namespace {

class LoadPrizeTest : public CollectionFixture {
 protected:
  void TearDown() override {
    // Released before the base class tears down, as this reference may be the last one to the
    // screen.
    loading = nullptr;
    CollectionFixture::TearDown();
  }
};

TEST_F(LoadPrizeTest, WithNoCarTheBarFillsAtTheFirstTickAndAnEmptyCollectionOpens) {
  openLoading();
  // Stops just short of the first tick, which then falls within the next 0.1 seconds.
  driver.runFor(0.45f);
  EXPECT_EQ(loading->getBarPercentage(), 0);
  EXPECT_EQ(running<NewReceivedPrizeScene>(), nullptr);
  driver.runFor(0.1f);
  EXPECT_EQ(loading->getBarPercentage(), 100);
  driver.runFrames(1);
  NewReceivedPrizeScene* collection = running<NewReceivedPrizeScene>();
  ASSERT_NE(collection, nullptr);
  EXPECT_TRUE(collection->getCars().empty());
}

TEST_F(LoadPrizeTest, OneModelATickTheBarRisingByOneShareACarAndTheHandOffOneTickLater) {
  useModels({"motoCar", "policeCar", "jeepCar", "bolidSportCar"});
  storeCars(1, "motoCar");
  storeCars(2, "policeCar");
  storeCars(1, "jeepCar");
  openLoading();
  // Four cars give 25 each: one motorbike makes 25, two police cars 75, the jeep 100. Index 0 is
  // unused because ticks count from 1. bolidSportCar has no cars and adds no share.
  const float expected[] = {0, 25, 75, 100};
  for (int tick = 1; tick <= 3; ++tick) {
    driver.runFor(LoadPrize::kTick);
    EXPECT_FLOAT_EQ(loading->getProgress(), expected[tick]) << tick;
    EXPECT_FLOAT_EQ(loading->getBarPercentage(), expected[tick]) << tick;
    // Even at 100 the collection must not be open yet; that takes the fourth tick.
    EXPECT_EQ(running<NewReceivedPrizeScene>(), nullptr) << tick;
  }
  // Gathering order: the model list's, then each file's.
  ASSERT_EQ(loading->getCars().size(), 4u);
  EXPECT_EQ(loading->getCars()[0].carName, "motoCar");
  EXPECT_EQ(loading->getCars()[1].carName, "policeCar");
  EXPECT_EQ(loading->getCars()[2].carName, "policeCar");
  EXPECT_EQ(loading->getCars()[2].winDate, kNow + 1);
  EXPECT_EQ(loading->getCars()[3].carName, "jeepCar");
  EXPECT_EQ(loading->getCars()[1].variation.at("winDate").asString(), std::to_string(kNow));
  driver.runFor(LoadPrize::kTick);
  driver.runFrames(1);
  NewReceivedPrizeScene* collection = running<NewReceivedPrizeScene>();
  ASSERT_NE(collection, nullptr);
  EXPECT_EQ(collection->getCars().size(), 4u);
}

TEST_F(LoadPrizeTest, TheSmallSheetsOfTheWonModelsAreLoadedAndNoSmallHoodForTheMotorbike) {
  useModels({"motoCar", "policeCar"});
  storeCars(1, "motoCar");
  openCollection();
  auto* frames = engine::SpriteFrameCache::getInstance();
  EXPECT_NE(frames->getSpriteFrameByName("small_motoCar_body0.png"), nullptr);
  EXPECT_NE(frames->getSpriteFrameByName("small_wheel1.png"), nullptr);
  // policeCar is in the model list but has no stored car, so its small sheet must stay unloaded.
  EXPECT_EQ(frames->getSpriteFrameByName("small_policeCar_body0.png"), nullptr);
}

TEST_F(LoadPrizeTest, PrizeFilesWithoutEntriesDivideNothingAndStillOpenTheCollection) {
  useModels({"policeCar"});
  // The file exists but holds no entries, so the car count by which the bar would be divided is 0.
  ASSERT_TRUE(PrizeDraw::writePrizeFile("policeCar", engine::ValueMap{}));
  openCollection();
  NewReceivedPrizeScene* collection = running<NewReceivedPrizeScene>();
  ASSERT_NE(collection, nullptr);
  EXPECT_TRUE(collection->getCars().empty());
  // No car added a share, so progress stays at 0, and the hand-off cannot depend on reaching 100.
  EXPECT_FLOAT_EQ(loading->getProgress(), 0);
}

TEST_F(LoadPrizeTest, TheMainMenuKindBlinksLoadingAndOpensTheMainMenu) {
  openLoading(ScenePrizeMainMenu);
  // Two frames are enough, as this kind opens the menu without going through the gathering ticks.
  driver.runFrames(2);
  EXPECT_NE(running<HelloWorld>(), nullptr);
}

TEST_F(LoadPrizeTest, TheMenuKindGathersLikeTheGiftBoxKind) {
  storeCars(2);
  openLoading(ScenePrizeCollectionFromMenu);
  // Time for two ticks: one gathers the only model with cars, the next hands over.
  driver.runFor(1.05f);
  driver.runFrames(1);
  ASSERT_NE(running<NewReceivedPrizeScene>(), nullptr);
  EXPECT_EQ(running<NewReceivedPrizeScene>()->getCars().size(), 2u);
}

TEST_F(LoadPrizeTest, TheSettingsScreensPrizeButtonOpensTheCollectionThroughTheLoadingScreen) {
  storeCars(1);
  engine::Scene* scene = engine::Scene::create();
  // Here the settings screen creates the loading screen itself, so the fixture's loading stays
  // null and the running scene has to be searched instead.
  SettingsLayer* settingsScreen = SettingsLayer::getSLayer();
  ASSERT_NE(settingsScreen, nullptr);
  scene->addChild(settingsScreen);
  director().runWithScene(scene);
  engine::Node* menu = settingsScreen->getChildByTag(SettingsLayer::kTagMenu);
  ASSERT_NE(menu, nullptr);
  engine::Node* prizes = menu->getChildByTag(SettingsLayer::kTagPrizes);
  ASSERT_NE(prizes, nullptr);
  driver.tap(engine::GameDriver::worldCentre(prizes));
  driver.runFrames(1);
  ASSERT_NE(running<LoadPrize>(), nullptr);
  driver.runFor(1.1f);
  ASSERT_NE(running<NewReceivedPrizeScene>(), nullptr);
  EXPECT_EQ(running<NewReceivedPrizeScene>()->getCars().size(), 1u);
}

}  // namespace
