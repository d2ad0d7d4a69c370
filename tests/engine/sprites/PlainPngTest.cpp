/*
 * Checks the quick decoder PlainPng against known pixels and against libpng, and checks that
 * Image::decode() gives the right result whichever way a picture takes. A picture PlainPng accepts
 * must yield the very pixels written; for one it declines, by returning nothing, the engine must
 * decode or refuse just as libpng does. Helpers build pictures from filters, chunks and raw zlib
 * streams, so that a case can depart from plain in one respect. PlainPng gives straight colours
 * and Image keeps premultiplied ones, so the expected words are converted before they are
 * compared.
 */
#include "engine/platform/PlainPng.h"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "TestPictures.h"
#include "engine/base/Log.h"
#include "engine/platform/Image.h"

namespace engine {
namespace {

using test_pictures::Bytes;
using test_pictures::PngChunk;

// Longest side, number of pixels and bytes in one chunk, in that order. The first two are Image's
// own limits; the third is 8 MiB.
constexpr PlainPng::Limits kLimits = {Image::kMaxDimension, Image::kMaxPixels, 8u * 1024u * 1024u};

// --- libpng as the engine asks it, for reference ----------------------------------------------

struct Reference {
  Bytes bytes;
  std::size_t offset = 0;
  std::uint32_t width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  // Kept here and not as a local of decodeReference(), because a longjmp out of libpng would skip
  // the destructor of a local there.
  std::vector<png_bytep> rows;
};

void readReference(png_structp png, png_bytep out, png_size_t length) {
  auto* reference = static_cast<Reference*>(png_get_io_ptr(png));
  // The offset never passes the size, so the subtraction cannot wrap, whereas offset + length
  // might. png_error() does not return, so the copy runs only when enough bytes are left.
  if (length > reference->bytes.size() - reference->offset) png_error(png, "end of data");
  std::copy_n(reference->bytes.data() + reference->offset, length, out);
  reference->offset += length;
}

void ignoreWarning(png_structp, png_const_charp) {}

// libpng requires that an error handler never returns. This one jumps back to the setjmp() in
// decodeReference() without printing anything.
[[noreturn]] void quietError(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}

bool decodeReference(Reference& r, png_structp png, png_infop info) {
  // Has to come before the libpng calls below: an error in any of them returns here a second time
  // with a nonzero value, and the picture counts as refused.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &r, readReference);
  png_read_info(png, info);
  r.width = png_get_image_width(png, info);
  r.height = png_get_image_height(png, info);
  // Turns palettes into RGB, widens grey of fewer than eight bits, and makes an alpha channel out
  // of a tRNS chunk.
  png_set_expand(png);
  png_set_strip_16(png);
  if (!(png_get_color_type(png, info) & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
  // Adds opaque alpha only where there is neither an alpha channel nor a tRNS chunk, which
  // png_set_expand() already turns into one. Either way a pixel ends up with four bytes, as the
  // row pointers below assume.
  if (!(png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // Sized once before the row pointers are taken, since a later resize could move the words they
  // point to.
  r.pixels.resize(std::size_t{r.width} * r.height);
  for (std::uint32_t y = 0; y < r.height; ++y)
    r.rows.push_back(reinterpret_cast<png_bytep>(&r.pixels[y * r.width]));
  png_read_image(png, r.rows.data());
  // Reads on to the IEND chunk, so a picture whose end is missing is refused even if all its
  // pixels arrived.
  png_read_end(png, nullptr);
  return true;
}

// Straight RGBA words as libpng decodes `bytes`, or nothing when it refuses them.
std::optional<std::vector<std::uint32_t>> libpngPixels(const Bytes& bytes) {
  Reference reference;
  reference.bytes = bytes;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, ignoreWarning);
  png_infop info = png_create_info_struct(png);
  // The structs are destroyed on both paths, because decodeReference() reports an error by
  // returning false.
  bool ok = decodeReference(reference, png, info);
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok) return std::nullopt;
  return reference.pixels;
}

// --- Pictures ------------------------------------------------------------------------------------

// Bytes that make the filters wrap and the Paeth predictor meet its ties (near values, as in
// left 1, above 4, above-left 2): values near the ends and the middle of the range, with noise.
Bytes samples(std::size_t count, std::uint32_t seed) {
  constexpr std::uint8_t kEdges[] = {0, 1, 2, 3, 4, 126, 127, 128, 129, 130, 251, 252, 253, 254, 255};
  Bytes bytes(count);
  std::uint32_t state = seed;
  for (auto& byte : bytes) {
    state = state * 1103515245u + 12345u;
    // The top two bits are zero for about one byte in four, which then is plain noise; the others
    // are picked from the edges. In the example above, Paeth estimates 1 + 4 - 2 = 3, at distances
    // 2, 1 and 1 from left, above and above-left, and the tie must go to above.
    byte = (state >> 30) == 0 ? static_cast<std::uint8_t>(state >> 16)
                              : kEdges[(state >> 16) % std::size(kEdges)];
  }
  return bytes;
}

std::vector<std::uint32_t> straightWords(const Bytes& samples, int channels) {
  std::vector<std::uint32_t> words;
  // Stops before an incomplete pixel at the end. Three-channel pixels get alpha 255, as the
  // decoders give them.
  for (std::size_t i = 0; i + channels <= samples.size(); i += channels) {
    std::uint8_t alpha = channels == 4 ? samples[i + 3] : 255;
    words.push_back(Image::pack(samples[i], samples[i + 1], samples[i + 2], alpha));
  }
  return words;
}

// What the engine keeps of straight words: premultiplied ones.
std::vector<std::uint32_t> premultiplied(const std::vector<std::uint32_t>& straight) {
  std::vector<std::uint32_t> words;
  for (std::uint32_t word : straight) {
    // Red is in the lowest byte of a word and alpha in the highest.
    words.push_back(
        Image::premultiply({static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8),
                            static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 24)}));
  }
  return words;
}

struct FilteredPicture {
  const char* name;
  int colorType;
  int filters;
  int width, height;
};

// A row with a single filter pins a fault on that filter, while the rows with all of them let it
// change within a picture. One pixel of width leaves no left neighbour, and a single row has none
// above; PNG filters count such missing bytes as 0.
const FilteredPicture kFilteredPictures[] = {
    {"RgbaNone", PNG_COLOR_TYPE_RGBA, PNG_FILTER_NONE, 33, 7},
    {"RgbaSub", PNG_COLOR_TYPE_RGBA, PNG_FILTER_SUB, 33, 7},
    {"RgbaUp", PNG_COLOR_TYPE_RGBA, PNG_FILTER_UP, 33, 7},
    {"RgbaAverage", PNG_COLOR_TYPE_RGBA, PNG_FILTER_AVG, 33, 7},
    {"RgbaPaeth", PNG_COLOR_TYPE_RGBA, PNG_FILTER_PAETH, 33, 7},
    {"RgbaEveryFilter", PNG_COLOR_TYPE_RGBA, PNG_ALL_FILTERS, 61, 40},
    {"RgbaOnePixelWide", PNG_COLOR_TYPE_RGBA, PNG_ALL_FILTERS, 1, 9},
    {"RgbaOneRow", PNG_COLOR_TYPE_RGBA, PNG_FILTER_PAETH, 50, 1},
    {"RgbNone", PNG_COLOR_TYPE_RGB, PNG_FILTER_NONE, 17, 6},
    {"RgbSub", PNG_COLOR_TYPE_RGB, PNG_FILTER_SUB, 17, 6},
    {"RgbUp", PNG_COLOR_TYPE_RGB, PNG_FILTER_UP, 17, 6},
    {"RgbAverage", PNG_COLOR_TYPE_RGB, PNG_FILTER_AVG, 17, 6},
    {"RgbPaeth", PNG_COLOR_TYPE_RGB, PNG_FILTER_PAETH, 17, 6},
    {"RgbEveryFilter", PNG_COLOR_TYPE_RGB, PNG_ALL_FILTERS, 45, 30},
};

void PrintTo(const FilteredPicture& picture, std::ostream* out) {
  *out << picture.name;
}

class DecodesPlainPng : public ::testing::TestWithParam<FilteredPicture> {};

TEST_P(DecodesPlainPng, GivesBackEveryPixelWritten) {
  const FilteredPicture& picture = GetParam();
  int channels = picture.colorType == PNG_COLOR_TYPE_RGBA ? 4 : 3;
  // The seed follows from width and channels, so each run repeats the same bytes: 33 pixels of
  // RGBA give 33 * 31 + 4 = 1027.
  Bytes written =
      samples(std::size_t(picture.width) * picture.height * channels, picture.width * 31 + channels);
  Bytes png =
      test_pictures::filteredPng(picture.width, picture.height, picture.colorType, written, picture.filters);
  std::optional<PlainPng> plain = PlainPng::decode(png, kLimits);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->width, std::uint32_t(picture.width));
  EXPECT_EQ(plain->height, std::uint32_t(picture.height));
  // PNG is lossless, so the bytes written are themselves the expected result and libpng is not
  // needed here.
  EXPECT_EQ(plain->straightRgba, straightWords(written, channels));
  std::optional<Image> image = Image::decode(png, picture.name);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixels(), premultiplied(plain->straightRgba));
}

