#pragma once

#include <string>
#include <string_view>

#include "engine/base/Value.h"

namespace engine {

// Reads and writes XML property lists (Apple's format), the files that describe menus, levels, sprite
// sheets and the game's own saved state.
//
// Reading keeps dictionary keys in file order. Element types map to Value as follows: dict -> map,
// array -> vector, string -> string, integer (decimal, or hexadecimal with "0x") -> int, real -> double,
// true / false -> bool, date -> its text, data -> the base64-decoded bytes as a string. A missing,
// empty or malformed file (bad XML, an unknown element, a key without a value, a number that is not
// one, nesting deeper than kMaxDepth) gives an empty result and exactly one log line; nothing partial
// is returned.
//
// Writing produces the standard header and DOCTYPE, tab-indented, and is readable by other plist
// tools. Text is escaped; characters XML cannot carry (control characters other than tab, line feed
// and carriage return, broken UTF-8) are written as U+FFFD with one log line. Null values cannot be
// represented and are left out, with one log line.
//
//   ValueMap prizes = Plist::readMap(path);
//   prizes["42"] = ValueMap{{"winDate", "1700000000"}};
//   if (!Plist::writeMap(prizes, path)) { /* the old file is still there */ }
class Plist {
 public:
  // Containers nested deeper than this make a file malformed (it protects the stack).
  static constexpr int kMaxDepth = 256;

  // Files (full paths).
  static Value readValue(const std::string& fullPath);
  static ValueMap readMap(const std::string& fullPath);
  static ValueVector readVector(const std::string& fullPath);

  // In-memory text; `source` names it in the log line.
  static Value parseValue(std::string_view xml, std::string_view source = "plist text");
  static ValueMap parseMap(std::string_view xml, std::string_view source = "plist text");
  static ValueVector parseVector(std::string_view xml, std::string_view source = "plist text");

  // For a dictionary the program must not lose (the settings store): true when `xml` reads whole as
  // a dictionary. Otherwise false, with `problem` saying why (never logged) and `out` holding the
  // entries that could still be read: every top-level entry whose value reads whole, up to the place
  // where broken XML stops the reading (the entry being read there is left out).
  static bool salvageMap(std::string_view xml, ValueMap& out, std::string& problem);

  // The whole document for a value (a map or a vector at the top, usually).
  static std::string serialize(const Value& value);
  // Atomic writes (temporary file, flush, rename); false and one log line on failure.
  static bool writeMap(const ValueMap& map, const std::string& fullPath);
  static bool writeValue(const Value& value, const std::string& fullPath);
};

}  // namespace engine
