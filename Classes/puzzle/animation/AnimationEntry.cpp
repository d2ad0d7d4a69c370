/*
 * Turns the text values of one list dictionary into numbers, truth values and colours. The static
 * conversions do the work; the readers look a key up, convert it and, for counts and times, pass
 * it through AnimationBounds with the entry's name for the warning. hasKeys comes first, because
 * the readers expect their key to exist.
 */
#include "puzzle/animation/AnimationEntry.h"

#include <cstddef>
#include <utility>

#include "engine/base/Log.h"

int AnimationEntry::toInt(const engine::Value& value) {
  // Going through text first makes a value convert by the same rules whatever type it was stored
  // as.
  return engine::Value(value.asString()).asInt();
}

float AnimationEntry::toFloat(const engine::Value& value) {
  return engine::Value(value.asString()).asFloat();
}

bool AnimationEntry::toBool(const engine::Value& value) {
  return engine::Value(value.asString()).asBool();
}

// Missing components stay 0 and those after the fourth are ignored: "1,0.5" gives {1, 0.5, 0, 0}.
engine::Color4F AnimationEntry::ParseColor(const std::string& text) {
  float parts[4] = {0, 0, 0, 0};
  std::size_t at = 0;
  for (float& part : parts) {
    std::size_t comma = text.find(',', at);
    part =
        engine::Value(text.substr(at, comma == std::string::npos ? std::string::npos : comma - at)).asFloat();
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  return {parts[0], parts[1], parts[2], parts[3]};
}

AnimationEntry::AnimationEntry(const engine::ValueMap& entryValues, std::string entryName)
    : values(entryValues), what(std::move(entryName)) {}

bool AnimationEntry::hasKeys(std::initializer_list<const char*> keys) const {
  for (const char* key : keys) {
    if (!values.contains(key)) {
      engine::logf(kLogTag, "%s has no \"%s\": skipped", what.c_str(), key);
      return false;
    }
  }
  return true;
}

float AnimationEntry::number(const std::string& key) const {
  return toFloat(values.at(key));
}

int AnimationEntry::integer(const std::string& key) const {
  return toInt(values.at(key));
}

bool AnimationEntry::truth(const std::string& key) const {
  return toBool(values.at(key));
}

int AnimationEntry::count(const std::string& key, const AnimationBounds::Bound& bound) const {
  return AnimationBounds::bounded(integer(key), bound, what, key);
}

float AnimationEntry::seconds(const std::string& key) const {
  return AnimationBounds::bounded(number(key), AnimationBounds::kSeconds, what, key);
}

int AnimationEntry::wholeSeconds(const std::string& key) const {
  // The sign survives the bound, so -7200 becomes -3600 and a strip still moves left.
  return AnimationBounds::bounded(integer(key), AnimationBounds::kSeconds, what, key);
}
