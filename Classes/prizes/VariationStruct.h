#pragma once

#include <string>

#include "engine/base/Value.h"

// One stored car on its way from the prize loading screen to the collection screen: when it was
// won, its model key and its stored entry (the dictionary of frame names and wheel scales). A plain
// record copied by value.
struct VariationStruct {
  int winDate = 0;             // Unix time in seconds, the entry's "winDate"
  std::string carName;         // the model key
  engine::ValueMap variation;  // the stored entry
};
