/*
 * Turns decoded images or pixel words made at run time into autoreleased textures and reads single
 * pixels back; the constructor is where a texture's pixel count is made to match its size.
 */
#include "engine/scene/Texture2D.h"

#include <algorithm>

namespace engine {

Texture2D::Texture2D(std::vector<std::uint32_t> pixels, int width, int height, std::string path)
    : pixels_(std::move(pixels)), width_(width), height_(height), path_(std::move(path)) {
  // A buffer of the wrong length is replaced by width x height transparent words, so indexing by
  // row and column stays inside it.
  if (pixels_.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
  }
  // Alpha is the top byte. An empty picture is not opaque, although all_of is true for no pixels.
  opaque_ = !pixels_.empty() &&
            std::all_of(pixels_.begin(), pixels_.end(), [](std::uint32_t p) { return (p >> 24) == 255; });
}

Texture2D* Texture2D::createWithImage(Image image, std::string path) {
  int width = image.width(), height = image.height();
  auto* texture = new Texture2D(image.takePixels(), width, height, std::move(path));
  texture->autorelease();
  return texture;
}

Texture2D* Texture2D::createWithPixels(std::vector<std::uint32_t> pixels, int width, int height,
                                       std::string name) {
  // One negative side makes both zero, which the constructor turns into an empty buffer.
  if (width < 0 || height < 0) width = height = 0;
  auto* texture = new Texture2D(std::move(pixels), width, height, std::move(name));
  texture->autorelease();
  return texture;
}

Color4B Texture2D::getStraightPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  return Image::unpremultiply(pixels_[static_cast<std::size_t>(y) * width_ + x]);
}

}  // namespace engine
