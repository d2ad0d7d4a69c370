/*
 * Makes picture files in memory, using libpng, zlib and libjpeg where a real encoder is needed and
 * plain byte writing where a test must control the chunks itself. png, filteredPng and solidPng
 * all end in writePng, whose output libpng hands to appendBytes piece by piece. pngOfChunks and
 * pngHeaderOnly instead build on putChunk, which adds the length and checksum. chunksOf undoes
 * pngOfChunks, so a test can take a PNG apart, alter a chunk and join it again with correct
 * checksums.
 */
#include "TestPictures.h"

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>
#include <cstdio>

#include <cstdlib>
#include <stdexcept>

namespace test_pictures {

namespace {

// The io pointer is the Bytes that writePng gave to png_set_write_fn, so the file grows there in
// the order libpng writes it.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void putBigEndian(Bytes& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Works bit by bit on the reflected polynomial. `0u - (crc & 1u)` is all ones when the low bit is
// set and zero otherwise, so the XOR takes effect only for a set bit. Empty input gives 0, the
// complement of the starting value.
std::uint32_t crc32(const std::uint8_t* data, std::size_t length) {
  std::uint32_t crc = 0xffffffffu;
  for (std::size_t i = 0; i < length; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void putChunk(Bytes& out, const char* type, const Bytes& data) {
  putBigEndian(out, static_cast<std::uint32_t>(data.size()));
  // Taken after the length is written, because a PNG checksum covers the type and the data but not
  // the length. A chunk without data comes to 12 bytes: 4 for the length, 4 for the type, 4 for
  // the checksum.
  std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  putBigEndian(out, crc32(out.data() + start, out.size() - start));
}

struct PngLayout {
  int colorType;
  int bitDepth;
  int filters = -1;  // libpng's default
  int interlace = PNG_INTERLACE_NONE;
};

Bytes writePng(int width, int height, const PngLayout& layout, const Bytes& samples, const Bytes& palette,
               const Bytes& transparency) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // No error handler was given above, so libpng reports a failure by jumping back to this line
  // with a nonzero result.
  if (setjmp(png_jmpbuf(png))) throw std::runtime_error("test PNG writer failed");
  png_set_write_fn(png, &out, appendBytes, nullptr);
  png_set_IHDR(png, info, width, height, layout.bitDepth, layout.colorType, layout.interlace,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (layout.filters >= 0) png_set_filter(png, PNG_FILTER_TYPE_BASE, layout.filters);
  std::vector<png_color> colors;
  // An incomplete last triple is ignored: 7 bytes give two colours, as i = 6 fails the test 8 < 7.
  for (std::size_t i = 0; i + 2 < palette.size(); i += 3)
    colors.push_back({palette[i], palette[i + 1], palette[i + 2]});
  if (!colors.empty()) png_set_PLTE(png, info, colors.data(), static_cast<int>(colors.size()));
  if (!transparency.empty()) {
    png_color_16 grey{};
    png_set_tRNS(png, info, transparency.data(), static_cast<int>(transparency.size()), &grey);
  }
  png_write_info(png, info);
  // The stride follows from the sample count, so rows must be equally long and height above zero.
  // Three rows of five 1-bit pixels are 3 bytes, one per row.
  std::size_t rowBytes = samples.size() / height;
  std::vector<png_bytep> rows;
  for (int y = 0; y < height; ++y) rows.push_back(const_cast<png_bytep>(samples.data() + y * rowBytes));
  png_write_image(png, rows.data());  // every pass of an interlaced picture
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace

Bytes png(int width, int height, int colorType, int bitDepth, const Bytes& samples, const Bytes& palette,
          const Bytes& transparency) {
  return writePng(width, height, {colorType, bitDepth}, samples, palette, transparency);
}

Bytes filteredPng(int width, int height, int colorType, const Bytes& samples, int filters, int interlace) {
  return writePng(width, height, {colorType, 8, filters, interlace}, samples, {}, {});
}

Bytes pngOfChunks(const std::vector<PngChunk>& chunks) {
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  for (const PngChunk& chunk : chunks) putChunk(out, chunk.type.c_str(), chunk.data);
  return out;
}

std::vector<PngChunk> chunksOf(const Bytes& png) {
  std::vector<PngChunk> chunks;
  // Skips the eight signature bytes without looking at them. A chunk takes at least 12 bytes, so a
  // shorter tail ends the loop.
  for (std::size_t at = 8; at + 12 <= png.size();) {
    std::size_t length = std::size_t{png[at]} << 24 | std::size_t{png[at + 1]} << 16 |
                         std::size_t{png[at + 2]} << 8 | png[at + 3];
    // The loop condition keeps this subtraction from wrapping. With 20 bytes and at = 8 nothing is
    // left for data, so a length of 1 throws.
    if (length > png.size() - at - 12) throw std::runtime_error("test PNG cut short");
    chunks.push_back({std::string(png.begin() + at + 4, png.begin() + at + 8),
                      Bytes(png.begin() + at + 8, png.begin() + at + 8 + length)});
    at += length + 12;
  }
  return chunks;
}

Bytes zlibStream(const Bytes& data, int windowBits) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("test zlib writer failed");
  // deflateBound leaves room for the worst case, which lets a single deflate call with Z_FINISH
  // complete the stream.
  Bytes out(deflateBound(&stream, data.size()));
  stream.next_in = const_cast<Bytef*>(data.data());
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  int result = deflate(&stream, Z_FINISH);
  // Cuts the buffer from the bound down to the bytes really written. The result is checked only
  // after deflateEnd, so the stream's memory is released on failure too.
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw std::runtime_error("test zlib writer failed");
  return out;
}

Bytes jpeg(int width, int height, int components, const Bytes& samples, int quality) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // libjpeg allocates the buffer itself and may replace it while it grows, so both variables are
  // final only after jpeg_finish_compress and the buffer has to go back through std::free.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = width;
  info.image_height = height;
  info.input_components = components;
  info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  // Reads in_color_space, so that must be set before; it also sets a default quality, so
  // jpeg_set_quality must come after.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // jpeg_write_scanlines advances next_scanline, which ends the loop. In an RGB picture 4 pixels
    // wide, row 2 starts at 2 * 4 * 3 = 24.
    JSAMPROW row = const_cast<JSAMPROW>(samples.data() + info.next_scanline * width * components);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  Bytes out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

// The size goes only into the 13 header bytes, so a huge picture can be announced without memory
// for its pixels.
Bytes pngHeaderOnly(std::uint32_t width, std::uint32_t height) {
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  Bytes header;
  putBigEndian(header, width);
  putBigEndian(header, height);
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, no filter, no interlace
  putChunk(out, "IHDR", header);
  putChunk(out, "IDAT", {});  // where the pixels would begin
  return out;
}

Bytes solidPng(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  Bytes rgba;
  for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {r, g, b, a});
  return png(width, height, PNG_COLOR_TYPE_RGB_ALPHA, 8, rgba);
}

}  // namespace test_pictures
