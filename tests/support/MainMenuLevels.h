#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/base/RefPtr.h"
#include "puzzle/HelloWorld.h"
#include "shell/CustomMenuItem.h"
#include "shell/SceneParametrs.h"

namespace testsupport {

// The level records of the main menu's carousel, as the real main menu makes them from the assets
// found through FileUtils, sorted by category (from 0) and level (from 1).
inline std::vector<SceneParametrs> mainMenuLevels() {
  engine::RefPtr<HelloWorld> menu(HelloWorld::createWithOffset(0, 0));
  std::vector<SceneParametrs> records;
  std::vector<engine::Node*> pending{menu.get()};
  while (!pending.empty()) {
    engine::Node* node = pending.back();
    pending.pop_back();
    if (auto* item = dynamic_cast<CustomMenuItem*>(node); item && item->getSceneParams()) {
      records.push_back(*item->getSceneParams());
    }
    for (engine::Node* child : node->getChildren()) pending.push_back(child);
  }
  std::sort(records.begin(), records.end(), [](const SceneParametrs& a, const SceneParametrs& b) {
    return a.mainOffset != b.mainOffset ? a.mainOffset < b.mainOffset : a.levelOffset < b.levelOffset;
  });
  return records;
}

// The record of level `level` (from 1) of category `category` (from 0), if the menu shows it.
inline std::optional<SceneParametrs> mainMenuLevel(int category, int level) {
  for (const SceneParametrs& record : mainMenuLevels()) {
    if (record.mainOffset == category && record.levelOffset == level) return record;
  }
  return std::nullopt;
}

}  // namespace testsupport
