#pragma once

#include <cstdint>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace assets {

using engine::Color4F;

// A straight-alpha colour from 0xRRGGBB and an opacity.
constexpr Color4F rgb(std::uint32_t hex, float alpha = 1.f) {
  return {((hex >> 16) & 0xff) / 255.f, ((hex >> 8) & 0xff) / 255.f, (hex & 0xff) / 255.f, alpha};
}
Color4F mix(Color4F a, Color4F b, float t);
Color4F lighter(Color4F c, float amount = 0.35f);
Color4F darker(Color4F c, float amount = 0.3f);
Color4F withAlpha(Color4F c, float alpha);

// What a shape is filled with: one colour, or a gradient between two colours, linear (from `from`
// to `to`) or radial (from the centre `from` out to the radius |to - from|).
struct Paint {
  enum class Kind { Solid, Linear, Radial };
  Kind kind = Kind::Solid;
  Color4F first;
  Color4F second;
  engine::Vec2 from;
  engine::Vec2 to;

  Paint(Color4F colour) : first(colour), second(colour) {}  // NOLINT: a colour is a paint
  static Paint linear(engine::Vec2 from, Color4F first, engine::Vec2 to, Color4F second);
  static Paint radial(engine::Vec2 centre, Color4F inner, float radius, Color4F outer);

  Color4F at(float x, float y) const;
};

}  // namespace assets
