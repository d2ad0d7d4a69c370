#pragma once

#include <optional>

#include "engine/scene/Layer.h"
#include "shell/SceneParametrs.h"

namespace engine {
class Scene;
}

// A plain stand-in for the main menu: it remembers the level it was asked to come after and, at a
// tap anywhere, opens the play screen of the next level of that category of "menu.plist" (its
// first level after the last one).
//
//   auto* menu = MainMenuStandIn::createWithOffset(0, 2);   // a tap opens level 3 of category 0
class MainMenuStandIn : public engine::Layer {
 public:
  static MainMenuStandIn* createWithOffset(int category, int level);
  // A new scene holding createWithOffset(category, level).
  static engine::Scene* scene(int category, int level);

  const char* kindName() const override { return "MainMenuStandIn"; }

  int getCategory() const { return category_; }
  int getLevel() const { return level_; }

  void onEnter() override;
  bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

  // The record of level `level` (from 1) of category `category` (from 0), as the main menu makes
  // it; nullopt when "menu.plist" or the levels plist lacks it.
  static std::optional<SceneParametrs> levelRecord(int category, int level);
  // The number of levels of the category (0 when it is missing).
  static int levelCount(int category);

 private:
  MainMenuStandIn(int category, int level) : category_(category), level_(level) {}

  int category_;
  int level_;
};
