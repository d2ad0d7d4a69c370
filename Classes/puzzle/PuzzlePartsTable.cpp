#include "puzzle/PuzzlePartsTable.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace {

constexpr const char* kTag = "PuzzlePartsTable";

float numberOf(const engine::ValueMap& entry, const char* key) {
  return engine::Value(entry.at(key).asString()).asFloat();
}

}  // namespace

std::vector<PuzzlePartsTable::Entry> PuzzlePartsTable::load(const std::string& file) {
  std::vector<Entry> entries = parse(engine::FileUtils::getInstance()->getValueMapFromFile(file), file);
  if (entries.empty()) engine::logf(kTag, "%s: no parts", file.c_str());
  return entries;
}

std::vector<PuzzlePartsTable::Entry> PuzzlePartsTable::parse(const engine::ValueMap& table,
                                                             const std::string& file) {
  std::vector<Entry> entries;
  for (const auto& [key, value] : table) {
    const engine::ValueMap& fields = value.asValueMap();
    Entry entry;
    entry.key = key;
    entry.number = engine::Value(key).asInt();
    entry.startX = numberOf(fields, "startX");
    entry.startY = numberOf(fields, "startY");
    entry.endX = numberOf(fields, "endX");
    entry.endY = numberOf(fields, "endY");
    entry.scale = numberOf(fields, "scale");
    if (entry.scale == 0) {
      engine::logf(kTag, "%s: part %s has no scale; using 1", file.c_str(), key.c_str());
      entry.scale = 1;
    }
    if (const engine::Value* group = fields.find("swapGroup")) entry.swapGroup = group->asString();
    entries.push_back(std::move(entry));
  }
  return entries;
}
