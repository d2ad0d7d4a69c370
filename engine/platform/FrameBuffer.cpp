/*
 * Sizes, fills and reads back the renderer's pixel store, turning premultiplied words into
 * straight colour on the way out.
 */
#include "engine/platform/FrameBuffer.h"

#include <algorithm>

namespace engine {

void FrameBuffer::resize(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  // Words already stored keep their linear order, so after a width change they sit at other
  // coordinates until overwritten.
  pixels_.resize(static_cast<std::size_t>(width_) * height_);
}

void FrameBuffer::clear(Color4B color) {
  std::fill(pixels_.begin(), pixels_.end(), premultiply(color));
}

Color4B FrameBuffer::straightPixel(int x, int y) const {
  return Image::unpremultiply(pixel(x, y));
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
