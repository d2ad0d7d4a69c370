#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Color.h"

namespace assets {

class Coverage;

// A picture being drawn: premultiplied floating-point RGBA, rows from the top. Drawing composites
// with "source over"; the 8-bit straight-alpha form is made only when the picture is written.
class Picture {
 public:
  Picture() = default;
  Picture(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }

  // Premultiplied pixel; (0, 0, 0, 0) outside the picture.
  engine::Color4F at(int x, int y) const;
  void set(int x, int y, engine::Color4F premultiplied);
  float alphaAt(int x, int y) const { return at(x, y).a; }

  // Composites `straight` (a straight-alpha colour) over the pixel with the given coverage.
  void blendPixel(int x, int y, engine::Color4F straight, float coverage);
  // Composites another picture over this one with its top-left corner at (x, y).
  void draw(const Picture& source, int x, int y, float opacity = 1.f);
  // Multiplies every pixel by the coverage (pixels outside it become transparent).
  void applyMask(const Coverage& mask);
  void multiplyAlpha(float factor);

  // A part of the picture; areas outside it are transparent.
  Picture crop(int x, int y, int width, int height) const;
  // An area-averaged copy of another size.
  Picture resized(int width, int height) const;
  // The same picture on an opaque background (for pictures without alpha).
  Picture flattened(engine::Color4F background) const;
  Picture flippedHorizontally() const;

  // Smallest box holding every pixel with alpha above `threshold`, as {x, y, width, height};
  // all zero for a transparent picture.
  struct Box {
    int x = 0, y = 0, width = 0, height = 0;
  };
  Box opaqueBounds(float threshold = 0.f) const;

  // Straight-alpha RGBA bytes, rows from the top.
  std::vector<std::uint8_t> toRgba8() const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<engine::Color4F> pixels_;
};

}  // namespace assets