INSTANTIATE_TEST_SUITE_P(PlainPng, DecodesPlainPng, ::testing::ValuesIn(kFilteredPictures),
                         [](const auto& info) { return std::string(info.param.name); });

// Every PNG of the sample pack takes the quick way, and comes out as libpng gives it.
TEST(PlainPng, EverySamplePackPictureIsPlainAndDecodesAsLibpngDoes) {
  int pictures = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(MOSSBERRY_ASSETS_DIR)) {
    if (entry.path().extension() != ".png") continue;
    std::ifstream file(entry.path(), std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(file)), {});
    std::optional<PlainPng> plain = PlainPng::decode(bytes, kLimits);
    ASSERT_TRUE(plain) << entry.path();
    // An optional without a value equals no vector, so this also fails if libpng refuses the
    // picture.
    EXPECT_EQ(plain->straightRgba, libpngPixels(bytes)) << entry.path();
    ++pictures;
  }
  // Keeps the test from passing on a folder where it found few pictures or none.
  EXPECT_GT(pictures, 20);
}

// A picture with a chunk put in after the header (or after the image data).
Bytes withChunk(const Bytes& png, const PngChunk& chunk, bool afterData = false) {
  std::vector<PngChunk> chunks = test_pictures::chunksOf(png);
  // Relies on IHDR being the first chunk and IEND the last: the new chunk goes right behind the
  // one or right before the other.
  auto at = afterData ? chunks.end() - 1 : chunks.begin() + 1;
  chunks.insert(at, chunk);
  return test_pictures::pngOfChunks(chunks);
}

