#include "puzzle/MenuCatalogue.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/base/StringFormat.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

constexpr const char* kTag = "MenuCatalogue";

// A file that holds nothing shows nothing: damaged or missing files are logged by the reader, an
// empty one here, so that what vanishes from the menu is named.
engine::ValueMap readEntries(const std::string& fileName, const char* entryKind) {
  engine::ValueMap entries = engine::FileUtils::getInstance()->getValueMapFromFile(fileName);
  if (entries.empty()) engine::warnf(kTag, "no %s in \"%s\"", entryKind, fileName.c_str());
  return entries;
}

}  // namespace

// Two digits are the least width, not the most: 7 gives "07", while 100 gives "100".
std::string MenuCatalogue::numberedKey(int number) {
  return engine::formatString("%02d", number);
}

engine::ValueMap MenuCatalogue::numberedEntry(const engine::ValueMap& file, int number,
                                              const std::string& fileName) {
  const engine::Value* found = file.find(numberedKey(number));
  if (!found || found->getType() != engine::Value::Type::Map) {
    engine::warnf(kTag, "%s has no entry %s", fileName.c_str(), numberedKey(number).c_str());
    return {};
  }
  // Returned by value, so the entry stays valid after the caller's `file` map is gone.
  return found->asValueMap();
}

// levelName passes an empty map here when its entry is missing, so an absent key has to come out
// as "".
std::string MenuCatalogue::text(const engine::ValueMap& entry, const std::string& key) {
  return entry.at(key).asString();
}

SceneParametrs MenuCatalogue::categoryRecord(const engine::ValueMap& category, int categoryIndex) {
  SceneParametrs record;
  record.submenuSrc = text(category, "submenu_src");
  record.bgSrc = text(category, "bg_src");
  record.bgPuzzle1 = text(category, "bg_puzzle1");
  record.bgPuzzle2 = text(category, "bg_puzzle2");
  record.categorySrc = text(category, "category_src");
  record.categoryName = text(category, "category_name");
  record.available = true;
  record.levelOffset = 0;
  record.mainOffset = categoryIndex;
  // The key is one ahead of mainOffset: index 0 has the key "01", index 9 the key "10".
  record.categoryKey = numberedKey(categoryIndex + 1);
  return record;
}

std::optional<SceneParametrs> MenuCatalogue::categoryRecord(int categoryIndex) {
  const engine::ValueMap menu = engine::FileUtils::getInstance()->getValueMapFromFile(kMenuPlist);
  const engine::ValueMap category = numberedEntry(menu, categoryIndex + 1, kMenuPlist);
  // An entry without keys is treated like a missing one, so no record with blank file names is
  // made from it.
  if (category.empty()) return std::nullopt;
  return categoryRecord(category, categoryIndex);
}

engine::ValueMap MenuCatalogue::menu() {
  return readEntries(kMenuPlist, "category");
}

engine::ValueMap MenuCatalogue::levels(const std::string& fileName) {
  return readEntries(fileName, "level");
}

std::string MenuCatalogue::levelName(const engine::ValueMap& levels, int number,
                                     const std::string& fileName) {
  std::string name = text(numberedEntry(levels, number, fileName), "level_name");
  // A missing entry has been logged already.
  if (name.empty() && levels.contains(numberedKey(number)))
    engine::warnf(kTag, "%s: level %d has no level_name", fileName.c_str(), number);
  return name;
}

int MenuCatalogue::iconSheetCount(const SceneParametrs& record) {
  // A record without an icon list has no sheets, and the file reader is not asked for an empty
  // name.
  if (record.categorySrc.empty()) return 0;
  return static_cast<int>(engine::FileUtils::getInstance()->getValueMapFromFile(record.categorySrc).size());
}

// Unlike in numberedKey the number is not padded: the category name "animals" and 2 give
// "animals2.plist".
std::string MenuCatalogue::iconSheetPlist(const SceneParametrs& record, int number) {
  return record.categoryName + std::to_string(number) + ".plist";
}

std::string MenuCatalogue::iconSheetTexture(const SceneParametrs& record, int number) {
  return record.categoryName + std::to_string(number) + ".png";
}

void MenuCatalogue::addLevelIconSheets(const SceneParametrs& record) {
  auto* frames = engine::SpriteFrameCache::getInstance();
  // Sheets are numbered from 1 up to and including this count: 3 entries load sheets 1, 2 and 3,
  // and none load nothing.
  const int sheetCount = iconSheetCount(record);
  for (int j = 1; j <= sheetCount; ++j) {
    frames->addSpriteFramesWithFile(iconSheetPlist(record, j), iconSheetTexture(record, j));
  }
}

// Takes over `record`: on success the item owns it, and on a null return it is destroyed with the
// parameter, so the caller can't use it again either way.
CustomMenuItem* MenuCatalogue::pictureItem(const std::string& frameName, int order,
                                           std::unique_ptr<SceneParametrs> record,
                                           CustomMenuItem::Callback handler) {
  engine::Sprite* normal = engine::Sprite::createWithSpriteFrameName(frameName);
  engine::Sprite* selected = engine::Sprite::createWithSpriteFrameName(frameName);
  if (!normal || !selected) return nullptr;
  const float visibleWidth = engine::Director::getInstance()->getVisibleSize().width;
  CustomMenuItem* item = CustomMenuItem::getNewItem(normal, selected, std::move(handler), visibleWidth);
  if (!item) return nullptr;
  item->setCustomOrder(order);
  item->setSceneParams(std::move(record));
  return item;
}
