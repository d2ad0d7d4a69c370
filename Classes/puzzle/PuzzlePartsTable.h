#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Value.h"

// The parts table of a level (Lpuzzle_.plist): one entry per part, keyed by the part number. Every
// value is read as text and numbers are taken from its leading numeric text; the entries keep the
// order in which the loaded table yields them.
//
//   for (const PuzzlePartsTable::Entry& entry : PuzzlePartsTable::load("carpuzzle_.plist")) { ... }
class PuzzlePartsTable {
 public:
  struct Entry {
    std::string key;               // the part's identity ("7" and "07" differ)
    int number = 0;                // the key's integer value, naming the part's frame
    float startX = 0, startY = 0;  // start place in the 852-point-wide layout
    float endX = 0, endY = 0;      // own place, from the silhouette's lower-left corner
    float scale = 1;               // divisor of the resting scale; never 0
    std::optional<std::string> swapGroup;
  };

  // Empty (with a log line) when the file is missing or holds no entries.
  static std::vector<Entry> load(const std::string& file);
  // A missing or zero "scale" reads as 1, with a log line naming the entry. An entry that cannot be
  // played (not a dictionary, a number that is not finite, a scale below 1/16 or above 16) is left
  // out with a log line.
  static std::vector<Entry> parse(const engine::ValueMap& table, const std::string& file);
};
