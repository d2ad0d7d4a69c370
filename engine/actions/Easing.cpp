#include "engine/actions/Easing.h"

#include <cmath>
#include <numbers>

namespace engine::easing {

namespace {

constexpr float kHalfPi = std::numbers::pi_v<float> / 2;

// Mirrors an in curve into the matching out curve.
template <typename Curve>
float mirrored(float t, Curve curve) {
  return 1 - curve(1 - t);
}

// The in curve squeezed into the first half, its mirror into the second.
template <typename Curve>
float halves(float t, Curve curve) {
  return t < 0.5f ? curve(2 * t) / 2 : 1 - curve(2 * (1 - t)) / 2;
}

}  // namespace

float in(float t, float rate) {
  return std::pow(t, rate);
}

float out(float t, float rate) {
  return mirrored(t, [rate](float x) { return in(x, rate); });
}

float inOut(float t, float rate) {
  return halves(t, [rate](float x) { return in(x, rate); });
}

float exponentialIn(float t) {
  return t <= 0 ? 0 : std::exp2(10 * (t - 1));
}

float exponentialOut(float t) {
  return mirrored(t, exponentialIn);
}

float exponentialInOut(float t) {
  return halves(t, exponentialIn);
}

float sineIn(float t) {
  return t >= 1 ? 1 : 1 - std::cos(t * kHalfPi);
}

float sineOut(float t) {
  return t >= 1 ? 1 : std::sin(t * kHalfPi);
}

float sineInOut(float t) {
  return t >= 1 ? 1 : (1 - std::cos(t * 2 * kHalfPi)) / 2;
}

}  // namespace engine::easing
