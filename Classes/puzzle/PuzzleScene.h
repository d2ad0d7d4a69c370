#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "shell/CMenuButton.h"
#include "shell/CustomMenuItem.h"
#include "shell/DoActionLayer.h"
#include "shell/SceneParametrs.h"

namespace engine {
class Scene;
}
class MenuContentLayer;

// The level menu of one category: the category's background, a back button, a carousel of the
// category's level pictures starting after the record's `levelOffset`, the edition picture and the
// row of prize boxes. A tap on a level opens the play screen; the back button opens the main menu
// at this category; a prize box opens the prize collection.
//
//   engine::Director::getInstance()->replaceScene(PuzzleScene::scene(&record));
class PuzzleScene : public engine::Layer, public DoActionLayer {
 public:
  static constexpr int kTagBackMenu = 11;
  static constexpr int kTagBackButton = CMenuButton::kBackButtonTag;
  static constexpr int kZBackMenu = 3;
  // The carousel layer and the edition menu both carry this tag.
  static constexpr int kTagCarouselLayer = 12;
  static constexpr int kZCarouselLayer = 1;
  static constexpr int kTagEditionItem = 999;
  static constexpr int kTagPrizeBoxMenu = 15;
  static constexpr int kZBoxes = 15;
  static constexpr int kTagDetailsPanel = 1250;
  static constexpr int kZDetailsPanel = 100;
  static constexpr const char* kCarouselName = "menu";

  // --- Making -----------------------------------------------------------------------------
  // A new scene holding the level menu of `record` (a copy of it, every field but `sceneCode`),
  // added with z 1; hides the banner ad.
  static engine::Scene* scene(const SceneParametrs* record);
  static PuzzleScene* create();
  ~PuzzleScene() override;

  const char* kindName() const override { return "PuzzleScene"; }

  // Builds the screen from `params`.
  void initSceneWithString();

  // --- Taps -------------------------------------------------------------------------------
  // A level item opens the play screen at that level; the edition item opens the details panel.
  void menuCallback(engine::Ref* sender);
  // The back button: the main menu at this category.
  void menuSCallback(engine::Ref* sender);
  // A prize box: the prize collection.
  void boxCallback(engine::Ref* sender);
  void drawBoxes();

  // --- Overlays (the edition details panel) -----------------------------------------------
  void pauseOn() override;
  void pauseOff() override;

  // --- Stage ------------------------------------------------------------------------------
  void onEntryFinished() override;
  void onExit() override;

  const SceneParametrs& getParams() const { return params; }
  int getLevelCount() const { return levelCount; }
  MenuContentLayer* getMenuContentLayer() const;

 protected:
  PuzzleScene() = default;

 private:
  void addBackground();
  void addBackMenu();
  std::vector<engine::RefPtr<CustomMenuItem>> buildLevelItems(const engine::ValueMap& levels);
  void addCarousel(const std::vector<engine::RefPtr<CustomMenuItem>>& items);
  void openLevel(CustomMenuItem* item);
  void openEditionDetails();
  void setBackMenuPaused(bool paused);

  SceneParametrs params;
  int levelCount = 0;
};
