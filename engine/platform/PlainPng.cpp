#include "engine/platform/PlainPng.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::size_t kHeaderBytes = 13;
constexpr std::uint8_t kColourRgb = 2;
constexpr std::uint8_t kColourRgba = 6;

// Chunks libpng reads and, with the expansions the engine asks of it (no gamma, no background,
// no shift), never applies to the pixels; when damaged it only warns. Every other chunk (palette,
// transparency, animation, unknown ones) leaves the picture to libpng.
constexpr std::array<std::string_view, 11> kChunksWithoutPixels = {
    "bKGD", "cHRM", "gAMA", "iCCP", "iTXt", "pHYs", "sBIT", "sRGB", "tEXt", "tIME", "zTXt"};

enum class Filter : std::uint8_t { None, Sub, Up, Average, Paeth };

std::uint32_t bigEndian(const std::uint8_t* bytes) {
  return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 |
         bytes[3];
}

struct Chunk {
  std::string_view type;
  std::span<const std::uint8_t> data;
};

// Reads the chunks one by one; a chunk that runs past the end, is longer than `maxBytes` (libpng
// refuses those) or fails its checksum ends the reading.
class ChunkReader {
 public:
  ChunkReader(std::span<const std::uint8_t> png, std::size_t maxBytes) : png_(png), maxBytes_(maxBytes) {}

  std::optional<Chunk> next() {
    if (png_.size() - offset_ < 12) return std::nullopt;
    const std::uint8_t* start = png_.data() + offset_;
    std::size_t length = bigEndian(start);
    if (length > maxBytes_ || length > png_.size() - offset_ - 12) return std::nullopt;
    std::uint32_t crc = bigEndian(start + 8 + length);
    if (libdeflate_crc32(0, start + 4, length + 4) != crc) return std::nullopt;
    offset_ += length + 12;
    return Chunk{{reinterpret_cast<const char*>(start + 4), 4}, {start + 8, length}};
  }

 private:
  std::span<const std::uint8_t> png_;
  std::size_t maxBytes_;
  std::size_t offset_ = kSignature.size();
};

struct Header {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::size_t bytesPerPixel = 0;
};

// 8-bit RGB or RGBA, deflate, the one filter method, not interlaced, within the limits.
std::optional<Header> plainHeader(const Chunk& chunk, std::uint32_t maxDimension, std::size_t maxPixels) {
  if (chunk.type != "IHDR" || chunk.data.size() != kHeaderBytes) return std::nullopt;
  const std::uint8_t* data = chunk.data.data();
  Header header{bigEndian(data), bigEndian(data + 4), 0};
  std::uint8_t depth = data[8], colour = data[9], compression = data[10], filter = data[11],
               interlace = data[12];
  if (depth != 8 || (colour != kColourRgb && colour != kColourRgba) || compression != 0 || filter != 0 ||
      interlace != 0)
    return std::nullopt;
  if (header.width == 0 || header.height == 0 || header.width > maxDimension ||
      header.height > maxDimension || std::size_t{header.width} * header.height > maxPixels)
    return std::nullopt;
  header.bytesPerPixel = colour == kColourRgba ? 4 : 3;
  return header;
}

// The zlib stream of the image data: the IDAT chunks, one run of them, between the header and
// IEND. Empty when the chunks are not those of a plain picture.
std::vector<std::uint8_t> imageData(ChunkReader& chunks) {
  std::vector<std::uint8_t> stream;
  bool seenData = false, dataEnded = false;
  while (std::optional<Chunk> chunk = chunks.next()) {
    if (chunk->type == "IDAT") {
      if (dataEnded) return {};
      stream.insert(stream.end(), chunk->data.begin(), chunk->data.end());
      seenData = true;
    } else if (chunk->type == "IEND") {
      if (!seenData || !chunk->data.empty()) return {};
      return stream;
    } else if (std::find(kChunksWithoutPixels.begin(), kChunksWithoutPixels.end(), chunk->type) !=
               kChunksWithoutPixels.end()) {
      dataEnded = seenData;
    } else {
      return {};
    }
  }
  return {};  // a damaged chunk, or no IEND
}

// libpng has zlib take the window size from the stream's header and refuse a repeat from farther
// back; libdeflate does not look. A stream is inflated here only when its window holds every
// repeat it can have: the largest window (which reaches as far back as deflate can), or one as
// large as the whole picture (libpng's choice for a small one).
bool windowHoldsEveryRepeat(const std::vector<std::uint8_t>& stream, std::size_t inflatedBytes) {
  if (stream.empty()) return false;
  const int sizeCode = stream[0] >> 4;  // the window is 2^(sizeCode + 8) bytes
  return sizeCode == 7 || (sizeCode < 7 && inflatedBytes <= std::size_t{1} << (sizeCode + 8));
}

