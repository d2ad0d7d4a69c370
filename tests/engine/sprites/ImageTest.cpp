/*
 * Tests decoding PNG and JPEG bytes into premultiplied pixels, refusing damaged or oversized
 * pictures, and encoding to PNG. Good and bad pictures sit in two tables whose rows build their
 * bytes on demand, and each table feeds one parameterized test. Separate tests cover truncation at
 * every length, a round trip through a file, and the change between straight and premultiplied
 * colour. Where decoding is expected to fail, the log's echo is switched off and on again, because
 * LogCapture is shared between tests.
 */
#include "engine/platform/Image.h"

#include <gtest/gtest.h>
#include <png.h>

#include <functional>

#include "TestPictures.h"
#include "engine/base/Log.h"
#include "support/TemporaryFolder.h"

namespace engine {
namespace {

using test_pictures::Bytes;

struct ExpectedPixel {
  int x, y;
  std::uint32_t premultiplied;
};

struct GoodPicture {
  const char* name;
  std::function<Bytes()> make;
  int width, height;
  std::vector<ExpectedPixel> pixels;
  int tolerance;  // per channel; lossy formats only
};

// A linear congruential generator with a fixed start, so every run gets the same bytes. The
// unsigned state wraps by design, and bits 16 to 23 are taken because the lowest bits of such a
// generator repeat quickly. Noise hardly compresses, so the encoded pictures stay long enough to
// be cut in the middle of their data.
Bytes noise(std::size_t count) {
  Bytes bytes(count);
  std::uint32_t state = 12345;
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>((state = state * 1103515245u + 12345u) >> 16);
  return bytes;
}

// Only some pixels of a picture need to be listed. In the one-bit row 0xa0 is 10100000, so the
// first three pixels are white, black and white.
const GoodPicture kGoodPictures[] = {
    {"RgbaPngIsPremultiplied",
     [] {
       // The last pixel shows the rounding: 200, 100 and 50 at alpha 64 give 50.2, 25.1 and 12.5
       // after multiplying by 64/255, stored as 50, 25 and 13. The blue pixel has alpha 0, so its
       // whole word becomes 0.
       Bytes rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 200, 100, 50, 64};
       return Image::encodePng(rgba, 2, 2);
     },
     2,
     2,
     {{0, 0, Image::pack(255, 0, 0, 255)},
      {1, 0, Image::pack(0, 128, 0, 128)},
      {0, 1, 0},
      {1, 1, Image::pack(50, 25, 13, 64)}},
     0},
    {"PalettePngWithTransparencyExpands",
     [] {
       // At four bits a pixel, 0x01 holds two of them: entry 0, red with alpha 255, then entry 1,
       // green with alpha 128.
       return test_pictures::png(2, 1, PNG_COLOR_TYPE_PALETTE, 4, {0x01}, {255, 0, 0, 0, 255, 0}, {255, 128});
     },
     2,
     1,
     {{0, 0, Image::pack(255, 0, 0, 255)}, {1, 0, Image::pack(0, 128, 0, 128)}},
     0},
    {"GreyPngBecomesOpaqueRgb",
     [] {
       return test_pictures::png(2, 1, PNG_COLOR_TYPE_GRAY, 8, {0, 200});
     },
     2,
     1,
     {{0, 0, Image::pack(0, 0, 0, 255)}, {1, 0, Image::pack(200, 200, 200, 255)}},
     0},
    {"OneBitGreyPngExpandsToFullRange",
     [] { return test_pictures::png(8, 1, PNG_COLOR_TYPE_GRAY, 1, {0xa0}); },
     8,
     1,
     {{0, 0, Image::pack(255, 255, 255, 255)},
      {1, 0, Image::pack(0, 0, 0, 255)},
      {2, 0, Image::pack(255, 255, 255, 255)}},
     0},
    {"SixteenBitGreyAlphaPngIsReducedToEightBits",
     [] {
       // Samples are big-endian: grey 0x8080 and alpha 0x8000 both become 128, and 128 * 128 / 255
       // rounds to 64.
       return test_pictures::png(1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 16, {0x80, 0x80, 0x80, 0x00});
     },
     1,
     1,
     {{0, 0, Image::pack(64, 64, 64, 128)}},
     0},
    {"ColourJpegIsOpaque",
     [] {
       Bytes rgb;
       // One flat colour over the whole picture keeps the loss of the JPEG coding small enough for
       // a tolerance of 3.
       for (int i = 0; i < 64; ++i) rgb.insert(rgb.end(), {200, 100, 50});
       return test_pictures::jpeg(8, 8, 3, rgb, 100);
     },
     8,
     8,
     {{0, 0, Image::pack(200, 100, 50, 255)}, {7, 7, Image::pack(200, 100, 50, 255)}},
     3},
    {"GreyJpegBecomesRgb",
     [] { return test_pictures::jpeg(8, 8, 1, Bytes(64, 90), 100); },
     8,
     8,
     {{3, 4, Image::pack(90, 90, 90, 255)}},
     2},
};

void PrintTo(const GoodPicture& picture, std::ostream* out) {
  *out << picture.name;
}

class DecodesGoodPicture : public ::testing::TestWithParam<GoodPicture> {};

TEST_P(DecodesGoodPicture, GivesItsSizeAndPremultipliedPixels) {
  const GoodPicture& picture = GetParam();
  std::optional<Image> image = Image::decode(picture.make(), picture.name);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width(), picture.width);
  EXPECT_EQ(image->height(), picture.height);
  // Asserted, not just expected, because the loop below indexes into the pixels.
  ASSERT_EQ(image->pixels().size(), std::size_t(picture.width * picture.height));
  for (const ExpectedPixel& expected : picture.pixels) {
    std::uint32_t actual = image->pixels()[expected.y * picture.width + expected.x];
    // Compares byte by byte, since a tolerance means nothing for the whole word: a difference of 1
    // in the second channel is 256 there.
    for (int shift = 0; shift < 32; shift += 8) {
      int got = actual >> shift & 0xff, want = expected.premultiplied >> shift & 0xff;
      EXPECT_NEAR(got, want, picture.tolerance)
          << "pixel " << expected.x << "," << expected.y << " bit " << shift;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Image, DecodesGoodPicture, ::testing::ValuesIn(kGoodPictures),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadPicture {
  const char* name;
  std::function<Bytes()> make;
  const char* logged;  // fragment of the log line
};

// keep must not exceed the size, or resize() would append zeros where it should cut.
Bytes cut(Bytes bytes, std::size_t keep) {
  bytes.resize(keep);
  return bytes;
}

// A real JPEG whose frame header claims another size.
Bytes jpegClaimingSize(std::uint16_t width, std::uint16_t height) {
  Bytes bytes = test_pictures::jpeg(8, 8, 1, Bytes(64, 0));
  for (std::size_t i = 0; i + 8 < bytes.size(); ++i) {
    if (bytes[i] == 0xff && bytes[i + 1] == 0xc0) {  // SOF0: length, precision, height, width
      // Counted from the marker, the height is at bytes 5 and 6 and the width at 7 and 8, high
      // byte first: 5000 is 0x1388, written as 0x13, 0x88.
      bytes[i + 5] = height >> 8, bytes[i + 6] = height & 0xff;
      bytes[i + 7] = width >> 8, bytes[i + 8] = width & 0xff;
      break;
    }
  }
  return bytes;
}

// The logged fragment ties each refusal to its cause, so a picture refused for another reason
// fails the test too.
const BadPicture kBadPictures[] = {
    {"TruncatedPng", [] { return cut(Image::encodePng(noise(32 * 32 * 4), 32, 32), 2000); }, "end of data"},
    {"PngWithoutItsEnd",
     [] {
       Bytes png = Image::encodePng(noise(32 * 32 * 4), 32, 32);
       // An IEND chunk is 12 bytes: length, type and checksum of four each, and no data. All image
       // data is still there, and the picture must be refused all the same.
       return cut(png, png.size() - 12);  // the IEND chunk is gone
     },
     "end of data"},
    {"TruncatedJpeg", [] { return cut(test_pictures::jpeg(32, 32, 3, noise(32 * 32 * 3)), 600); },
     "Premature end"},
    {"Garbage", [] { return noise(500); }, "neither PNG nor JPEG"},
    {"Empty", [] { return Bytes{}; }, "neither PNG nor JPEG"},
    {"PngSignatureThenGarbage",
     [] {
       // The full eight-byte signature makes this count as a PNG, so the failure comes from the
       // chunks and not from the check of the format.
       Bytes bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
       Bytes tail = noise(100);
       bytes.insert(bytes.end(), tail.begin(), tail.end());
       return bytes;
     },
     "cannot decode"},
    {"PngWiderThanTheLimit", [] { return test_pictures::pngHeaderOnly(Image::kMaxDimension + 1, 1); },
     "Invalid IHDR"},
    {"PngWithTooManyPixels", [] { return test_pictures::pngHeaderOnly(5000, 5000); }, "too large"},
    {"PngOfZeroWidth", [] { return test_pictures::pngHeaderOnly(0, 10); }, "cannot decode"},
    {"JpegWithTooManyPixels", [] { return jpegClaimingSize(5000, 5000); }, "too large"},
    {"JpegClaimingAnotherSize", [] { return jpegClaimingSize(64, 64); }, "premature end"},
};

void PrintTo(const BadPicture& picture, std::ostream* out) {
  *out << picture.name;
}

class RefusesBadPicture : public ::testing::TestWithParam<BadPicture> {};

TEST_P(RefusesBadPicture, GivesNoImageAndOneLogLine) {
  const BadPicture& picture = GetParam();
  // Lines left by an earlier test would otherwise be counted below.
  LogCapture::clear();
  LogCapture::setEcho(false);
  std::optional<Image> image = Image::decode(picture.make(), picture.name);
  LogCapture::setEcho(true);
  EXPECT_FALSE(image);
  // decode() was given the name, so the name finds the lines about this picture: exactly one is
  // allowed.
  EXPECT_EQ(LogCapture::count(picture.name, "Image"), 1u);
  std::vector<LogLine> lines = LogCapture::lines();
  EXPECT_TRUE(LogCapture::contains(picture.logged, "Image")) << (lines.empty() ? "" : lines.back().text);
}

INSTANTIATE_TEST_SUITE_P(Image, RefusesBadPicture, ::testing::ValuesIn(kBadPictures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Image, EveryPrefixOfAPngIsRefusedWithoutCrashing) {
  Bytes png = Image::encodePng(noise(6 * 5 * 4), 6, 5);
  LogCapture::setEcho(false);
  // The longest prefix lacks just the last byte of the final checksum. Decoding the whole picture
  // afterwards shows that the cuts alone caused the refusals.
  for (std::size_t length = 0; length < png.size(); ++length) {
    EXPECT_FALSE(Image::decode(Bytes(png.begin(), png.begin() + length))) << length;
  }
  LogCapture::setEcho(true);
  EXPECT_TRUE(Image::decode(png));
}

TEST(Image, WrittenPngReadsBackAsTheSamePicture) {
  Bytes rgba = noise(7 * 3 * 4);
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // opaque: premultiplying loses nothing
  testsupport::TemporaryFolder dir;
  std::string path = dir / "written.png";
  ASSERT_TRUE(Image::writePng(path, rgba, 7, 3));
  std::string text = testsupport::fileText(path);
  Bytes stored(text.begin(), text.end());
  std::optional<Image> image = Image::decode(stored, path);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width(), 7);
  ASSERT_EQ(image->height(), 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 7; ++x) {
      const std::uint8_t* p = &rgba[(y * 7 + x) * 4];
      EXPECT_EQ(image->straightPixel(x, y), Color4B(p[0], p[1], p[2], p[3]));
    }
  }
  EXPECT_EQ(dir.entryCount(), 1u);  // no temporary file left behind
}

TEST(Image, EncodingRefusesABufferShorterThanThePicture) {
  LogCapture::setEcho(false);
  // One byte short of the 64 that 4 by 4 pixels need. The next call has bytes enough but a width
  // of zero, and both give an empty result.
  EXPECT_TRUE(Image::encodePng(Bytes(4 * 4 * 4 - 1), 4, 4).empty());
  EXPECT_TRUE(Image::encodePng(Bytes(16), 0, 4).empty());
  LogCapture::setEcho(true);
  // The 16 bytes are just right for 2 by 2 pixels, so the missing folder is what makes this fail.
  EXPECT_FALSE(Image::writePng("/nonexistent-folder/x.png", Bytes(16), 2, 2));
}

TEST(Image, StraightRgbaIsStoredPremultipliedAndReadBackStraight) {
  Image image = Image::fromStraightRgba(Bytes{255, 128, 0, 128}, 1, 1);
  // Half-transparent 128 is stored as 128 * 128 / 255, rounded to 64; going back, 64 * 255 / 128
  // is 127.5, which rounds to 128 again.
  EXPECT_EQ(image.pixels()[0], Image::pack(128, 64, 0, 128));
  EXPECT_EQ(image.straightPixel(0, 0), Color4B(255, 128, 0, 128));
  // With alpha 0 there is nothing to divide by, and the result is transparent black.
  EXPECT_EQ(Image::unpremultiply(0), Color4B(0, 0, 0, 0));
}

}  // namespace
}  // namespace engine
