#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Value.h"

// The stored edition in the writable directory: the content file "BrandVersionInfo.plist" and one
// photo file per photo record, named by the record's "Name". Every reader and writer of these
// files goes through here, so a record's "Name" is turned into a path in one place only.
//
//   if (EditionStore::contentExists()) {
//     engine::ValueMap content = EditionStore::readContent();
//     for (const engine::ValueMap* photo : EditionStore::photoRecords(content)) { ... }
//   }
class EditionStore {
 public:
  static constexpr const char* kContentFile = "BrandVersionInfo.plist";
  static constexpr const char* kBackupSuffix = ".backUp";
  static constexpr const char* kPhotosKey = "Photos";
  static constexpr const char* kBrandKeyKey = "ResponseBrandKey";

  // A "Name" that may be a photo file: a plain file name (not empty, not "." or "..", no directory
  // separator, no NUL) that is none of the game's own files (the content file, the promotion list,
  // a prize collection, a backup copy).
  static bool isPhotoFileName(std::string_view name);

  // The full path of a file in the writable directory.
  static std::string writablePath(std::string_view fileName);
  static bool contentExists();
  // The content file as a dictionary; empty when there is none.
  static engine::ValueMap readContent();
  // The content file's text value of `key`, "" when missing or not a text.
  static std::string text(const engine::ValueMap& content, std::string_view key);

  // The photo records of `content`'s "Photos" in the order the dictionary keeps them (a record
  // that is not a dictionary is skipped). The pointers live as long as `content`.
  static std::vector<const engine::ValueMap*> photoRecords(const engine::ValueMap& content);
  // The "Name"s of those records that are photo file names, in the same order.
  static std::vector<std::string> photoFileNames(const engine::ValueMap& content);
  // The record stored as Photo_`number` (numbers from 1, no leading zeros), or null.
  static const engine::ValueMap* photoRecord(const engine::ValueMap& content, int number);
  static std::string photoRecordKey(int number);
};