// Inflates the stream into exactly `out`: false unless it fills it and ends where the data ends.
bool inflateWhole(const std::vector<std::uint8_t>& stream, std::span<std::uint8_t> out) {
  std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)> inflater(
      libdeflate_alloc_decompressor(), &libdeflate_free_decompressor);
  if (!inflater) return false;
  std::size_t used = 0;
  libdeflate_result result = libdeflate_zlib_decompress_ex(inflater.get(), stream.data(), stream.size(),
                                                           out.data(), out.size(), &used, nullptr);
  return result == LIBDEFLATE_SUCCESS && used == stream.size();
}

// --- Row filters (undone from the left, so that `out` may lie up to a row before `in`) -------

std::uint8_t paethPredictor(int left, int above, int aboveLeft) {
  int towardsLeft = std::abs(above - aboveLeft), towardsAbove = std::abs(left - aboveLeft),
      towardsAboveLeft = std::abs(left + above - 2 * aboveLeft);
  if (towardsLeft <= towardsAbove && towardsLeft <= towardsAboveLeft) return static_cast<std::uint8_t>(left);
  return static_cast<std::uint8_t>(towardsAbove <= towardsAboveLeft ? above : aboveLeft);
}

// Any pixel size: the scalar way. `above` is the row above, unfiltered (zeros above the first).
void unfilterRow(Filter filter, const std::uint8_t* in, std::uint8_t* out, const std::uint8_t* above,
                 std::size_t length, std::size_t pixel) {
  for (std::size_t i = 0; i < length; ++i) {
    int left = i >= pixel ? out[i - pixel] : 0, aboveLeft = i >= pixel ? above[i - pixel] : 0;
    int predicted = 0;
    switch (filter) {
      case Filter::None:
        break;
      case Filter::Sub:
        predicted = left;
        break;
      case Filter::Up:
        predicted = above[i];
        break;
      case Filter::Average:
        predicted = (left + above[i]) / 2;
        break;
      case Filter::Paeth:
        predicted = paethPredictor(left, above[i], aboveLeft);
        break;
    }
    out[i] = static_cast<std::uint8_t>(in[i] + predicted);
  }
}

#if defined(__SSE2__)
// Four bytes a pixel, one pixel at a time in a vector register: the byte arithmetic of the
// filters wraps as PNG's does, and the left pixel never goes through memory.
__m128i loadPixel(const std::uint8_t* bytes) {
  std::int32_t word;
  std::memcpy(&word, bytes, 4);
  return _mm_cvtsi32_si128(word);
}

void storePixel(std::uint8_t* bytes, __m128i pixel) {
  std::int32_t word = _mm_cvtsi128_si32(pixel);
  std::memcpy(bytes, &word, 4);
}

// |x| of 16-bit lanes.
__m128i absolute(__m128i x) {
  return _mm_max_epi16(x, _mm_sub_epi16(_mm_setzero_si128(), x));
}

__m128i select(__m128i mask, __m128i ifSet, __m128i otherwise) {
  return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, otherwise));
}

void unfilterRgbaRow(Filter filter, const std::uint8_t* in, std::uint8_t* out, const std::uint8_t* above,
                     std::size_t length) {
  const __m128i zero = _mm_setzero_si128();
  switch (filter) {
    case Filter::None:
      std::memmove(out, in, length);
      return;
    case Filter::Up:
      break;  // below: no left pixel, so whole vectors
    case Filter::Sub: {
      __m128i left = zero;
      for (std::size_t i = 0; i < length; i += 4)
        storePixel(out + i, left = _mm_add_epi8(loadPixel(in + i), left));
      return;
    }
    case Filter::Average: {
      __m128i left = zero;
      const __m128i one = _mm_set1_epi8(1);
      for (std::size_t i = 0; i < length; i += 4) {
        __m128i up = loadPixel(above + i);
        // _mm_avg_epu8 rounds up; PNG's average rounds down.
        __m128i average = _mm_sub_epi8(_mm_avg_epu8(left, up), _mm_and_si128(_mm_xor_si128(left, up), one));
        storePixel(out + i, left = _mm_add_epi8(loadPixel(in + i), average));
      }
      return;
    }
    case Filter::Paeth: {
      __m128i left = zero, aboveLeft = zero;  // 16-bit lanes
      for (std::size_t i = 0; i < length; i += 4) {
        __m128i up = _mm_unpacklo_epi8(loadPixel(above + i), zero);
        __m128i towardsLeft = _mm_sub_epi16(up, aboveLeft), towardsAbove = _mm_sub_epi16(left, aboveLeft);
        __m128i towardsAboveLeft = absolute(_mm_add_epi16(towardsLeft, towardsAbove));
        towardsLeft = absolute(towardsLeft);
        towardsAbove = absolute(towardsAbove);
        __m128i smallest = _mm_min_epi16(_mm_min_epi16(towardsLeft, towardsAbove), towardsAboveLeft);
        __m128i predicted = select(_mm_cmpeq_epi16(towardsLeft, smallest), left,
                                   select(_mm_cmpeq_epi16(towardsAbove, smallest), up, aboveLeft));
        __m128i pixel = _mm_add_epi8(loadPixel(in + i), _mm_packus_epi16(predicted, predicted));
        storePixel(out + i, pixel);
        left = _mm_unpacklo_epi8(pixel, zero);
        aboveLeft = up;
      }
      return;
    }
  }
  std::size_t i = 0;
  for (; i + 16 <= length; i += 16) {
    __m128i sum = _mm_add_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)),
                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + i)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), sum);
  }
  for (; i < length; ++i) out[i] = static_cast<std::uint8_t>(in[i] + above[i]);
}
#endif

