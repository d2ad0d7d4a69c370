/*
 * Holds colours as bytes or as floats. Arithmetic on Color4F may leave the 0 to 1 range, and
 * toColor4B brings the result back to bytes by clamping first and rounding after. Equality is
 * exact, channel by channel.
 */
#pragma once

#include <algorithm>
#include <cstdint>

namespace engine {

// Default construction gives white, and the same goes for the two types below, which are also
// opaque.
struct Color3B {
  std::uint8_t r = 255, g = 255, b = 255;
  constexpr Color3B() = default;
  constexpr Color3B(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_) : r(r_), g(g_), b(b_) {}
  constexpr bool operator==(const Color3B&) const = default;

  static constexpr Color3B white() { return {255, 255, 255}; }
  static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr Color4B() = default;
  constexpr Color4B(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
      : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color4B&) const = default;
};

// Colour channels on 0..1 (particles); not clamped until converted.
struct Color4F {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color4F() = default;
  constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color4F&) const = default;

  static constexpr Color4F white() { return {1, 1, 1, 1}; }
  static constexpr Color4F black() { return {0, 0, 0, 1}; }
  static constexpr Color4F yellow() { return {1, 1, 0, 1}; }
  static constexpr Color4F red() { return {1, 0, 0, 1}; }
  static constexpr Color4F green() { return {0, 1, 0, 1}; }
  static constexpr Color4F blue() { return {0, 0, 1, 1}; }

  Color4F clamped() const {
    return {std::clamp(r, 0.f, 1.f), std::clamp(g, 0.f, 1.f), std::clamp(b, 0.f, 1.f),
            std::clamp(a, 0.f, 1.f)};
  }
  Color4B toColor4B() const {
    // Clamping has to come first: converting a float that doesn't fit a byte is undefined
    // behaviour in C++.
    Color4F c = clamped();
    // Adding 0.5 before the cast cuts off the fraction rounds to the nearest byte: 0.5 becomes
    // 127.5 + 0.5 = 128, and 1 becomes 255.
    auto byte = [](float v) { return static_cast<std::uint8_t>(v * 255.f + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
  }
};

}  // namespace engine
