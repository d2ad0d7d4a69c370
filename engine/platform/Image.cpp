/*
 * Turns PNG and JPEG bytes into premultiplied pixel words, and straight RGBA bytes into PNG files.
 * Image::decode picks a decoder by the leading bytes; a PNG goes to PlainPng first and to libpng
 * when that gives no result. Work with either library is split in two: an outer function owns the
 * records and destroys the library's object, while an inner one calls setjmp and then the library.
 * A failing callback stores its text in the owner's string and jumps back to the inner function,
 * which returns false.
 */
#include "engine/platform/Image.h"

// jpeglib.h needs size_t and FILE declared before it.
#include <jerror.h>
#include <jpeglib.h>
#include <png.h>
#include <cstdio>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <new>

#include "engine/base/Log.h"
#include "engine/platform/DiskFile.h"
#include "engine/platform/PlainPng.h"

namespace engine {

// The decoders run inside setjmp frames: everything they touch lives in these records, owned by
// the caller, so that a longjmp out of a library callback skips no C++ destructor and leaves no
// indeterminate local behind.
struct ImageDecoding {
  // A view, not a copy: the caller's bytes must stay in place until decoding ends.
  std::span<const std::uint8_t> bytes;
  // Never passes bytes.size(), which keeps the subtraction in readPngBytes from wrapping.
  std::size_t offset = 0;  // PNG read position
  std::string error;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint32_t> pixels;
  // Each entry points into `pixels`, so `pixels` must not be resized once these are filled.
  std::vector<png_bytep> rows;

