#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "shell/GameApplication.h"
#include "support/EngineTest.h"

// The generated pack, looked up the way the game looks it up: the pack as the asset root, one
// search path "" and the game's own resolution order of folders.
class AssetPackTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::FileUtils::resetForTesting();
    files()->setAssetRoot(MOSSBERRY_ASSETS_DIR);
    files()->setSearchPaths({""});
    files()->setSearchResolutionsOrder(GameApplication::resourceSearchOrder());
    frames()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
  }
  void TearDown() override {
    frames()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::FileUtils::resetForTesting();
    EngineTest::TearDown();
  }

  static engine::FileUtils* files() { return engine::FileUtils::getInstance(); }
  static engine::SpriteFrameCache* frames() { return engine::SpriteFrameCache::getInstance(); }

  // The full path the game gets for a name; a failure names the missing file.
  static std::string found(const std::string& name) {
    std::string path = files()->fullPathForFilename(name);
    EXPECT_FALSE(path.empty()) << "the pack has no file for \"" << name << "\"";
    return path;
  }
  static engine::ValueMap plist(const std::string& name) {
    engine::ValueMap map = files()->getValueMapFromFile(name);
    EXPECT_FALSE(map.empty()) << "\"" << name << "\" is missing or empty";
    return map;
  }
  // Loads a sheet with its texture, as the screens do.
  static void loadSheet(const std::string& plistName, const std::string& textureName) {
    found(plistName);
    found(textureName);
    frames()->addSpriteFramesWithFile(plistName, textureName);
  }
  static void expectFrame(const std::string& name) {
    EXPECT_NE(frames()->getSpriteFrameByName(name), nullptr) << "no frame \"" << name << "\"";
  }

  // Keys of numbered dictionaries: "01" ... "09", "10", ...
  static std::string numberKey(int number) {
    char key[16];
    std::snprintf(key, sizeof key, "%02d", number);
    return key;
  }
  static std::string withoutSuffix(const std::string& name, const std::string& suffix) {
    return name.substr(0, name.size() - suffix.size());
  }

  struct Level {
    std::string name;         // L
    std::string levelsPlist;  // the category's "submenu_src"
    std::string sheetPlist() const { return name + ".plist"; }
    std::string sheetTexture() const { return name + ".png"; }
  };
  // Every level of every category of "menu.plist", in menu order.
  static std::vector<Level> levels() {
    std::vector<Level> out;
    engine::ValueMap menu = files()->getValueMapFromFile("menu.plist");
    for (int c = 1; c <= static_cast<int>(menu.size()); ++c) {
      const engine::ValueMap& category = menu.at(numberKey(c)).asValueMap();
      std::string levelsPlist = category.at("submenu_src").asString();
      engine::ValueMap list = files()->getValueMapFromFile(levelsPlist);
      for (int n = 1; n <= static_cast<int>(list.size()); ++n) {
        out.push_back({list.at(numberKey(n)).asValueMap().at("level_name").asString(), levelsPlist});
      }
    }
    return out;
  }
  static bool isVehiclePath(const std::string& levelsPlist) {
    return levelsPlist == "cars_levels.plist" || levelsPlist == "trucks_levels.plist" ||
           levelsPlist == "moto_levels.plist" || levelsPlist == "special_levels.plist";
  }
};
