// Reads arbitrary bytes as one of the level files the game reads, in place of the sample pack's
// own, and opens the screen that reads it: the first byte picks the file (a level's parts table,
// a category's levels plist for the main menu, the menu catalogue, a levels plist for the level menu of
// its category, a category's groups for the sub-category picker), the rest is its content. Every part the
// play screen keeps must rest and belong within the child's reach; the screens must never crash.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "FuzzTargets.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "puzzle/GroupScene.h"
#include "puzzle/HelloWorld.h"
#include "puzzle/MenuCatalogue.h"
#include "puzzle/PuzzleScene.h"
#include "puzzle/PuzzleStartLayer.h"
#include "shell/GameApplication.h"
#include "shell/SceneParametrs.h"
#include "support/TemporaryFolder.h"

namespace {

// The fuzzed file goes into a folder searched before the sample pack.
const std::string& overrideFolder() {
  static const testsupport::TemporaryFolder folder;
  return folder.path();
}

void prepareEngine() {
  auto* files = engine::FileUtils::getInstance();
  files->setAssetRoot(MOSSBERRY_ASSETS_DIR);
  files->setSearchPaths({overrideFolder()});
  files->setSearchResolutionsOrder(GameApplication::resourceSearchOrder());
  files->setWritablePath(overrideFolder() + "files");
  engine::Settings::getInstance()->setStorePath(overrideFolder() + "settings.plist");
  engine::Director::resetForTesting();
}

void runFrames(int count) {
  for (int i = 0; i < count; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60);
}

bool withinScreen(engine::Vec2 point) {
  engine::Size size = engine::Director::getInstance()->getVisibleSize();
  return std::isfinite(point.x) && std::isfinite(point.y) && point.x >= 0 && point.y >= 0 &&
         point.x <= size.width && point.y <= size.height;
}

void playLevel() {
  SceneParametrs record;
  record.levelName = "tree1";
  record.levelsPlist = "trees_levels.plist";
  record.submenuSrc = "trees_levels.plist";
  record.bgPuzzle1 = "trees_tile1.jpg";
  record.bgPuzzle2 = "trees_tile2.jpg";
  PuzzleStartLayer* screen = PuzzleStartLayer::PuzzleCreator(&record);
  for (const auto& part : screen->getParts()) {
    if (!withinScreen(part->getStartPlace()) || !withinScreen(part->getTargetPlace())) __builtin_trap();
    if (!std::isfinite(part->getScale()) || part->getScale() <= 0) __builtin_trap();
  }
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(screen);
  engine::Director::getInstance()->runWithScene(scene);
  runFrames(2);
}

void openMenu() {
  engine::Director::getInstance()->runWithScene(HelloWorld::scene());
  runFrames(2);
}

// The category of the sample pack whose levels plist or groups are `file`.
std::optional<SceneParametrs> categoryReading(const std::string& file) {
  for (int index = 0; index < 5; ++index) {
    std::optional<SceneParametrs> record = MenuCatalogue::categoryRecord(index);
    if (record && (record->submenuSrc == file || record->categorySrc == file)) return record;
  }
  return std::nullopt;
}

void openLevelMenu() {
  std::optional<SceneParametrs> record = categoryReading("trees_levels.plist");
  if (!record) __builtin_trap();
  record->levelOffset = 2;
  engine::Director::getInstance()->runWithScene(PuzzleScene::scene(&*record));
  runFrames(2);
}

void openPicker() {
  std::optional<SceneParametrs> record = categoryReading("cars_groups.plist");
  if (!record) __builtin_trap();
  engine::Director::getInstance()->runWithScene(GroupScene::scene(&*record));
  runFrames(2);
  engine::Director::resetForTesting();  // the picker leaves while its record is still here
}

struct FuzzedFile {
  const char* name;
  void (*open)();
};

constexpr FuzzedFile kFiles[] = {
    {"tree1puzzle_.plist", playLevel},     {"trees_levels.plist", openMenu},  {"menu.plist", openMenu},
    {"trees_levels.plist", openLevelMenu}, {"cars_groups.plist", openPicker},
};

}  // namespace

int fuzzLevel(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  engine::LogCapture::setEcho(false);
  const FuzzedFile& file = kFiles[data[0] % std::size(kFiles)];
  std::string path = overrideFolder() + file.name;
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  prepareEngine();
  file.open();
  engine::Director::resetForTesting();
  engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
  engine::AutoreleasePool::current().drain();
  std::filesystem::remove(path);
  engine::LogCapture::clear();
  return 0;
}

MOSSBERRY_FUZZ_TARGET(fuzzLevel)
