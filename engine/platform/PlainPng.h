#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

// The quick way through a PNG of the kind the game's own pictures are: 8-bit RGB or RGBA, not
// interlaced, no palette, no transparency chunk, every checksum right, the image data one whole
// zlib stream. Its pixels come out as libpng gives them, but the data is inflated in one go
// (libdeflate): zlib's stream inflater, under libpng, copies the long repeats of a flat picture
// byte by byte and took most of a picture's decoding time.
//
// Anything else, a damaged file included, is not plain: `decode` answers nothing and libpng
// decodes (or refuses) it as before, with its own messages. Chunks that carry no pixels (text,
// time, physical size, colour space, significant bits, background) are passed over, as libpng
// passes them over with the transforms the engine asks for.
//
//   if (std::optional<PlainPng> plain = PlainPng::decode(bytes)) use(plain->straightRgba);
class PlainPng {
 public:
  // What libpng is told to refuse: anything past these is left to it, to be refused in its words.
  struct Limits {
    std::uint32_t maxDimension;  // either side
    std::size_t maxPixels;
    std::size_t maxChunkBytes;
  };

  // The picture's pixels, or nothing when it is not plain (see above) or beyond `limits`.
  static std::optional<PlainPng> decode(std::span<const std::uint8_t> png, const Limits& limits);

  std::uint32_t width = 0;
  std::uint32_t height = 0;
  // Straight (not premultiplied) RGBA, one word per pixel in memory order R, G, B, A, rows top
  // to bottom; opaque alpha for an RGB picture.
  std::vector<std::uint32_t> straightRgba;
};

}  // namespace engine
