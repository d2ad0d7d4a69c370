#include "GameScreens.h"

#include "prizes/LoadPrize.h"
#include "prizes/PrizeLayer.h"
#include "puzzle/HelloWorld.h"
#include "puzzle/PuzzleScene.h"
#include "puzzle/PuzzleStartLayer.h"
#include "shell/LoadScreen.h"
#include "shell/MoreGamesScene.h"
#include "shell/SceneParametrs.h"
#include "shell/ScreenRegistry.h"
#include "shell/SettingsLayer.h"

namespace {

using Record = const SceneParametrs*;

engine::Node* giftBox(Record record) {
  // The text is not used; the gift box keeps the level's names unread, as they were handed over.
  PrizeLayer* prize = PrizeLayer::PrizeCreator("", record);
  if (prize && record) {
    prize->levelsPlist = record->levelsPlist;
    prize->levelName = record->levelName;
  }
  return prize;
}

}  // namespace

void GameScreens::registerAll() {
  ScreenRegistry::add(ScreenLogo, [](Record) { return LoadScreen::create(SceneMain); });
  ScreenRegistry::add(
      ScreenMainMenu,
      [](Record record) { return HelloWorld::createWithOffset(record ? record->mainOffset : 0); },
      [](Record) { return HelloWorld::pictureFiles(); });
  ScreenRegistry::add(ScreenMainMenuAfterLevel, [](Record record) {
    return record ? HelloWorld::createWithOffset(record->mainOffset, record->levelOffset)
                  : HelloWorld::createWithOffset(0, 0);
  });
  ScreenRegistry::add(
      ScreenPlay, [](Record record) { return PuzzleStartLayer::PuzzleCreator(record); },
      [](Record record) {
        return record ? PuzzleStartLayer::pictureFiles(*record) : std::vector<std::string>{};
      });
  ScreenRegistry::addScene(ScreenLevelMenu, [](Record record) { return PuzzleScene::scene(record); });
  ScreenRegistry::add(ScreenSettings, [](Record) { return SettingsLayer::getSLayer(); });
  ScreenRegistry::add(ScreenMoreGames, [](Record) { return MoreGamesScene::moreGamesSceneLayer(); });
  ScreenRegistry::add(ScreenPrizeCollection,
                      [](Record record) { return LoadPrize::create(record, ScenePrizeCollection); });
  ScreenRegistry::add(ScreenPrizeCollectionFromMenu,
                      [](Record record) { return LoadPrize::create(record, ScenePrizeCollectionFromMenu); });
  ScreenRegistry::add(ScreenGiftBox, giftBox);
}
