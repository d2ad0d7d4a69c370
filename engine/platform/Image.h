#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"

namespace engine {

// A decoded picture in the one pixel format the whole engine uses.
//
// Pixel format: 8 bits per channel, PREMULTIPLIED alpha (r, g and b already multiplied by a / 255,
// rounded), one 32-bit word per pixel holding R, G, B, A in memory order, that is
// r | g << 8 | b << 16 | a << 24 on this little-endian machine. Rows run top to bottom (the first
// row is the top of the picture as a viewer shows it), no padding between rows. Premultiplied
// pixels blend with one multiply per channel and filter without dark fringes, which is why the
// renderer and every texture use them.
//
// Decoding is meant for untrusted bytes (pictures also come from servers): PNG (any colour type;
// palette, grey and 16-bit pictures are expanded to RGBA, transparency chunks become alpha) and
// JPEG (grey or colour, opaque). Pictures wider or higher than kMaxDimension or with more than
// kMaxPixels pixels, truncated or corrupt data, and unknown formats give no image and one log line.
//
//   auto image = Image::decode(bytes, "hd/star.png");
//   if (image) texture = Texture2D::createWithImage(std::move(*image), "hd/star.png");
class Image {
 public:
  static constexpr int kMaxDimension = 16384;
  static constexpr std::size_t kMaxPixels = 16u * 1024u * 1024u;

  // --- Decoding ---------------------------------------------------------------------------
  // PNG or JPEG, told apart by their signatures. `source` names the bytes in the log line.
  static std::optional<Image> decode(std::span<const std::uint8_t> bytes, std::string_view source = {});
  // Straight-alpha RGBA bytes (4 per pixel, rows top to bottom) converted to the engine format.
  static Image fromStraightRgba(std::span<const std::uint8_t> rgba, int width, int height);

  // --- PNG output -------------------------------------------------------------------------
  // Encodes straight-alpha RGBA bytes (4 per pixel, rows top to bottom, as a viewer shows them)
  // as an 8-bit RGBA PNG. Empty on failure (bad size, short buffer), with a log line.
  static std::vector<std::uint8_t> encodePng(std::span<const std::uint8_t> rgba, int width, int height);
  // encodePng written to `path` atomically (temporary file beside it, then renamed).
  static bool writePng(const std::string& path, std::span<const std::uint8_t> rgba, int width, int height);

  // --- Pixels -----------------------------------------------------------------------------
  int width() const { return width_; }
  int height() const { return height_; }
  // width x height premultiplied words, see the class comment.
  const std::vector<std::uint32_t>& pixels() const { return pixels_; }
  std::vector<std::uint32_t> takePixels() { return std::move(pixels_); }
  // The pixel at column x, row y (row 0 = top) with its alpha undone, as a viewer shows it.
  Color4B straightPixel(int x, int y) const;

  static constexpr std::uint32_t pack(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16 | std::uint32_t(a) << 24;
  }
  // A straight colour in premultiplied form.
  static std::uint32_t premultiply(Color4B color);
  static Color4B unpremultiply(std::uint32_t pixel);

 private:
  Image(int width, int height, std::vector<std::uint32_t> pixels)
      : width_(width), height_(height), pixels_(std::move(pixels)) {}
  friend struct ImageDecoding;

  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace engine
