/*
 * Turns a level's plist into the entries that the play screen makes its parts from. load reads the
 * file and hands the map to parse, which walks it once, fills an Entry from each dictionary,
 * replaces a zero scale and drops whatever unusable objects to. Callers therefore get finite
 * numbers and a scale whose size lies between 1/16 and 16. A bad entry costs a log line and does
 * not stop the rest of the table from loading.
 */
#include "puzzle/PuzzlePartsTable.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/StringFormat.h"
#include "engine/platform/FileUtils.h"

namespace {

constexpr const char* kTag = "PuzzlePartsTable";

// A part rests at 1 / scale of its picture's size: beyond these it is too big to move or too small
// to see.
constexpr float kSmallestScale = 1.0f / 16;
constexpr float kLargestScale = 16;

float numberOf(const engine::ValueMap& entry, const char* key) {
  return engine::Value(entry.at(key).asString()).asFloat();
}

bool allFinite(const PuzzlePartsTable::Entry& entry) {
  for (float number : {entry.startX, entry.startY, entry.endX, entry.endY, entry.scale})
    if (!std::isfinite(number)) return false;
  return true;
}

// Why the entry cannot be played, or "" when it can.
std::string unusable(const PuzzlePartsTable::Entry& entry) {
  // Tested first because NaN compares false with both limits below and would pass as a good scale.
  if (!allFinite(entry)) return "a number that is not finite";
  // A negative scale is judged by its size: -2 passes, while 0.05 is refused because 1/16 is
  // 0.0625.
  float size = std::fabs(entry.scale);
  if (size < kSmallestScale || size > kLargestScale) return engine::formatString("scale %g", entry.scale);
  return "";
}

}  // namespace

std::vector<PuzzlePartsTable::Entry> PuzzlePartsTable::load(const std::string& file) {
  std::vector<Entry> entries = parse(engine::FileUtils::getInstance()->getValueMapFromFile(file), file);
  if (entries.empty()) engine::warnf(kTag, "%s: no parts", file.c_str());
  return entries;
}

std::vector<PuzzlePartsTable::Entry> PuzzlePartsTable::parse(const engine::ValueMap& table,
                                                             const std::string& file) {
  std::vector<Entry> entries;
  for (const auto& [key, value] : table) {
    if (value.getType() != engine::Value::Type::Map) {
      engine::warnf(kTag, "%s: part %s is not a dictionary; left out", file.c_str(), key.c_str());
      continue;
    }
    const engine::ValueMap& fields = value.asValueMap();
    Entry entry;
    entry.key = key;
    entry.number = engine::Value(key).asInt();
    entry.startX = numberOf(fields, "startX");
    entry.startY = numberOf(fields, "startY");
    entry.endX = numberOf(fields, "endX");
    entry.endY = numberOf(fields, "endY");
    entry.scale = numberOf(fields, "scale");
    // Has to come before unusable, which would refuse 0 as smaller than 1/16 and lose the part.
    if (entry.scale == 0) {
      engine::warnf(kTag, "%s: part %s has no scale; using 1", file.c_str(), key.c_str());
      entry.scale = 1;
    }
    if (std::string problem = unusable(entry); !problem.empty()) {
      engine::warnf(kTag, "%s: part %s has %s; left out", file.c_str(), key.c_str(), problem.c_str());
      continue;
    }
    // Stays unset when the key is absent, so "no group" differs from a group with empty text.
    if (const engine::Value* group = fields.find("swapGroup")) entry.swapGroup = group->asString();
    entries.push_back(std::move(entry));
  }
  return entries;
}
