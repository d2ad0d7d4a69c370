#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/platform/Image.h"

namespace engine {

// A picture that sprites show: the decoded pixels kept in memory for the software renderer.
//
// Pixels are in the engine format described in Image.h: premultiplied RGBA words, rows top to
// bottom. Texture coordinates (the rectangles of sprites and sprite frames) are in pixels with the
// origin at the top-left corner and y growing downwards, as sprite-sheet tools write them. The
// content size is the size in points, which equals the pixel size (content scale factor 1).
//
// Textures are shared: sprites and frames retain the one they show, and TextureCache keeps one per
// file, so a texture lives as long as anything uses it.
class Texture2D : public Ref {
 public:
  // `path` names the texture (its full path when loaded from a file).
  static Texture2D* createWithImage(Image image, std::string path);
  // Premultiplied pixels, width x height words; for pictures made at run time.
  static Texture2D* createWithPixels(std::vector<std::uint32_t> pixels, int width, int height,
                                     std::string name);

  // --- Size -------------------------------------------------------------------------------
  int getPixelsWide() const { return width_; }
  int getPixelsHigh() const { return height_; }
  Size getContentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }

  // --- Pixels -----------------------------------------------------------------------------
  const std::vector<std::uint32_t>& getPixels() const { return pixels_; }
  // For pictures drawn into at run time; keep the size.
  // Forgets whether the picture is opaque: the caller may draw transparency into it.
  std::vector<std::uint32_t>& getMutablePixels() {
    opaque_ = false;
    return pixels_;
  }
  // Every pixel fully opaque (JPEG pictures, opaque PNGs): the renderer copies such pixels instead of
  // blending them. Known for pictures made from images; false once the pixels were handed out for writing.
  bool isOpaque() const { return opaque_; }
  // The pixel at column x, row y (row 0 = top) with its alpha undone; transparent outside.
  Color4B getStraightPixel(int x, int y) const;
  static constexpr bool hasPremultipliedAlpha() { return true; }

  // Smooth (bilinear) sampling when scaled or turned, the default; off = nearest texel.
  void setAntiAliased(bool smooth) { antiAliased_ = smooth; }
  bool isAntiAliased() const { return antiAliased_; }

  const std::string& getPath() const { return path_; }

 private:
  Texture2D(std::vector<std::uint32_t> pixels, int width, int height, std::string path);

  std::vector<std::uint32_t> pixels_;
  int width_;
  int height_;
  std::string path_;
  bool antiAliased_ = true;
  bool opaque_ = false;
};

}  // namespace engine
