// Reads arbitrary bytes as a property list: every value converts without fault, what was read is
// written and read back unchanged, and the salvaging reader agrees with the strict one.
#include <cmath>
#include <string_view>

#include "FuzzTargets.h"
#include "engine/base/Log.h"
#include "engine/platform/Plist.h"

namespace {

using engine::Value;

// Every conversion of every value; true when a real is not a number (it never equals itself).
bool convertAll(const Value& value, int depth = 0) {
  (void)value.asString();
  (void)value.asInt();
  (void)value.asInt64();
  (void)value.asFloat();
  (void)value.asBool();
  bool hasNan = value.getType() == Value::Type::Double && std::isnan(value.asDouble());
  if (value.asValueVector().size() + value.asValueMap().size() > 0 &&
      value.getType() != Value::Type::Vector && value.getType() != Value::Type::Map)
    __builtin_trap();
  for (const Value& item : value.asValueVector()) hasNan |= convertAll(item, depth + 1);
  for (const auto& [key, item] : value.asValueMap()) {
    (void)Value(key).asInt();
    hasNan |= convertAll(item, depth + 1);
  }
  if (depth > engine::Plist::kMaxDepth + 1) __builtin_trap();
  return hasNan;
}

}  // namespace

int fuzzPlist(const std::uint8_t* data, std::size_t size) {
  engine::LogCapture::setEcho(false);
  engine::LogCapture::clear();
  std::string_view xml(reinterpret_cast<const char*>(data), size);
  Value read = engine::Plist::parseValue(xml, "fuzz");
  bool hasNan = convertAll(read);

  engine::ValueMap salvaged;
  std::string problem;
  bool whole = engine::Plist::salvageMap(xml, salvaged, problem);
  if (whole != (read.getType() == Value::Type::Map)) __builtin_trap();
  if (whole && !hasNan && Value(salvaged) != read) __builtin_trap();
  if (!whole && problem.empty()) __builtin_trap();
  convertAll(Value(salvaged));

  if (!read.isNull()) {
    engine::LogCapture::clear();
    std::string written = engine::Plist::serialize(read);
    // Characters XML cannot carry are written as U+FFFD, which the log says: then the text differs.
    bool replaced = engine::LogCapture::contains("U+FFFD");
    Value again = engine::Plist::parseValue(written, "fuzz written");
    if (again.isNull()) __builtin_trap();
    if (!replaced && !hasNan && again != read) __builtin_trap();
    if (engine::Plist::serialize(again) != written && !hasNan) __builtin_trap();
  }
  engine::LogCapture::clear();
  return 0;
}

MOSSBERRY_FUZZ_TARGET(fuzzPlist)