Bytes plainPicture() {
  return test_pictures::filteredPng(9, 5, PNG_COLOR_TYPE_RGBA, samples(9 * 5 * 4, 7), PNG_ALL_FILTERS);
}

// libpng reads these chunks but, as the engine asks it, leaves the pixels as they are, even when the
// chunks are nonsense.
TEST(PlainPng, ChunksWithoutPixelsArePassedOverAsLibpngPassesThemOver) {
  for (const char* type :
       {"bKGD", "cHRM", "gAMA", "iCCP", "iTXt", "pHYs", "sBIT", "sRGB", "tEXt", "tIME", "zTXt"}) {
    for (bool afterData : {false, true}) {
      // Every type is tried before and after the image data, with 13 bytes of junk and with no
      // data at all.
      for (const Bytes& data : {samples(13, 3), Bytes{}}) {
        Bytes png = withChunk(plainPicture(), {type, data}, afterData);
        std::optional<PlainPng> plain = PlainPng::decode(png, kLimits);
        ASSERT_TRUE(plain) << type;
        EXPECT_EQ(plain->straightRgba, libpngPixels(png)) << type << (afterData ? " after the data" : "");
      }
    }
  }
}

// The image data of a plain picture, inflated: a filter byte and the row's bytes, row by row.
Bytes inflatedRows(int width, int height, std::uint8_t filter = 0) {
  Bytes rows;
  Bytes pixels = samples(std::size_t(width) * height * 4, 11);
  for (int y = 0; y < height; ++y) {
    // This byte only names a filter; the pixels follow unfiltered, which is right for 0. PNG
    // defines the types 0 to 4, so a 5 makes the rows invalid.
    rows.push_back(filter);
    rows.insert(rows.end(), pixels.begin() + y * width * 4, pixels.begin() + (y + 1) * width * 4);
  }
  return rows;
}

