#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/platform/Image.h"

namespace engine {

// An RGBA picture the renderer draws into: premultiplied alpha, 8 bits per channel, one 32-bit word per
// pixel holding R, G, B, A in memory order (little-endian: r | g << 8 | b << 16 | a << 24). Rows run
// top to bottom for the screen and bottom to top for render textures; the rasterizer does not care.
class FrameBuffer {
 public:
  FrameBuffer() = default;
  FrameBuffer(int width, int height) { resize(width, height); }

  // Reallocates only when the size grows past the current capacity.
  void resize(int width, int height);
  void clear(Color4B color);

  int width() const { return width_; }
  int height() const { return height_; }
  std::uint32_t* data() { return pixels_.data(); }
  const std::uint32_t* data() const { return pixels_.data(); }
  std::uint32_t* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  const std::uint32_t* row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  std::uint32_t pixel(int x, int y) const { return row(y)[x]; }
  // Straight (not premultiplied) colour of one pixel, as a picture viewer shows it.
  Color4B straightPixel(int x, int y) const;
  // The whole picture as straight-alpha RGBA bytes, rows in storage order (for PNG output).
  std::vector<std::uint8_t> toStraightRgba() const;

  // Pixel words are the engine's texture format (Image), so textures copy straight in.
  static constexpr std::uint32_t pack(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return Image::pack(r, g, b, a);
  }
  static std::uint32_t premultiply(Color4B color) { return Image::premultiply(color); }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace engine
