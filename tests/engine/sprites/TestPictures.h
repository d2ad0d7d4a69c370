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
// An 8-bit PNG written by libpng with only the row filters in `filters` (PNG_FILTER_NONE ...
// PNG_FILTER_PAETH, or PNG_ALL_FILTERS for libpng's own choice per row) and the given interlace.
Bytes filteredPng(int width, int height, int colorType, const Bytes& samples, int filters,
                  int interlace = 0 /* PNG_INTERLACE_NONE */);
// A PNG of the given chunks (type, data) after the signature, each with its length and checksum.
struct PngChunk {
  std::string type;
  Bytes data;
};
Bytes pngOfChunks(const std::vector<PngChunk>& chunks);
// The chunks of a PNG, in file order, checksums dropped.
std::vector<PngChunk> chunksOf(const Bytes& png);
// `data` as one zlib stream with a window of 2^windowBits bytes (9 to 15).
Bytes zlibStream(const Bytes& data, int windowBits = 15);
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