Bytes rgbaHeader(int width, int height) {
  // Width and height take four bytes each, high byte first, so 40 becomes 0, 0, 0, 40. Then come
  // the bit depth, the colour type, and zeros for compression, filter method and no interlacing.
  Bytes header = {0, 0, 0, 0, 0, 0, 0, 0, 8, PNG_COLOR_TYPE_RGBA, 0, 0, 0};
  for (int i = 0; i < 4; ++i) {
    header[3 - i] = static_cast<std::uint8_t>(width >> (8 * i));
    header[7 - i] = static_cast<std::uint8_t>(height >> (8 * i));
  }
  return header;
}

Bytes pictureOfData(const Bytes& idat) {
  // The header says 4 by 3 whatever the data holds, so the right amount is 3 * (1 + 16) = 51 bytes
  // once inflated. Data for two rows gives 34, and for four rows 68.
  return test_pictures::pngOfChunks({{"IHDR", rgbaHeader(4, 3)}, {"IDAT", idat}, {"IEND", {}}});
}

Bytes withBadChecksum(Bytes png, const std::string& type) {
  // Starts behind the eight-byte signature. A chunk is length, type, data and checksum, so the
  // next one begins length + 12 bytes further on.
  for (std::size_t at = 8; at + 12 <= png.size();) {
    std::size_t length =
        std::size_t{png[at]} << 24 | std::size_t{png[at + 1]} << 16 | png[at + 2] << 8 | png[at + 3];
    if (std::string(png.begin() + at + 4, png.begin() + at + 8) == type) {
      // Flips one bit in the last byte of the checksum and leaves the data intact. Only the first
      // chunk of the type is changed; without one, the picture comes back as it was.
      png[at + 8 + length + 3] ^= 1;
      break;
    }
    at += length + 12;
  }
  return png;
}

struct NotPlain {
  const char* name;
  std::function<Bytes()> make;
  // What both libpng and Image::decode() must do with the picture; PlainPng must decline it in
  // either case.
  bool libpngDecodesIt;
};

const NotPlain kNotPlain[] = {
    {"TransparencyChunk",
     [] {
       // The last list is a tRNS colour in 16-bit samples, 1, 2, 3, which matches the first pixel
       // and makes it transparent.
       return test_pictures::png(2, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6}, {}, {0, 1, 0, 2, 0, 3});
     },
     true},
    {"Palette",
     [] {
       return test_pictures::png(2, 1, PNG_COLOR_TYPE_PALETTE, 8, {0, 1}, {9, 9, 9, 200, 0, 0});
     },
     true},
    {"Grey",
     [] {
       return test_pictures::png(2, 1, PNG_COLOR_TYPE_GRAY, 8, {0, 200});
     },
     true},
    {"SixteenBit", [] { return test_pictures::png(1, 1, PNG_COLOR_TYPE_RGBA, 16, samples(8, 5)); }, true},
    {"Interlaced",
     [] {
       return test_pictures::filteredPng(9, 9, PNG_COLOR_TYPE_RGBA, samples(9 * 9 * 4, 5), PNG_ALL_FILTERS,
                                         PNG_INTERLACE_ADAM7);
     },
     true},
    {"UnknownChunk",
     [] {
       // The lower-case first letter marks the chunk as ancillary, so libpng may skip it although
       // it does not know the type.
       return withChunk(plainPicture(), {"prVt", {1, 2, 3}});
     },
     true},
    {"WindowSmallerThanThePicture",
     [] {
       // A window of 9 bits reaches back 512 bytes, while this picture inflates to 30 * (1 + 160)
       // = 4830.
       return test_pictures::pngOfChunks({{"IHDR", rgbaHeader(40, 30)},
                                          {"IDAT", test_pictures::zlibStream(inflatedRows(40, 30), 9)},
                                          {"IEND", {}}});
     },
     true},
    {"DataSplitByAnotherChunk",
     [] {
       // The stream itself is whole, but PNG requires IDAT chunks to follow one another directly.
       Bytes stream = test_pictures::zlibStream(inflatedRows(4, 3));
       Bytes first(stream.begin(), stream.begin() + 10), second(stream.begin() + 10, stream.end());
       return test_pictures::pngOfChunks({{"IHDR", rgbaHeader(4, 3)},
                                          {"IDAT", first},
                                          {"tEXt", {'a', 0, 'b'}},
                                          {"IDAT", second},
                                          {"IEND", {}}});
     },
     false},
    {"BadChecksumOfImageData", [] { return withBadChecksum(plainPicture(), "IDAT"); }, false},
    {"BadChecksumOfText",
     [] {
       // Unlike the IDAT above, tEXt is ancillary: libpng only warns about its checksum and still
       // decodes the picture.
       return withBadChecksum(withChunk(plainPicture(), {"tEXt", {'a', 0, 'b'}}), "tEXt");
     },
     true},
    {"DataForFewerRows", [] { return pictureOfData(test_pictures::zlibStream(inflatedRows(4, 2))); }, false},
    {"DataForMoreRows", [] { return pictureOfData(test_pictures::zlibStream(inflatedRows(4, 4))); }, true},
    {"BytesAfterTheStream",
     [] {
       Bytes stream = test_pictures::zlibStream(inflatedRows(4, 3));
       stream.insert(stream.end(), {1, 2, 3});
       return pictureOfData(stream);
     },
     true},
    {"UnknownFilter", [] { return pictureOfData(test_pictures::zlibStream(inflatedRows(4, 3, 5))); }, false},
    {"NoEnd",
     [] {
       return test_pictures::pngOfChunks(
           {{"IHDR", rgbaHeader(4, 3)}, {"IDAT", test_pictures::zlibStream(inflatedRows(4, 3))}});
     },
     false},
};

