/*
 * Stores a picture as one row-major array of floating-point pixels and does all compositing on it.
 * blendPixel, draw, applyMask and multiplyAlpha change the pixels in place, while crop, resized,
 * flattened and flippedHorizontally build a new picture and leave this one alone. Pixels stay
 * premultiplied throughout: straight colours are converted on the way in by blendPixel and on the
 * way out by toRgba8. Reads outside the edges give transparent black and writes there are dropped,
 * which lets the copying methods work without clipping.
 */
#include "Picture.h"

#include <algorithm>
#include <cmath>

#include "Coverage.h"

namespace assets {

using engine::Color4F;

Picture::Picture(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * height, Color4F(0, 0, 0, 0)) {}

Color4F Picture::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void Picture::set(int x, int y, Color4F premultiplied) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * width_ + x] = premultiplied;
}

// The colour is straight, so it is multiplied by the effective alpha here, while the stored pixel
// is already premultiplied and only fades. Red with alpha 0.5 at coverage 0.5 has effective alpha
// 0.25; over opaque blue it gives (0.25, 0, 0.75, 1).
void Picture::blendPixel(int x, int y, Color4F straight, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0.f) return;
  float a = straight.a * std::min(coverage, 1.f);
  Color4F& d = pixels_[static_cast<std::size_t>(y) * width_ + x];
  float keep = 1.f - a;
  d = {straight.r * a + d.r * keep, straight.g * a + d.g * keep, straight.b * a + d.b * keep, a + d.a * keep};
}

// The source is already premultiplied, so its channels are scaled by the opacity alone and not by
// their alpha again. Each target pixel is tested, so the corner may be negative or the source may
// hang over any edge.
void Picture::draw(const Picture& source, int x, int y, float opacity) {
  for (int sy = 0; sy < source.height_; ++sy) {
    for (int sx = 0; sx < source.width_; ++sx) {
      int dx = x + sx, dy = y + sy;
      if (dx < 0 || dy < 0 || dx >= width_ || dy >= height_) continue;
      Color4F s = source.pixels_[static_cast<std::size_t>(sy) * source.width_ + sx];
      if (s.a <= 0.f) continue;
      Color4F& d = pixels_[static_cast<std::size_t>(dy) * width_ + dx];
      float keep = 1.f - s.a * opacity;
      d = {s.r * opacity + d.r * keep, s.g * opacity + d.g * keep, s.b * opacity + d.b * keep,
           s.a * opacity + d.a * keep};
    }
  }
}

void Picture::applyMask(const Coverage& mask) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      float c = mask.at(x, y);
      Color4F& p = pixels_[static_cast<std::size_t>(y) * width_ + x];
      p = {p.r * c, p.g * c, p.b * c, p.a * c};
    }
  }
}

void Picture::multiplyAlpha(float factor) {
  for (Color4F& p : pixels_) p = {p.r * factor, p.g * factor, p.b * factor, p.a * factor};
}

Picture Picture::crop(int x, int y, int width, int height) const {
  Picture out(width, height);
  for (int cy = 0; cy < height; ++cy) {
    for (int cx = 0; cx < width; ++cx) out.set(cx, cy, at(x + cx, y + cy));
  }
  return out;
}

// Each output pixel covers a rectangle of the source and takes the average of the pixels under it,
// weighted by overlap. Going from 3 to 2 columns, output 0 spans 0 to 1.5, so it takes column 0
// with weight 1 and column 1 with weight 0.5, divided by 1.5. Averaging premultiplied values keeps
// the colour of transparent pixels from bleeding in.
Picture Picture::resized(int width, int height) const {
  Picture out(width, height);
  float sx = static_cast<float>(width_) / width;
  float sy = static_cast<float>(height_) / height;
  for (int oy = 0; oy < height; ++oy) {
    float y0 = oy * sy, y1 = (oy + 1) * sy;
    for (int ox = 0; ox < width; ++ox) {
      float x0 = ox * sx, x1 = (ox + 1) * sx;
      Color4F sum(0, 0, 0, 0);
      float area = 0;
      for (int iy = static_cast<int>(y0); iy < static_cast<int>(std::ceil(y1)); ++iy) {
        float wy = std::min<float>(y1, iy + 1) - std::max<float>(y0, iy);
        for (int ix = static_cast<int>(x0); ix < static_cast<int>(std::ceil(x1)); ++ix) {
          float w = wy * (std::min<float>(x1, ix + 1) - std::max<float>(x0, ix));
          Color4F p = at(ix, iy);
          sum = {sum.r + p.r * w, sum.g + p.g * w, sum.b + p.b * w, sum.a + p.a * w};
          area += w;
        }
      }
      out.set(ox, oy, {sum.r / area, sum.g / area, sum.b / area, sum.a / area});
    }
  }
  return out;
}

Picture Picture::flattened(Color4F background) const {
  Picture out(width_, height_);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      Color4F p = at(x, y);
      // The pixel is added as it is because it is premultiplied; only the background needs
      // scaling. The background's own alpha is not used.
      float keep = 1.f - p.a;
      out.set(x, y, {p.r + background.r * keep, p.g + background.g * keep, p.b + background.b * keep, 1.f});
    }
  }
  return out;
}

Picture Picture::flippedHorizontally() const {
  Picture out(width_, height_);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) out.set(width_ - 1 - x, y, at(x, y));
  }
  return out;
}

Picture::Box Picture::opaqueBounds(float threshold) const {
  // The limits start inverted, so maxX is still -1 after the loops exactly when no pixel passed
  // the threshold.
  int minX = width_, minY = height_, maxX = -1, maxY = -1;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      if (at(x, y).a <= threshold) continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  if (maxX < 0) return {};
  return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

std::vector<std::uint8_t> Picture::toRgba8() const {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(pixels_.size() * 4);
  // Adding 0.5 before the cast rounds to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128.
  auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  for (const Color4F& p : pixels_) {
    float a = std::clamp(p.a, 0.f, 1.f);
    std::uint8_t alpha = byte(a);
    // Alpha that rounds to zero is written as four zero bytes, which also keeps the divisions
    // below from dividing by zero.
    if (alpha == 0) {
      bytes.insert(bytes.end(), {0, 0, 0, 0});
      continue;
    }
    bytes.insert(bytes.end(), {byte(p.r / a), byte(p.g / a), byte(p.b / a), alpha});
  }
  return bytes;
}

}  // namespace assets