  static std::optional<Image> decodePng(std::span<const std::uint8_t> bytes, std::string& error);
  static std::optional<Image> decodeJpeg(std::span<const std::uint8_t> bytes, std::string& error);
  // Moves the pixels out, so it can be called once per record. The casts fit because both readers
  // have checked the size against kMaxDimension by then.
  Image takeImage() { return Image(static_cast<int>(width), static_cast<int>(height), std::move(pixels)); }
};

namespace {

constexpr const char* kLogTag = "Image";
// Room reserved for a library's error text before decoding starts, so that copying the text in an
// error callback never allocates (the callbacks leave through longjmp).
constexpr std::size_t kErrorTextCapacity = 256;
// Ancillary chunks (text, ICC profiles) larger than this are a decompression bomb, not a picture.
constexpr png_alloc_size_t kMaxPngChunkBytes = 8u * 1024u * 1024u;
// The pictures libpng would refuse for their size are left to it.
constexpr PlainPng::Limits kPlainPngLimits = {Image::kMaxDimension, Image::kMaxPixels, kMaxPngChunkBytes};
// A progressive JPEG needs a handful of scans; thousands are an attack on decoding time.
constexpr int kMaxJpegScans = 1000;

bool hasPrefix(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> prefix) {
  // The length test comes first, since std::equal would read past the end of input shorter than
  // the prefix.
  return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

bool isPng(std::span<const std::uint8_t> bytes) {
  return hasPrefix(bytes, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'});
}

bool isJpeg(std::span<const std::uint8_t> bytes) {
  return hasPrefix(bytes, {0xff, 0xd8, 0xff});
}

bool sizeWithinLimits(std::uint64_t width, std::uint64_t height) {
  // The sides are checked before the product, and in 64 bits, so the multiplication cannot
  // overflow. 4096 x 4096 is exactly kMaxPixels and passes; 16384 x 16384 has two allowed sides
  // but sixteen times too many pixels.
  return width > 0 && height > 0 && width <= Image::kMaxDimension && height <= Image::kMaxDimension &&
         width * height <= Image::kMaxPixels;
}

const char* kTooLarge = "picture too large";

void setErrorText(std::string& error, const char* text) {
  // Keeps at most 255 characters, which fit the capacity the owner reserved; longer texts are cut.
  error.assign(text, strnlen(text, kErrorTextCapacity - 1));
}

// Turns straight RGBA words (as the decoders write them) into premultiplied ones in place.
void premultiplyAll(std::vector<std::uint32_t>& pixels) {
  for (auto& pixel : pixels) {
    std::uint8_t alpha = pixel >> 24;
    // Opaque pixels would come out unchanged, as (v * 255 + 127) / 255 is v.
    if (alpha == 255) continue;
    // The casts keep the low byte of each shift. The word 0x800000ff (red 255, alpha 128) becomes
    // 0x80000080. A second pass would darken the pixels again, so this must run once per picture.
    pixel = Image::premultiply({static_cast<std::uint8_t>(pixel), static_cast<std::uint8_t>(pixel >> 8),
                                static_cast<std::uint8_t>(pixel >> 16), alpha});
  }
}

// --- PNG ---------------------------------------------------------------------------------------

[[noreturn]] void onPngError(png_structp png, png_const_charp message) {
  // Serves reading and writing alike: both create their libpng struct with a std::string as the
  // error pointer.
  setErrorText(*static_cast<std::string*>(png_get_error_ptr(png)), message);
  png_longjmp(png, 1);
}

// Warnings concern ancillary data the decoder already dropped; the picture itself is fine.
void onPngWarning(png_structp, png_const_charp) {}

void readPngBytes(png_structp png, png_bytep out, png_size_t length) {
  auto* decoding = static_cast<ImageDecoding*>(png_get_io_ptr(png));
  // Compares with what is left rather than adding to the offset, so a huge length cannot overflow
  // the test. png_error does not return, so the copy below runs only when the bytes are there.
  if (length > decoding->bytes.size() - decoding->offset) png_error(png, "unexpected end of data");
  std::memcpy(out, decoding->bytes.data() + decoding->offset, length);
  decoding->offset += length;
}

// Asks libpng for 8-bit RGBA whatever the file holds.
void requestRgba8(png_structp png, png_infop info) {
  int colorType = png_get_color_type(png, info);
  png_set_expand(png);  // palette -> RGB, grey below 8 bits -> 8 bits, tRNS -> alpha
  png_set_strip_16(png);
  if (!(colorType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
  // Expanding already makes alpha from a tRNS chunk, so the opaque filler is added only when the
  // file has neither an alpha channel nor that chunk. A plain RGB pixel thus grows from 3 bytes to
  // 4, the last being 0xff.
  if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS)) {
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  }
  png_set_interlace_handling(png);
  // Has to follow all the requests above: it puts them into effect, and only then does
  // png_get_rowbytes report the size of the converted rows.
  png_read_update_info(png, info);
}

bool readPng(ImageDecoding& d, png_structp png, png_infop info) {
  // An error in any libpng call below comes back here with a non-zero value; decodePng then cleans
  // up.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &d, readPngBytes);
  png_set_user_limits(png, Image::kMaxDimension, Image::kMaxDimension);
  png_set_chunk_malloc_max(png, kMaxPngChunkBytes);
  png_read_info(png, info);
  d.width = png_get_image_width(png, info);
  d.height = png_get_image_height(png, info);
  if (!sizeWithinLimits(d.width, d.height)) {
    setErrorText(d.error, kTooLarge);
    return false;
  }
  requestRgba8(png, info);
  // The buffer below has room for exactly 4 bytes per pixel, so longer rows would be written past
  // its end.
  if (png_get_rowbytes(png, info) != std::size_t{d.width} * 4) {
    setErrorText(d.error, "unsupported pixel layout");
    return false;
  }
  d.pixels.resize(std::size_t{d.width} * d.height);
  d.rows.resize(d.height);
  for (std::uint32_t y = 0; y < d.height; ++y) {
    // libpng writes R, G, B, A bytes straight into the words, which on a little-endian machine is
    // the pack() layout.
    d.rows[y] = reinterpret_cast<png_bytep>(d.pixels.data() + std::size_t{y} * d.width);
  }
  png_read_image(png, d.rows.data());
  // Reads the chunks after the picture data too, so a file cut off behind its last row is still
  // refused.
  png_read_end(png, nullptr);
  return true;
}

// --- JPEG --------------------------------------------------------------------------------------

// The error manager libjpeg calls back; `manager` first so libjpeg's pointer is also ours.
struct JpegErrors {
  jpeg_error_mgr manager;
  // Filled by setjmp in readJpeg before the first libjpeg call there, since failJpeg jumps to it.
  std::jmp_buf jump;
  std::string* error;
};

[[noreturn]] void failJpeg(j_common_ptr info, const char* text) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  setErrorText(*errors->error, text);
  std::longjmp(errors->jump, 1);
}

[[noreturn]] void onJpegError(j_common_ptr info) {
  char text[JMSG_LENGTH_MAX] = {};  // libjpeg formats its messages into a caller's buffer
  (*info->err->format_message)(info, text);
  failJpeg(info, text);
}

// libjpeg reports damaged picture data as warnings and fills in grey; a damaged picture is refused.
void onJpegMessage(j_common_ptr info, int level) {
  if (level >= 0) return;  // trace output
  // The codes listed end the decoding. Input that stops early arrives as JWRN_JPEG_EOF, because
  // libjpeg's memory source supplies an end marker of its own after warning.
  switch (info->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_MUST_RESYNC:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
      // Does not return, so there is no fall-through into the default branch.
      onJpegError(info);
    default:
      ++info->err->num_warnings;  // metadata the decoder can do without
  }
}

void onJpegProgress(j_common_ptr info) {
  auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  if (decompress->input_scan_number > kMaxJpegScans) failJpeg(info, "too many scans");
}

bool readJpeg(ImageDecoding& d, jpeg_decompress_struct& info, JpegErrors& errors) {
  if (setjmp(errors.jump)) return false;
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, d.bytes.data(), static_cast<unsigned long>(d.bytes.size()));
  jpeg_read_header(&info, TRUE);
  d.width = info.image_width;
  d.height = info.image_height;
  if (!sizeWithinLimits(d.width, d.height)) failJpeg(reinterpret_cast<j_common_ptr>(&info), kTooLarge);
  // Must be set between reading the header, which picks a default, and starting the decompressor.
  // This libjpeg-turbo format fills alpha with 0xff.
  info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&info);
  if (info.output_width != d.width || info.output_height != d.height || info.output_components != 4) {
    failJpeg(reinterpret_cast<j_common_ptr>(&info), "unsupported pixel layout");
  }
  d.pixels.resize(std::size_t{d.width} * d.height);
  while (info.output_scanline < info.output_height) {
    // libjpeg advances output_scanline with each row it delivers, so the target is worked out anew
    // each time round.
    JSAMPROW row = reinterpret_cast<JSAMPROW>(d.pixels.data() + std::size_t{info.output_scanline} * d.width);
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  return true;
}

// --- PNG output --------------------------------------------------------------------------------

void appendPngBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  try {
    out->insert(out->end(), data, data + length);
  } catch (const std::bad_alloc&) {
    png_error(png, "out of memory");  // an exception must not cross libpng's C frames
  }
}

// The output is in memory and needs no flushing. Passing null instead would make libpng fall back
// to its stdio flush, which takes the I/O pointer for a FILE.
void flushNothing(png_structp) {}

bool writePngRows(png_structp png, png_infop info, std::vector<std::uint8_t>& out,
                  std::span<const std::uint8_t> rgba, int width, int height) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &out, appendPngBytes, flushNothing);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Relies on encodePng having checked that `rgba` holds width * height * 4 bytes. With a width of
  // 100, row 2 starts at byte 800.
  for (int y = 0; y < height; ++y) png_write_row(png, rgba.data() + std::size_t(y) * width * 4);
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::optional<Image> ImageDecoding::decodePng(std::span<const std::uint8_t> bytes, std::string& error) {
  if (std::optional<PlainPng> plain = PlainPng::decode(bytes, kPlainPngLimits)) {
    premultiplyAll(plain->straightRgba);
    return Image(static_cast<int>(plain->width), static_cast<int>(plain->height),
                 std::move(plain->straightRgba));
  }
  ImageDecoding d;
  d.bytes = bytes;
  d.error.reserve(kErrorTextCapacity);
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &d.error, onPngError, onPngWarning);
  // Either creation may give null; `ok` is then false without readPng being entered.
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = info && readPng(d, png, info);
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  if (!ok) {
    // No text means that no error callback ran, which is reported as lack of memory.
    error = d.error.empty() ? "out of memory" : d.error;
    return std::nullopt;
  }
  premultiplyAll(d.pixels);
  return d.takeImage();
}

