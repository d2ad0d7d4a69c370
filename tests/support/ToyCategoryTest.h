#pragma once

#include <string>
#include <vector>

#include "engine/scene/Sprite.h"
#include "puzzle/MenuCatalogue.h"
#include "shell/SceneParametrs.h"
#include "support/SamplePackTest.h"

// The sample pack with a "menu.plist" of one category, "toys": ten levels toy_1 .. toy_10 in
// "toys_levels.plist", its background "toys_bg.png" and, once writeGroups has run, its groups.
class ToyCategoryTest : public SamplePackTest {
 public:
  static constexpr int kToyLevels = 10;

  static engine::ValueMap groupEntry(const std::string& card, const std::string& offset) {
    return {{"file_name", card}, {"offset", offset}};
  }

 protected:
  void SetUp() override {
    SamplePackTest::SetUp();
    writeAsset("menu.plist", numbered({{{"category_name", "toys"},
                                        {"icon", "icon_cars.png"},
                                        {"submenu_src", "toys_levels.plist"},
                                        {"bg_src", "toys_bg.png"},
                                        {"bg_puzzle1", "toys_p1.png"},
                                        {"bg_puzzle2", "toys_p2.png"},
                                        {"category_src", "toys_groups.plist"}}}));
    std::vector<engine::ValueMap> levels;
    for (int n = 1; n <= kToyLevels; ++n) levels.push_back({{"level_name", "toy_" + std::to_string(n)}});
    writeAsset("toys_levels.plist", numbered(levels));
    writePicture("toys_bg.png", 40, 30);
  }

  void writeGroupEntries(const std::vector<engine::ValueMap>& entries) {
    writeAsset("toys_groups.plist", numbered(entries));
  }
  // One icon sheet "toys<j>" per group, holding its card "g<j>.png" and the icons of its levels, and
  // the groups plist listing each card with the offset of its first level.
  void writeGroups(const std::vector<std::vector<int>>& groupLevels) {
    std::vector<engine::ValueMap> entries;
    for (std::size_t j = 0; j < groupLevels.size(); ++j) {
      const std::string card = "g" + std::to_string(j + 1) + ".png";
      std::vector<FrameSize> frames = {{card, 200, 150}};
      for (int n : groupLevels[j]) frames.push_back({"toy_" + std::to_string(n) + ".png", 200, 150});
      writeSheet("toys" + std::to_string(j + 1), frames);
      entries.push_back(groupEntry(card, std::to_string(groupLevels[j].front() - 1)));
    }
    writeGroupEntries(entries);
  }

  // The child sprite of `screen` drawing the picture file `file`; null when there is none.
  static engine::Sprite* childPicture(const engine::Node* screen, const std::string& file) {
    for (engine::Node* child : screen->getChildren()) {
      auto* sprite = dynamic_cast<engine::Sprite*>(child);
      if (sprite && sprite->getTexture() && sprite->getTexture()->getPath().ends_with(file)) return sprite;
    }
    return nullptr;
  }

  // The category's record as the catalogue makes it.
  static SceneParametrs toysRecord() { return *MenuCatalogue::categoryRecord(0); }
};
