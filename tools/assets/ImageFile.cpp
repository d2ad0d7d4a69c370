/*
 * Encodes pictures in memory as PNG through the engine or as JPEG through libjpeg, returning the
 * finished bytes. The JPEG path flattens the picture onto black first, since its alpha channel is
 * then dropped.
 */
#include "ImageFile.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>

#include "engine/platform/Image.h"

namespace assets {

std::vector<std::uint8_t> encodePng(const Picture& picture) {
  std::vector<std::uint8_t> bytes =
      engine::Image::encodePng(picture.toRgba8(), picture.width(), picture.height());
  if (bytes.empty()) throw std::runtime_error("cannot encode a PNG picture");
  return bytes;
}

std::vector<std::uint8_t> encodeJpeg(const Picture& image, int quality) {
  Picture opaque = image.flattened({0, 0, 0, 1});
  std::vector<std::uint8_t> rgba = opaque.toRgba8();
  std::vector<std::uint8_t> rgb;
  rgb.reserve(rgba.size() / 4 * 3);
  // Four bytes per pixel become three, the layout that input_components and JCS_RGB announce
  // below.
  for (std::size_t i = 0; i < rgba.size(); i += 4) rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});

  jpeg_compress_struct cinfo{};
  jpeg_error_mgr error{};
  cinfo.err = jpeg_std_error(&error);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Starting from a null buffer, libjpeg allocates and grows the memory itself; it is ours to free
  // once the bytes are copied out.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = image.width();
  cinfo.image_height = image.height();
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space and would overwrite the quality, so this call stands
  // between the two.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  cinfo.optimize_coding = TRUE;
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // jpeg_write_scanlines advances next_scanline, which moves the loop on.
    JSAMPROW row = &rgb[static_cast<std::size_t>(cinfo.next_scanline) * image.width() * 3];
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  std::vector<std::uint8_t> out(buffer, buffer + size);
  jpeg_destroy_compress(&cinfo);
  std::free(buffer);
  return out;
}

}  // namespace assets