std::optional<Image> ImageDecoding::decodeJpeg(std::span<const std::uint8_t> bytes, std::string& error) {
  ImageDecoding d;
  d.bytes = bytes;
  d.error.reserve(kErrorTextCapacity);
  jpeg_decompress_struct info{};
  JpegErrors errors{};
  errors.error = &d.error;
  info.err = jpeg_std_error(&errors.manager);
  // libjpeg's own error_exit ends the process; this one returns control to readJpeg.
  errors.manager.error_exit = onJpegError;
  errors.manager.emit_message = onJpegMessage;
  jpeg_progress_mgr progress{};
  progress.progress_monitor = onJpegProgress;
  info.progress = &progress;
  bool ok = readJpeg(d, info, errors);
  jpeg_destroy_decompress(&info);
  if (!ok) {
    error = d.error;
    return std::nullopt;
  }
  return d.takeImage();  // JPEG pictures are opaque: already premultiplied
}

std::optional<Image> Image::decode(std::span<const std::uint8_t> bytes, std::string_view source) {
  std::string error;
  std::optional<Image> image;
  try {
    if (isPng(bytes)) {
      image = ImageDecoding::decodePng(bytes, error);
    } else if (isJpeg(bytes)) {
      image = ImageDecoding::decodeJpeg(bytes, error);
    } else {
      // Empty input ends here as well, matching neither signature.
      error = "neither PNG nor JPEG";
    }
  } catch (const std::bad_alloc&) {
    error = "out of memory";
  }
  if (!image) {
    // The length is passed explicitly because a string_view need not end in a null character.
    warnf(kLogTag, "cannot decode '%.*s' (%zu bytes): %s", static_cast<int>(source.size()), source.data(),
          bytes.size(), error.c_str());
  }
  return image;
}

