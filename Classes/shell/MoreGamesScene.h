#pragma once

#include "engine/scene/Layer.h"
#include "shell/DoActionLayer.h"

namespace engine {
class Ref;
}
class SolveEquationWindow;

// The cross-promotion screen: three of the maker's other games as large picture buttons in one
// row across the middle, each opening that game's store page in the host at once, and a back
// button to the main menu. Its gate exists but is never shown.
//
//   auto* scene = engine::Scene::create();
//   scene->addChild(MoreGamesScene::moreGamesSceneLayer());
//   engine::Director::getInstance()->replaceScene(scene);
class MoreGamesScene : public engine::Layer, public DoActionLayer {
 public:
  static constexpr int kTagBackdrop = 100;
  static constexpr int kTagMenu = 99;
  // Action tags of the three games.
  static constexpr int kTagGame1 = 1;
  static constexpr int kTagGame2 = 2;
  static constexpr int kTagGame3 = 3;

  static MoreGamesScene* moreGamesSceneLayer();
  ~MoreGamesScene() override;
  const char* kindName() const override { return "MoreGamesScene"; }

  // The host's store page of a game's action tag (-1 for none).
  static int storePageOf(int actionTag);

  void backMenuClick(engine::Ref* sender);
  void goToGame1(engine::Ref* sender);
  void goToGame2(engine::Ref* sender);
  void goToGame3(engine::Ref* sender);

  void doAction(bool verdict, int actionTag) override;
  void pauseOn() override;
  void pauseOff() override;
  void onExit() override;

 protected:
  MoreGamesScene() = default;
  bool init() override;

 private:
  void addMenu();
  void setMenuEnabled(bool enabled);

  SolveEquationWindow* gate = nullptr;  // a child, never shown
};
