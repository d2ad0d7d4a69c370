#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/scene/Layer.h"
#include "shell/CustomMenuItem.h"
#include "shell/DoActionLayer.h"

namespace engine {
class MenuItem;
class Scene;
}  // namespace engine
class MenuContentLayer;

// The main menu: one endless carousel holding an item per level picture of every usable category
// of "menu.plist" (a category named "locked" or whose icon frame is missing is left out), then a
// promotional item and a sibling-game item. A tap on a level item opens the play screen of that
// level. Every road of the game ends here; after a played level the carousel opens with the next
// level in the centre.
//
//   auto* scene = engine::Scene::create();
//   scene->addChild(HelloWorld::createWithOffset(record.mainOffset, record.levelOffset));
//   engine::Director::getInstance()->replaceScene(scene);
class HelloWorld : public engine::Layer, public DoActionLayer {
 public:
  // Tags of the children and items.
  static constexpr int kTagSettingsMenu = 10;
  static constexpr int kTagSettingsButton = 8;
  static constexpr int kTagEndButton = 6;  // ends the game; no button carries it
  static constexpr int kTagCarouselLayer = 11;
  static constexpr int kTagEditionMenu = 12;
  static constexpr int kTagLevelItem = 14;
  static constexpr int kTagPrizeBoxMenu = 15;
  static constexpr int kTagPromotionItem = 25;
  static constexpr int kTagFirstSiblingGame = 28;
  static constexpr int kTagSecondSiblingGame = 29;
  static constexpr int kTagRatingMenu = 30;
  static constexpr int kTagEditionItem = 999;
  static constexpr int kTagDetailsPanel = 1250;
  static constexpr int kTagGate = 790;
  static constexpr int kZGate = 666;
  static constexpr int kZBoxes = 15;
  // Actions the parents' gate is opened for.
  static constexpr int kActionRateGame = -3;
  static constexpr int kActionOpenPromotion = 31;
  static constexpr float kPromotionChangeSeconds = 30.0f;
  static constexpr float kMusicVolume = 0.07f;
  // How long after coming on stage the menu asks for the pictures of the levels in view: long
  // enough to keep the frame of its hand-over light, short against a child's choosing.
  static constexpr float kDecodeAheadDelay = 0.25f;
  // How often after that it looks whether the carousel has brought other levels into view.
  static constexpr float kDecodeAheadInterval = 0.25f;

  // --- Making -----------------------------------------------------------------------------
  // A new scene holding create().
  static engine::Scene* scene();
  // Categories in "menu.plist" order, the first level of the first one in the centre.
  static HelloWorld* create();
  // Categories from the one at index mainOffset (from 0) on, wrapping round.
  static HelloWorld* createWithOffset(int mainOffset);
  // Categories in order, with the level after level `level` (from 1) of category `category` (from
  // 0) in the centre.
  static HelloWorld* createWithOffset(int category, int level);
  // Every picture file the menu loads as it is built, whatever its offset: its own textures, each
  // category's background and sheets, the buttons' sheet, the prize boxes, the promotion card and
  // both sibling-game pictures. The logo screen has them decoded while it
  // waits, so that the menu comes on stage without decoding.
  static std::vector<std::string> pictureFiles();
  // The level items a tap can open now: those of the carousel that are on the screen (the one in
  // the middle and its neighbours).
  std::vector<const CustomMenuItem*> levelItemsInView() const;

  const char* kindName() const override { return "HelloWorld"; }

  // --- Carousel ---------------------------------------------------------------------------
  // The items after the one of (lastCategory, lastLevel) first, that item last; unchanged when
  // no placement was asked for or no item matches.
  std::vector<engine::RefPtr<CustomMenuItem>> setFirstItem(
      const std::vector<engine::RefPtr<CustomMenuItem>>& items) const;
  // Handler of every carousel item and of the edition item.
  void menuCallback(engine::Ref* sender);
  MenuContentLayer* getMenuContentLayer() const { return menuContentLayer; }

  // --- Stage ------------------------------------------------------------------------------
  void onEntryFinished() override;
  void onExit() override;

  // --- Overlays ---------------------------------------------------------------------------
  void pauseOn() override;
  void pauseOff() override;

  // --- Extras: the promotion, the sibling game, the edition item, the update-failed check, the
  // prize boxes or rating button, and the settings button ---------------------------------
  void doAction(bool verdict, int actionTag) override;
  // The promotional item: a stored promotion whose time window is open and whose picture is on
  // disk, changing every 30 s; the More Games card while there is none.
  CustomMenuItem* getCustomAdMenuItem();
  // True when a stored promotion may not be shown now: outside its time window ("from" and "to",
  // -1 for an open side) or without its picture file.
  bool outOfDate(const engine::ValueMap& entry) const;
  void changeAd(float dt);
  // One of the two sibling games, drawn at random.
  CustomMenuItem* getSiblingGameMenuItem();
  // The rating button behind the parents' gate half an hour after the first start, until the gate
  // is passed; otherwise the row of five prize boxes, the first "StarsCount" of them coloured.
  void drawBoxes();
  void rateCallback(engine::Ref* sender);
  void boxCallback(engine::Ref* sender);
  void checkUpdate();
  void menuSCallback(engine::Ref* sender);

  const std::string& getCurrentAdKey() const { return currentAdKey; }
  const std::string& getCurrentAdUrl() const { return currentAdUrl; }
  const std::optional<std::vector<std::string>>& getValidAdKeys() const { return validAdKeys; }
  int getMainOffset() const { return mainOffset; }
  // The played level the carousel is placed after (0, 0: no placement).
  int getLastCategory() const { return lastCategory; }
  int getLastLevel() const { return lastLevel; }

 protected:
  HelloWorld(int mainOffset, int lastCategory, int lastLevel);
  bool init() override;

 private:
  void loadMenuTextures();
  void addBackground();
  void addSettingsMenu();
  // The level items of every usable category, in display order.
  std::vector<engine::RefPtr<CustomMenuItem>> buildLevelItems();
  void addCategoryItems(const engine::ValueMap& category, int categoryIndex,
                        std::vector<engine::RefPtr<CustomMenuItem>>& items);
  void addCarousel(const std::vector<engine::RefPtr<CustomMenuItem>>& items);
  void playBackgroundMusic();
  void addEditionItem();
  void openEditionDetails();
  // While the child chooses, the loader thread decodes the play screen pictures of the levels
  // around the middle, so that a tap on one opens it without decoding.
  // Has the loader decode the play screen pictures of the levels in view, and lets go of those of
  // levels that left it.
  void decodeLevelsAhead();
  void extraItemTapped(engine::MenuItem* item);
  CustomMenuItem* moreGamesCard();
  // The stored selection of promotions; empty when none may be read.
  static engine::ValueMap storedPromotions();
  // Picks a promotion of `validAdKeys` other than the current one; false when there is none.
  bool pickNextPromotion(const engine::ValueMap& promotions);
  void openMoreGames();
  void showGate(int actionTag);
  void addRatingButton();
  void addPrizeBoxes();
  void setChildPaused(int tag, bool paused);
  void openLevel(CustomMenuItem* item);
  void openSettings();

  MenuContentLayer* menuContentLayer = nullptr;  // a child (tag 11)
  std::optional<std::vector<std::string>> validAdKeys;
  std::string currentAdKey;
  std::string currentAdUrl;
  int mainOffset = 0;
  int lastLevel = 0;
  int lastCategory = 0;
  std::vector<std::string> decodedAhead;  // the play screen pictures asked for the levels in view
};
