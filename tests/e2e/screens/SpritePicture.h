#pragma once

#include <algorithm>
#include <cmath>

#include "engine/scene/Sprite.h"

// The colour a sprite's own picture has at a world point (y up), read from its texture; transparent
// outside the sprite's frame.
inline engine::Color4B pictureColourAt(const engine::Sprite& sprite, engine::Vec2 world) {
  engine::Vec2 p = sprite.convertToNodeSpace(world);
  engine::Sprite::Quad quad = sprite.getQuad();
  float u = quad.texels[0].x + (p.x - quad.positions[0].x) * (quad.texels[1].x - quad.texels[0].x) /
                                   (quad.positions[1].x - quad.positions[0].x);
  float v = quad.texels[0].y + (p.y - quad.positions[0].y) * (quad.texels[3].y - quad.texels[0].y) /
                                   (quad.positions[3].y - quad.positions[0].y);
  auto [minU, maxU] = std::minmax(quad.texels[0].x, quad.texels[1].x);
  auto [minV, maxV] = std::minmax(quad.texels[0].y, quad.texels[3].y);
  if (u < minU || u >= maxU || v < minV || v >= maxV) return {0, 0, 0, 0};
  return sprite.getTexture()->getStraightPixel(static_cast<int>(std::floor(u)),
                                               static_cast<int>(std::floor(v)));
}
