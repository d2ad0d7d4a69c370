/*
 * Turns engine values into JSON text: toJson opens a buffer, and writeMap and writeValue call each
 * other down through nested maps and arrays, with floating-point values going through writeNumber.
 */
#include "engine/testing/JsonOutput.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/DiskFile.h"

namespace engine {

void JsonOutput::writeNumber(Writer& writer, double number) {
  if (!std::isfinite(number)) {
    writer.Null();
    return;
  }
  double rounded = std::round(number * 10000) / 10000;
  // Whole results are written as integers: 2.00004 rounds to 2 and comes out as 2, while 2.5 stays
  // a double. The 1e15 bound keeps the cast well inside the range of int64.
  if (rounded == std::trunc(rounded) && std::fabs(rounded) < 1e15) {
    writer.Int64(static_cast<std::int64_t>(rounded));
  } else {
    writer.Double(rounded);
  }
}

void JsonOutput::writeValue(Writer& writer, const Value& value) {
  switch (value.getType()) {
    case Value::Type::Null:
      writer.Null();
      break;
    case Value::Type::Bool:
      writer.Bool(value.asBool());
      break;
    case Value::Type::Int:
      writer.Int64(value.asInt64());
      break;
    case Value::Type::Double:
      writeNumber(writer, value.asDouble());
      break;
    case Value::Type::String: {
      // Kept in a local so that the pointer stays valid through the call; the length is passed as
      // well, so a zero byte inside the text does not cut it short.
      std::string text = value.asString();
      writer.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
      break;
    }
    case Value::Type::Vector:
      writer.StartArray();
      for (const Value& item : value.asValueVector()) writeValue(writer, item);
      writer.EndArray();
      break;
    case Value::Type::Map:
      writeMap(writer, value.asValueMap());
      break;
  }
}

void JsonOutput::writeMap(Writer& writer, const ValueMap& map) {
  writer.StartObject();
  for (const auto& [key, item] : map) {
    writer.Key(key.c_str(), static_cast<rapidjson::SizeType>(key.size()));
    writeValue(writer, item);
  }
  writer.EndObject();
}

std::string JsonOutput::toJson(const ValueMap& map) {
  rapidjson::StringBuffer buffer;
  Writer writer(buffer);
  writeMap(writer, map);
  return std::string(buffer.GetString(), buffer.GetSize());
}

bool JsonOutput::writeFile(const std::string& path, const std::string& text) {
  std::string error;
  if (!DiskFile::writeAtomically(path, text, error)) {
    logf("JsonOutput", "cannot write %s: %s", path.c_str(), error.c_str());
    return false;
  }
  return true;
}

}  // namespace engine
