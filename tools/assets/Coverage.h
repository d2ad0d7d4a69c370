#pragma once

#include <vector>

#include "Path.h"

namespace assets {

// How much of each pixel a shape covers (0..1), over the rectangle of pixels the shape touches.
// Shapes are scan-converted exactly: every edge adds the signed area it sweeps to an accumulation
// row, so edges are anti-aliased without supersampling.
class Coverage {
 public:
  Coverage() = default;
  // An empty (zero) coverage over the given pixel rectangle.
  Coverage(int x, int y, int width, int height);

  // The path's coverage, limited to the pixels of a width x height picture.
  static Coverage of(const Path& path, int pictureWidth, int pictureHeight);

  int x() const { return x_; }
  int y() const { return y_; }
  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ <= 0 || height_ <= 0; }

  // Coverage at picture pixel (px, py); 0 outside the rectangle.
  float at(int px, int py) const;
  void set(int px, int py, float value);

  // Union (the larger coverage of the two) over this rectangle grown to hold both.
  void unite(const Coverage& other);
  // Removes `other` from this coverage (this * (1 - other)).
  void subtract(const Coverage& other);
  // Keeps only what `other` covers too (this * other).
  void intersect(const Coverage& other);
  // Grown by `radius` pixels in every direction (used for outlines around text).
  Coverage dilated(int radius) const;

 private:
  void accumulateEdge(std::vector<float>& rows, Vec2 from, Vec2 to) const;

  int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  std::vector<float> values_;
};

}  // namespace assets
