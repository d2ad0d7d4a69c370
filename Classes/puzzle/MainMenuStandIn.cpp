/*
 * A touch layer that leads from one level straight to the next: it remembers a category and a
 * level, and a tap opens the play screen of the level that follows. Both the number of levels and
 * the record handed to the play screen are read from the plists at the moment of the tap.
 * Categories count from 0 and levels from 1, while the plist keys of both start at "01".
 */
#include "puzzle/MainMenuStandIn.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "puzzle/PuzzleStartLayer.h"

namespace {

constexpr const char* kTag = "MainMenuStandIn";

// Numbered keys: "01" .. "09", then "10", "11", ...
std::string numberedKey(int number) {
  return (number < 10 ? "0" : "") + std::to_string(number);
}

engine::ValueMap categoryEntry(int category) {
  engine::ValueMap menu = engine::FileUtils::getInstance()->getValueMapFromFile("menu.plist");
  // Category 0 is stored under "01" and category 9 under "10", hence the added one.
  return menu.at(numberedKey(category + 1)).asValueMap();
}

}  // namespace

MainMenuStandIn* MainMenuStandIn::createWithOffset(int category, int level) {
  auto* menu = new MainMenuStandIn(category, level);
  if (!menu->init()) {
    menu->release();
    return nullptr;
  }
  engine::logf(kTag, "main menu after category %d level %d", category, level);
  menu->autorelease();
  return menu;
}

engine::Scene* MainMenuStandIn::scene(int category, int level) {
  engine::Scene* scene = engine::Scene::create();
  if (MainMenuStandIn* menu = createWithOffset(category, level)) scene->addChild(menu);
  return scene;
}

void MainMenuStandIn::onEnter() {
  engine::Layer::onEnter();
  setTouchEnabled(true);
}

bool MainMenuStandIn::onTouchBegan(engine::Touch*, engine::Event*) {
  // Wraps round after the last level: with 12 levels, 11 leads to 12 and 12 leads to 1. A category
  // without a levels file counts 0 levels, so it also gives 1, for which levelRecord() then finds
  // no record.
  int next = level_ < levelCount(category_) ? level_ + 1 : 1;
  std::optional<SceneParametrs> record = levelRecord(category_, next);
  if (!record) {
    engine::logf(kTag, "no level %d in category %d", next, category_);
    return true;
  }
  // Touches go off only once a record exists, so a failed tap can be repeated but a second tap
  // cannot start another play screen.
  setTouchEnabled(false);
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(PuzzleStartLayer::PuzzleCreator(&*record));
  engine::Director::getInstance()->replaceScene(scene);
  return true;
}

int MainMenuStandIn::levelCount(int category) {
  std::string levels = categoryEntry(category).at("submenu_src").asString();
  if (levels.empty()) return 0;
  return static_cast<int>(engine::FileUtils::getInstance()->getValueMapFromFile(levels).size());
}

std::optional<SceneParametrs> MainMenuStandIn::levelRecord(int category, int level) {
  engine::ValueMap entry = categoryEntry(category);
  std::string levels = entry.at("submenu_src").asString();
  if (levels.empty()) return std::nullopt;
  engine::ValueMap levelEntry =
      engine::FileUtils::getInstance()->getValueMapFromFile(levels).at(numberedKey(level)).asValueMap();
  std::string levelName = levelEntry.at("level_name").asString();
  if (levelName.empty()) return std::nullopt;
  SceneParametrs record;
  record.submenuSrc = levels;
  record.bgSrc = entry.at("bg_src").asString();
  record.bgPuzzle1 = entry.at("bg_puzzle1").asString();
  record.bgPuzzle2 = entry.at("bg_puzzle2").asString();
  record.categorySrc = entry.at("category_src").asString();
  record.categoryName = entry.at("category_name").asString();
  record.levelName = levelName;
  record.levelsPlist = levels;
  record.available = true;
  // Level and category are kept as the pair that createWithOffset() takes, so a menu opened from
  // this record can carry on after this level.
  record.levelOffset = level;
  record.mainOffset = category;
  record.categoryKey = numberedKey(category + 1);
  return record;
}
