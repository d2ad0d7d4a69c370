/*
 * Builds paths under the writable directory, loads the content file into a map and picks the photo
 * records out of it. Each lookup checks the value's type first, so a missing or misshapen entry
 * gives an empty result. photoFileNames filters names through isPhotoFileName, while photoRecord
 * and text return what the map holds and leave that check to the caller.
 */
#include "edition/EditionStore.h"

#include "engine/platform/FileUtils.h"

namespace {

bool endsWith(std::string_view text, std::string_view suffix) {
  // The size test comes first because the subtraction is unsigned and would wrap for a short text.
  // "a.backUp" has 8 characters and kBackupSuffix 7, so the comparison starts at position 1.
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

bool EditionStore::isPhotoFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The explicit length 3 keeps the NUL in the searched set; measured as a C string, the literal
  // would end before it.
  if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
  return name != kContentFile && name != "CustomAdSettings.plist" &&
         !endsWith(name, "_prizeDictionary.plist") && !endsWith(name, kBackupSuffix);
}

std::string EditionStore::writablePath(std::string_view fileName) {
  return engine::FileUtils::getInstance()->getWritablePath() + std::string(fileName);
}

bool EditionStore::contentExists() {
  return engine::FileUtils::getInstance()->isFileExist(writablePath(kContentFile));
}

engine::ValueMap EditionStore::readContent() {
  if (!contentExists()) return {};
  return engine::FileUtils::getInstance()->getValueMapFromFile(writablePath(kContentFile));
}

std::string EditionStore::text(const engine::ValueMap& content, std::string_view key) {
  const engine::Value* value = content.find(key);
  return value && value->getType() == engine::Value::Type::String ? value->asString() : std::string();
}

std::vector<const engine::ValueMap*> EditionStore::photoRecords(const engine::ValueMap& content) {
  std::vector<const engine::ValueMap*> records;
  const engine::Value* photos = content.find(kPhotosKey);
  if (!photos || photos->getType() != engine::Value::Type::Map) return records;
  for (const auto& [key, record] : photos->asValueMap()) {
    if (record.getType() == engine::Value::Type::Map) records.push_back(&record.asValueMap());
  }
  return records;
}

std::vector<std::string> EditionStore::photoFileNames(const engine::ValueMap& content) {
  std::vector<std::string> names;
  for (const engine::ValueMap* record : photoRecords(content)) {
    std::string name = text(*record, "Name");
    // The names are copies, so a caller may pass a temporary map. A name listed twice is returned
    // twice.
    if (isPhotoFileName(name)) names.push_back(std::move(name));
  }
  return names;
}

const engine::ValueMap* EditionStore::photoRecord(const engine::ValueMap& content, int number) {
  const engine::Value* photos = content.find(kPhotosKey);
  if (!photos || photos->getType() != engine::Value::Type::Map) return nullptr;
  const engine::Value* record = photos->asValueMap().find(photoRecordKey(number));
  return record && record->getType() == engine::Value::Type::Map ? &record->asValueMap() : nullptr;
}

std::string EditionStore::photoRecordKey(int number) {
  return "Photo_" + std::to_string(number);
}
