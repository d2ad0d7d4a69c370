#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/base/Value.h"
#include "shell/CustomMenuItem.h"
#include "shell/SceneParametrs.h"

// Reading the level catalogue: "menu.plist" with one numbered entry per category, each category's
// levels plist with one numbered entry per level, and the category's level-icon sheets. The main
// menu, the level menu of one category and the sub-category picker all read it this way.
//
//   engine::ValueMap levels = MenuCatalogue::levels(record.submenuSrc);
//   MenuCatalogue::addLevelIconSheets(record);
//   std::string name = MenuCatalogue::levelName(levels, 3, record.submenuSrc);
class MenuCatalogue {
 public:
  static constexpr const char* kMenuPlist = "menu.plist";

  // Keys of the numbered dictionaries: "01" .. "09", then "10", "11", ...
  static std::string numberedKey(int number);
  // The entry under the numbered key, or an empty map (with a log line naming `fileName`) when the
  // file lacks it or it is not a dictionary.
  static engine::ValueMap numberedEntry(const engine::ValueMap& file, int number,
                                        const std::string& fileName);
  // The text under `key`, or "" when it is missing.
  static std::string text(const engine::ValueMap& entry, const std::string& key);

  // The record a category hands to the screens: its files, `mainOffset` = its index from 0 in
  // "menu.plist", its key, `available` true, `levelOffset` 0 and no level yet.
  static SceneParametrs categoryRecord(const engine::ValueMap& category, int categoryIndex);
  // The same for the category at `categoryIndex` of "menu.plist"; nullopt (with a log line) when it
  // has no such entry.
  static std::optional<SceneParametrs> categoryRecord(int categoryIndex);

  // "menu.plist"; empty, with a warning naming the file, when it holds no category.
  static engine::ValueMap menu();
  // A category's levels plist; empty, with a warning naming the file, when it holds no level (the
  // category then shows nothing).
  static engine::ValueMap levels(const std::string& fileName);
  // The "level_name" of level `number` (from 1) of a levels plist; "" (with a log line) when the
  // entry or its name is missing.
  static std::string levelName(const engine::ValueMap& levels, int number, const std::string& fileName);
  // The number of level-icon sheets of the record's category: the entry count of its
  // "category_src" plist.
  static int iconSheetCount(const SceneParametrs& record);
  // The sprite-sheet file names of icon sheet `number` (from 1): the category name, the number and
  // ".plist" / ".png".
  static std::string iconSheetPlist(const SceneParametrs& record, int number);
  static std::string iconSheetTexture(const SceneParametrs& record, int number);
  // Adds the frames of every level-icon sheet of the record's category to the sprite-frame cache.
  static void addLevelIconSheets(const SceneParametrs& record);

  // A carousel item showing the frame `frameName` (normal and selected picture), made for the
  // visible width, with carousel order `order` and `record` as its own; null when the frame is
  // missing (the sprite factory has logged it).
  static CustomMenuItem* pictureItem(const std::string& frameName, int order,
                                     std::unique_ptr<SceneParametrs> record,
                                     CustomMenuItem::Callback handler);
};
