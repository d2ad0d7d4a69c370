#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "shell/CustomMenuItem.h"
#include "shell/SceneParametrs.h"

namespace engine {
class Menu;
class Scene;
}  // namespace engine
class MenuContentLayer;

// The picker of the groups of one category: one carousel item per level-icon sheet of the
// category, showing the group's card. A tap opens the level menu of the category starting at the
// group's first level; the back button opens the main menu.
//
//   engine::Director::getInstance()->replaceScene(GroupScene::scene(&record));  // record outlives it
class GroupScene : public engine::Layer {
 public:
  static constexpr int kZCarousel = 2;
  static constexpr int kZBackMenu = 3;

  // A new scene holding the picker of `record`'s category (added with z 1). The picker keeps the
  // pointer, not a copy: the record must outlive it.
  static engine::Scene* scene(SceneParametrs* record);
  static GroupScene* create();
  ~GroupScene() override;

  const char* kindName() const override { return "GroupScene"; }

  // Builds the screen from the record's "category_src" plist.
  void initSceneWithString();

  // A group item: the level menu at that group's offset.
  void menuCallback(engine::Ref* sender);
  // The back button: the main menu.
  void menuSCallback(engine::Ref* sender);

  void onEntryFinished() override;
  void onExit() override;

  engine::Menu* getBackMenu() const { return backMenu; }
  MenuContentLayer* getMenuContentLayer() const;

 protected:
  GroupScene() = default;

 private:
  std::vector<engine::RefPtr<CustomMenuItem>> buildGroupItems();
  CustomMenuItem* groupItem(const engine::ValueMap& groups, int number);
  void addBackgroundAndBackMenu();

  engine::Menu* backMenu = nullptr;  // a child while the screen has its children
  SceneParametrs* params = nullptr;  // not owned
};
