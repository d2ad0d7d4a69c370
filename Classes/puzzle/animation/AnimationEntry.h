#pragma once

#include <initializer_list>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Value.h"
#include "puzzle/animation/AnimationBounds.h"

// One dictionary of a level's animation list (an effect entry, a sprite entry, a step, a part), read
// the way the list format reads its values: every value that is not a dictionary or an array is text,
// converted where it is used. Numbers come from their leading numeric text (0 when there is none);
// truth values are false for "", "0" and "false" and true for anything else.
//
// `what` names the entry in the log lines: a missing key skips the entry with a line, and a count or
// a duration beyond its AnimationBounds bound is cut to it with a warning.
//
//   AnimationEntry steam(entry, "Steam01");
//   if (!steam.hasKeys({"EndSize", "TotalParticles"})) return;
//   const int total = steam.count("TotalParticles", AnimationBounds::kParticles);
class AnimationEntry {
 public:
  // The tag of every log line the picture animation writes.
  static constexpr const char* kLogTag = AnimationBounds::kLogTag;

  static int toInt(const engine::Value& value);
  static float toFloat(const engine::Value& value);
  static bool toBool(const engine::Value& value);
  // "r,g,b,a" as four decimal numbers.
  static engine::Color4F ParseColor(const std::string& text);

  // Reads `values`, which must outlive the reader.
  AnimationEntry(const engine::ValueMap& values, std::string what);

  // True when the entry has every key; otherwise logs the first one it lacks.
  bool hasKeys(std::initializer_list<const char*> keys) const;
  const engine::Value* find(const std::string& key) const { return values.find(key); }
  bool contains(const std::string& key) const { return values.contains(key); }

  // The value of a key the entry must have.
  float number(const std::string& key) const;
  int integer(const std::string& key) const;
  bool truth(const std::string& key) const;
  // Within their bounds.
  int count(const std::string& key, const AnimationBounds::Bound& bound) const;
  float seconds(const std::string& key) const;
  int wholeSeconds(const std::string& key) const;

 private:
  const engine::ValueMap& values;
  std::string what;
};
