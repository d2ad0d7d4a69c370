/*
 * Holds a frame as premultiplied 32-bit pixels and converts to and from straight colour at its
 * edges.
 */
#include "engine/render/FrameBuffer.h"

#include <algorithm>

namespace engine {

void FrameBuffer::resize(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  // Surviving pixels keep their linear index, not their x and y, so a new width scrambles the old
  // picture until it is cleared.
  pixels_.resize(static_cast<std::size_t>(width_) * height_);
}

void FrameBuffer::clear(Color4B color) {
  std::fill(pixels_.begin(), pixels_.end(), premultiply(color));
}

std::uint32_t FrameBuffer::premultiply(Color4B c) {
  // Adding 127 rounds to nearest: 100 at alpha 128 gives 12927 / 255 = 50.
  auto scale = [&](std::uint8_t v) { return static_cast<std::uint8_t>((v * c.a + 127) / 255); };
  return pack(scale(c.r), scale(c.g), scale(c.b), c.a);
}

Color4B FrameBuffer::straightPixel(int x, int y) const {
  std::uint32_t p = pixel(x, y);
  std::uint8_t a = p >> 24;
  if (a == 0) return {0, 0, 0, 0};
  auto unscale = [&](std::uint32_t v) {
    // A channel above its alpha would wrap: 200 at alpha 100 gives 510, held to 255.
    return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (v * 255 + a / 2) / a));
  };
  return {unscale(p & 0xff), unscale(p >> 8 & 0xff), unscale(p >> 16 & 0xff), a};
}

std::vector<std::uint8_t> FrameBuffer::toStraightRgba() const {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(pixels_.size() * 4);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      Color4B c = straightPixel(x, y);
      bytes.insert(bytes.end(), {c.r, c.g, c.b, c.a});
    }
  }
  return bytes;
}

}  // namespace engine
