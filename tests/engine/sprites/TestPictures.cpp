/*
 * Builds PNG and JPEG files in memory for tests to load. Ordinary PNGs go through libpng, whose
 * output a callback appends to a byte vector, and JPEGs through libjpeg's memory destination. The
 * header-only PNG is assembled chunk by chunk with a local CRC, so it can declare a size without
 * holding any pixels.
 */
#include "TestPictures.h"

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>
#include <png.h>
#include <cstdio>

#include <cstdlib>
#include <stdexcept>

namespace test_pictures {

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void putBigEndian(Bytes& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The standard reflected CRC-32 that PNG uses, one bit at a time. The subtraction gives a mask of
// all ones when the low bit is set and zero otherwise, which replaces a branch.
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
  // Taken after the length field, because the CRC covers type and data but not the length. An
  // empty IDAT has length 0 and a CRC over its four type bytes.
  std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  putBigEndian(out, crc32(out.data() + start, out.size() - start));
}

}  // namespace

Bytes png(int width, int height, int colorType, int bitDepth, const Bytes& samples, const Bytes& palette,
          const Bytes& transparency) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) throw std::runtime_error("test PNG writer failed");
  png_set_write_fn(png, &out, appendBytes, nullptr);
  png_set_IHDR(png, info, width, height, bitDepth, colorType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> colors;
  // An incomplete last triple is ignored: 7 bytes give 2 colours.
  for (std::size_t i = 0; i + 2 < palette.size(); i += 3)
    colors.push_back({palette[i], palette[i + 1], palette[i + 2]});
  if (!colors.empty()) png_set_PLTE(png, info, colors.data(), static_cast<int>(colors.size()));
  if (!transparency.empty()) {
    png_color_16 grey{};
    png_set_tRNS(png, info, transparency.data(), static_cast<int>(transparency.size()), &grey);
  }
  png_write_info(png, info);
  // Derived from the total, so it fits any bit depth as long as rows are packed evenly: 24 bytes
  // in 3 rows are 8 each.
  std::size_t rowBytes = samples.size() / height;
  for (int y = 0; y < height; ++y) png_write_row(png, samples.data() + y * rowBytes);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

Bytes jpeg(int width, int height, int components, const Bytes& samples, int quality) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = width;
  info.image_height = height;
  info.input_components = components;
  info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&info);
  // Must follow jpeg_set_defaults, which would reset the quality.
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(samples.data() + info.next_scanline * width * components);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // The buffer and size are final only after jpeg_finish_compress. libjpeg allocated the buffer,
  // and destroying the compressor does not free it.
  Bytes out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

// The result is 45 bytes whatever size it declares: 8 of signature, 25 for IHDR and 12 for the
// empty IDAT.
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
