/*
 * Limits a number's magnitude to a bound while keeping its sign, and logs a warning with the place
 * and key whenever it cuts.
 */
#include "puzzle/animation/AnimationBounds.h"

#include <cmath>

#include "engine/base/Log.h"

namespace {

// Not-a-number passes: the engine's own checks turn it into nothing.
template <typename Number>
Number cut(Number value, const AnimationBounds::Bound& bound, const std::string& where,
           const std::string& key) {
  // Widening to double first matters for the lowest int, whose magnitude does not fit an int.
  const double size = std::abs(static_cast<double>(value));
  if (!(size > bound.most)) return value;
  // With a bound of 100, -250 becomes -100, while -100 itself has already passed unchanged.
  const auto most = static_cast<Number>(value < 0 ? -bound.most : bound.most);
  engine::warnf(AnimationBounds::kLogTag, "%s: \"%s\" %.10g cut to %.10g %s", where.c_str(), key.c_str(),
                static_cast<double>(value), static_cast<double>(most), bound.unit);
  return most;
}

}  // namespace

int AnimationBounds::bounded(int value, const Bound& bound, const std::string& where,
                             const std::string& key) {
  return cut(value, bound, where, key);
}

float AnimationBounds::bounded(float value, const Bound& bound, const std::string& where,
                               const std::string& key) {
  return cut(value, bound, where, key);
}