Image Image::fromStraightRgba(std::span<const std::uint8_t> rgba, int width, int height) {
  std::size_t count = width > 0 && height > 0 ? std::size_t(width) * std::size_t(height) : 0;
  std::vector<std::uint32_t> pixels(count);
  // A short buffer leaves the remaining pixels at 0, fully transparent: 10 bytes fill two pixels,
  // and the third, needing byte 11, is skipped. Surplus bytes are ignored.
  for (std::size_t i = 0; i < count && i * 4 + 3 < rgba.size(); ++i) {
    const std::uint8_t* p = &rgba[i * 4];
    pixels[i] = premultiply({p[0], p[1], p[2], p[3]});
  }
  // One side that is not positive sets both to 0, so width times height always matches the pixel
  // count.
  return Image(count ? width : 0, count ? height : 0, std::move(pixels));
}

std::vector<std::uint8_t> Image::encodePng(std::span<const std::uint8_t> rgba, int width, int height) {
  // Negative sides become 0 and are refused by the first test, so the conversions to size_t in the
  // second see positive values only.
  if (!sizeWithinLimits(std::max(width, 0), std::max(height, 0)) ||
      rgba.size() < std::size_t(width) * std::size_t(height) * 4) {
    warnf(kLogTag, "cannot encode a %dx%d PNG from %zu bytes", width, height, rgba.size());
    return {};
  }
  std::string error;
  error.reserve(kErrorTextCapacity);
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, onPngError, onPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = info && writePngRows(png, info, out, rgba, width, height);
  png_destroy_write_struct(&png, info ? &info : nullptr);
  if (!ok) {
    warnf(kLogTag, "cannot encode PNG: %s", error.empty() ? "out of memory" : error.c_str());
    return {};
  }
  return out;
}

bool Image::writePng(const std::string& path, std::span<const std::uint8_t> rgba, int width, int height) {
  std::vector<std::uint8_t> png = encodePng(rgba, width, height);
  // An encoded PNG has at least its signature, so empty means failure, which encodePng has already
  // logged.
  if (png.empty()) return false;
  std::string error;
  if (!DiskFile::writeAtomically(path, {reinterpret_cast<const char*>(png.data()), png.size()}, error)) {
    warnf(kLogTag, "cannot write PNG: %s", error.c_str());
    return false;
  }
  return true;
}

std::uint32_t Image::premultiply(Color4B c) {
  // Adding 127 rounds to the nearest value: 3 at alpha 128 is about 1.51 and gives 2, where plain
  // division gives 1. No channel comes out above alpha.
  auto scale = [&](std::uint8_t v) { return static_cast<std::uint8_t>((v * c.a + 127) / 255); };
  return pack(scale(c.r), scale(c.g), scale(c.b), c.a);
}

Color4B Image::unpremultiply(std::uint32_t pixel) {
  std::uint8_t a = pixel >> 24;
  // Avoids dividing by zero; the colour of a fully transparent pixel is not recoverable.
  if (a == 0) return {0, 0, 0, 0};
  auto unscale = [&](std::uint32_t v) {
    // Adding a / 2 rounds to nearest. The cap matters for words whose channel exceeds alpha: 200
    // at alpha 100 would give 510. Low alpha loses detail, so 3 at alpha 128 is stored as 2 and
    // comes back as 4.
    return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (v * 255 + a / 2) / a));
  };
  return {unscale(pixel & 0xff), unscale(pixel >> 8 & 0xff), unscale(pixel >> 16 & 0xff), a};
}

Color4B Image::straightPixel(int x, int y) const {
  // Coordinates outside the picture read as transparent, whereas FrameBuffer::straightPixel does
  // not check them.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  return unpremultiply(pixels_[std::size_t(y) * width_ + x]);
}

}  // namespace engine
