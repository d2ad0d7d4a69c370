#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Picture files made in memory for the tests, in every layout the decoders must expand.
namespace test_pictures {

using Bytes = std::vector<std::uint8_t>;

// A PNG of any colour type and bit depth; `samples` holds the packed rows as libpng expects them.
// `palette` (RGB triples) and `transparency` (tRNS bytes) are written when not empty.
Bytes png(int width, int height, int colorType, int bitDepth, const Bytes& samples, const Bytes& palette = {},
          const Bytes& transparency = {});
// A baseline JPEG of RGB triples (components 3) or grey samples (components 1).
Bytes jpeg(int width, int height, int components, const Bytes& samples, int quality = 95);
// A PNG signature, an IHDR chunk announcing the given size and the start of an empty IDAT chunk,
// all with correct checksums.
Bytes pngHeaderOnly(std::uint32_t width, std::uint32_t height);
// A PNG where every pixel has the straight colour (r, g, b, a).
Bytes solidPng(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
// Bytes as TemporaryFolder::write writes them as text.
inline std::string asText(const Bytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace test_pictures