void PrintTo(const NotPlain& picture, std::ostream* out) {
  *out << picture.name;
}

class LeavesToLibpng : public ::testing::TestWithParam<NotPlain> {};

// Not plain: left to libpng, and the engine decodes (or refuses) it as libpng does.
TEST_P(LeavesToLibpng, WhatIsNotPlain) {
  const NotPlain& picture = GetParam();
  Bytes png = picture.make();
  EXPECT_FALSE(PlainPng::decode(png, kLimits));
  std::optional<std::vector<std::uint32_t>> reference = libpngPixels(png);
  // Checks the table's claim against libpng itself first, so that a wrong flag is not blamed on
  // Image.
  ASSERT_EQ(reference.has_value(), picture.libpngDecodesIt);
  LogCapture::setEcho(false);
  std::optional<Image> image = Image::decode(png, picture.name);
  LogCapture::setEcho(true);
  ASSERT_EQ(image.has_value(), picture.libpngDecodesIt);
  if (image) {
    EXPECT_EQ(image->pixels(), premultiplied(*reference));
  }
}

INSTANTIATE_TEST_SUITE_P(PlainPng, LeavesToLibpng, ::testing::ValuesIn(kNotPlain),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlainPng, PicturesBeyondTheLimitsAreLeftToLibpng) {
  // Flat, so that its image data fits in the smallest chunk limit below.
  Bytes png = test_pictures::filteredPng(20, 10, PNG_COLOR_TYPE_RGBA, Bytes(20 * 10 * 4, 0), PNG_ALL_FILTERS);
  // The picture has 20 * 10 = 200 pixels, so it meets the first two limits exactly and must pass;
  // one less on either is enough to be declined.
  EXPECT_TRUE(PlainPng::decode(png, {20, 200, 1000}));
  EXPECT_FALSE(PlainPng::decode(png, {19, 200, 1000}));
  EXPECT_FALSE(PlainPng::decode(png, {20, 199, 1000}));
  Bytes withText = withChunk(png, {"tEXt", Bytes(100, 'a')});
  EXPECT_TRUE(PlainPng::decode(withText, {20, 200, 100}));
  // The chunk limit also holds for chunks without pixels: 100 bytes of text pass at 100 and are
  // declined at 99.
  EXPECT_FALSE(PlainPng::decode(withText, {20, 200, 99}));
}

}  // namespace
}  // namespace engine