void unfilter(Filter filter, const std::uint8_t* in, std::uint8_t* out, const std::uint8_t* above,
              std::size_t length, std::size_t pixel) {
#if defined(__SSE2__)
  if (pixel == 4) return unfilterRgbaRow(filter, in, out, above, length);
#endif
  unfilterRow(filter, in, out, above, length, pixel);
}

bool isFilter(std::uint8_t type) {
  return type <= static_cast<std::uint8_t>(Filter::Paeth);
}

// RGBA: the rows are undone in place, each moving up over its own filter byte and the row
// before's, so the picture needs no second buffer.
bool unfilterRgba(const Header& header, std::vector<std::uint32_t>& words) {
  const std::size_t row = std::size_t{header.width} * 4;
  auto* bytes = reinterpret_cast<std::uint8_t*>(words.data());
  const std::vector<std::uint8_t> zeros(row);
  for (std::size_t y = 0; y < header.height; ++y) {
    const std::uint8_t* filtered = bytes + y * (row + 1);
    if (!isFilter(filtered[0])) return false;
    std::uint8_t* out = bytes + y * row;
    unfilter(static_cast<Filter>(filtered[0]), filtered + 1, out, y ? out - row : zeros.data(), row, 4);
  }
  words.resize(std::size_t{header.width} * header.height);
  return true;
}

// RGB: undone in the inflated rows, then widened into the pixels with opaque alpha.
bool unfilterRgb(const Header& header, std::vector<std::uint8_t>& rows, std::vector<std::uint32_t>& words) {
  const std::size_t row = std::size_t{header.width} * 3;
  const std::vector<std::uint8_t> zeros(row);
  words.resize(std::size_t{header.width} * header.height);
  for (std::size_t y = 0; y < header.height; ++y) {
    std::uint8_t* filtered = rows.data() + y * (row + 1);
    if (!isFilter(filtered[0])) return false;
    const std::uint8_t* above = y ? filtered - row : zeros.data();
    unfilter(static_cast<Filter>(filtered[0]), filtered + 1, filtered + 1, above, row, 3);
    std::uint32_t* pixels = words.data() + y * header.width;
    for (std::size_t x = 0; x < header.width; ++x) {
      const std::uint8_t* rgb = filtered + 1 + x * 3;
      pixels[x] =
          std::uint32_t(rgb[0]) | std::uint32_t(rgb[1]) << 8 | std::uint32_t(rgb[2]) << 16 | 0xff000000u;
    }
  }
  return true;
}

}  // namespace

std::optional<PlainPng> PlainPng::decode(std::span<const std::uint8_t> png, const Limits& limits) {
  if (png.size() < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), png.begin()))
    return std::nullopt;
  ChunkReader chunks(png, limits.maxChunkBytes);
  std::optional<Chunk> first = chunks.next();
  std::optional<Header> header =
      first ? plainHeader(*first, limits.maxDimension, limits.maxPixels) : std::nullopt;
  if (!header) return std::nullopt;
  const std::size_t inflatedBytes = (std::size_t{header->width} * header->bytesPerPixel + 1) * header->height;
  std::vector<std::uint8_t> stream = imageData(chunks);
  if (!windowHoldsEveryRepeat(stream, inflatedBytes)) return std::nullopt;

  PlainPng picture;
  picture.width = header->width;
  picture.height = header->height;
  if (header->bytesPerPixel == 4) {
    // Inflated straight into the pixels' words, a filter byte a row more than the picture.
    picture.straightRgba.resize((inflatedBytes + 3) / 4);
    std::span<std::uint8_t> out(reinterpret_cast<std::uint8_t*>(picture.straightRgba.data()), inflatedBytes);
    if (!inflateWhole(stream, out) || !unfilterRgba(*header, picture.straightRgba)) return std::nullopt;
  } else {
    std::vector<std::uint8_t> rows(inflatedBytes);
    if (!inflateWhole(stream, rows) || !unfilterRgb(*header, rows, picture.straightRgba)) return std::nullopt;
  }
  return picture;
}

}  // namespace engine
