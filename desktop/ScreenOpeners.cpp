#include "ScreenOpeners.h"

#include "ShowcaseScenes.h"

#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "puzzle/GroupScene.h"
#include "puzzle/MenuCatalogue.h"
#include "puzzle/PuzzleScene.h"
#include "shell/SceneParametrs.h"

namespace {

constexpr const char* kTag = "desktop";
// The level menu opens after this level, so that its carousel shows the wrap-round.
constexpr int kLevelMenuOffset = 1;

// The records a screen is opened with live as long as the program, as on the phone, where records
// are never freed; the sub-category picker keeps a pointer to its record.
SceneParametrs* keptRecord(const SceneParametrs& record) {
  static std::vector<std::unique_ptr<SceneParametrs>> kept;
  kept.push_back(std::make_unique<SceneParametrs>(record));
  return kept.back().get();
}

// An empty scene, with a log line, when the catalogue has no category to open.
engine::Scene* noCategory(const char* screen) {
  engine::warnf(kTag, "--open %s: the asset pack's menu.plist has no category for it", screen);
  return engine::Scene::create();
}

engine::Scene* openLevelMenu() {
  std::optional<SceneParametrs> record = MenuCatalogue::categoryRecord(0);
  if (!record) return noCategory("levelmenu");
  record->levelOffset = kLevelMenuOffset;
  return PuzzleScene::scene(keptRecord(*record));
}

// The first category of the catalogue whose "category_src" lists more than one group.
engine::Scene* openPicker() {
  const int count = static_cast<int>(
      engine::FileUtils::getInstance()->getValueMapFromFile(MenuCatalogue::kMenuPlist).size());
  for (int index = 0; index < count; ++index) {
    std::optional<SceneParametrs> record = MenuCatalogue::categoryRecord(index);
    if (record && MenuCatalogue::iconSheetCount(*record) > 1) return GroupScene::scene(keptRecord(*record));
  }
  return noCategory("picker");
}

}  // namespace

const std::vector<ScreenOpener>& ScreenOpeners::all() {
  static const std::vector<ScreenOpener> openers = {
      {"levelmenu", "the level menu of the first category", openLevelMenu},
      {"picker", "the sub-category picker of the first category with groups", openPicker},
      {"banner", "the animated sibling-game banner", ShowcaseScenes::banner},
      {"loading", "the loading screen of the first level, then its play screen", ShowcaseScenes::loading},
      {"boxstrip", "the prize-box strip picture, horizontal and vertical", ShowcaseScenes::boxStrip},
      {"controlbutton", "a control button in a scroll view", ShowcaseScenes::controlButton},
  };
  return openers;
}

const ScreenOpener* ScreenOpeners::find(const std::string& name) {
  for (const ScreenOpener& opener : all()) {
    if (opener.name == name) return &opener;
  }
  return nullptr;
}

std::string ScreenOpeners::names() {
  std::string names;
  for (const ScreenOpener& opener : all()) names += (names.empty() ? "" : ", ") + opener.name;
  return names;
}
