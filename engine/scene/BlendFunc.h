#pragma once

namespace engine {

// The factors of a blend: result = src x source colour + dst x colour already drawn.
enum class BlendFactor { Zero, One, SrcAlpha, OneMinusSrcAlpha, DstAlpha, OneMinusDstAlpha };

// How a node's pixels combine with what is under them. Textures hold premultiplied alpha, so the
// ordinary blend is {One, OneMinusSrcAlpha}. The software renderer knows two modes and picks one
// by the destination factor: dst == One draws additively (glows, sparks), anything else draws with
// ordinary alpha blending.
//
//   particles->setBlendFunc(BlendFunc::kAdditive);
struct BlendFunc {
  BlendFactor src = BlendFactor::One;
  BlendFactor dst = BlendFactor::OneMinusSrcAlpha;

  static const BlendFunc kAlphaPremultiplied;     // {One, OneMinusSrcAlpha}: the default
  static const BlendFunc kAlphaNonPremultiplied;  // {SrcAlpha, OneMinusSrcAlpha}
  static const BlendFunc kAdditive;               // {SrcAlpha, One}
  static const BlendFunc kDisable;                // {One, Zero}: replaces what is under it

  constexpr bool isAdditive() const { return dst == BlendFactor::One; }
  constexpr bool operator==(const BlendFunc&) const = default;
};

inline constexpr BlendFunc BlendFunc::kAlphaPremultiplied{BlendFactor::One, BlendFactor::OneMinusSrcAlpha};
inline constexpr BlendFunc BlendFunc::kAlphaNonPremultiplied{BlendFactor::SrcAlpha,
                                                             BlendFactor::OneMinusSrcAlpha};
inline constexpr BlendFunc BlendFunc::kAdditive{BlendFactor::SrcAlpha, BlendFactor::One};
inline constexpr BlendFunc BlendFunc::kDisable{BlendFactor::One, BlendFactor::Zero};

}  // namespace engine
