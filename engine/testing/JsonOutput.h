#pragma once

#include <string>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/base/Value.h"

namespace engine {

// Writing engine values as JSON, for the scene and settings dumps. Numbers that are not finite
// become null (JSON has no NaN); other numbers are rounded to 1/10000 so dumps read cleanly.
class JsonOutput {
 public:
  using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

  static void writeNumber(Writer& writer, double number);
  static void writeValue(Writer& writer, const Value& value);
  static void writeMap(Writer& writer, const ValueMap& map);
  static std::string toJson(const ValueMap& map);
  // Writes `text` to `path` atomically; false (and one log line) when it cannot.
  static bool writeFile(const std::string& path, const std::string& text);
};

}  // namespace engine
