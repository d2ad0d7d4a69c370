/*
 * Turns closed vector outlines into per-pixel coverage from 0 to 1 and combines the resulting
 * masks. A mask stores values just for its own box, placed by a picture offset, and reads as 0
 * outside it, which lets masks with different boxes be mixed freely. Rasterising goes in two
 * passes: every edge adds signed deltas to a row buffer, then a running sum along each row turns
 * them into coverage. The combining operations work on the finished values, pixel by pixel in
 * picture coordinates.
 */
#include "Coverage.h"

#include <algorithm>
#include <cmath>

namespace assets {

// Negative sizes become 0, so a box that misses the picture gives an empty mask. values_ is sized
// from the clamped members, so width_ and height_ must be declared before it in the class.
Coverage::Coverage(int x, int y, int width, int height)
    : x_(x),
      y_(y),
      width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      values_(static_cast<std::size_t>(width_) * height_, 0.f) {}

Coverage Coverage::of(const Path& path, int pictureWidth, int pictureHeight) {
  engine::Rect box = path.bounds();
  int x0 = std::max(0, static_cast<int>(std::floor(box.getMinX())));
  int y0 = std::max(0, static_cast<int>(std::floor(box.getMinY())));
  int x1 = std::min(pictureWidth, static_cast<int>(std::ceil(box.getMaxX())) + 1);
  int y1 = std::min(pictureHeight, static_cast<int>(std::ceil(box.getMaxY())) + 1);
  Coverage out(x0, y0, x1 - x0, y1 - y0);
  if (out.empty()) return out;
  // Two spare cells per row: an edge on the right border still adds its deltas inside the row.
  std::vector<float> rows(static_cast<std::size_t>(out.width_ + 2) * out.height_, 0.f);
  for (const Path::Contour& contour : path.contours()) {
    for (std::size_t i = 0; i < contour.size(); ++i) {
      // Points are shifted so that the box corner is the origin accumulateEdge expects; the modulo
      // joins the last point back to the first, closing the contour.
      Vec2 from = contour[i] - Vec2(x0, y0), to = contour[(i + 1) % contour.size()] - Vec2(x0, y0);
      out.accumulateEdge(rows, from, to);
    }
  }
  for (int row = 0; row < out.height_; ++row) {
    float sum = 0;
    const float* deltas = &rows[static_cast<std::size_t>(row) * (out.width_ + 2)];
    float* target = &out.values_[static_cast<std::size_t>(row) * out.width_];
    for (int column = 0; column < out.width_; ++column) {
      sum += deltas[column];
      // The absolute value makes the contour's direction irrelevant, and the cap keeps overlaps
      // turning the same way at 1. A contour turning the opposite way inside another cancels the
      // sum to 0 and leaves a hole.
      target[column] = std::min(std::fabs(sum), 1.f);
    }
  }
  return out;
}

// The part of an edge inside one pixel row sweeps, for each pixel, the area between the edge and
// the row's right end; storing the differences between neighbouring pixels lets one running sum
// per row turn every edge's contribution into coverage.
void Coverage::accumulateEdge(std::vector<float>& rows, Vec2 from, Vec2 to) const {
  if (from.y == to.y) return;
  float direction = 1.f;
  if (from.y > to.y) {
    std::swap(from, to);
    direction = -1.f;
  }
  float top = std::max(from.y, 0.f), bottom = std::min(to.y, static_cast<float>(height_));
  if (top >= bottom) return;
  float slope = (to.x - from.x) / (to.y - from.y);
  float maxX = static_cast<float>(width_);
  float x = from.x + (top - from.y) * slope;
  std::size_t stride = static_cast<std::size_t>(width_) + 2;
  // x stays unclamped from row to row so the slope carries on correctly beyond the borders; only
  // the copies xa and xb are clamped.
  for (int row = static_cast<int>(top); row < bottom; ++row) {
    float rowTop = std::max<float>(row, top), rowBottom = std::min<float>(row + 1, bottom);
    float dy = rowBottom - rowTop;
    float xNext = x + slope * dy;
    float d = dy * direction;
    // Points left of the picture sweep the whole row, so clamping them keeps the sums right.
    float xa = std::clamp(std::min(x, xNext), 0.f, maxX);
    float xb = std::clamp(std::max(x, xNext), 0.f, maxX);
    float* cells = &rows[static_cast<std::size_t>(row) * stride];
    int first = static_cast<int>(xa);
    // Nearly vertical within this row, which also avoids dividing by a tiny width below. With x =
    // 2.25 and d = 1, cell 2 gets 0.75 and cell 3 gets 0.25, so the running sum reads 0.75, then
    // 1.
    if (xb - xa < 1e-4f) {
      float middle = (xa + xb) / 2 - first;
      cells[first] += d * (1.f - middle);
      cells[first + 1] += d * middle;
    } else {
      // covered(X): how much of the edge lies left of X, integrated from the edge's left end.
      float inverse = 1.f / (xb - xa);
      auto covered = [&](float at) {
        if (at <= xa) return 0.f;
        if (at >= xb) return (xb - xa) / 2 + (at - xb);
        return (at - xa) * (at - xa) * inverse / 2;
      };
      int last = static_cast<int>(xb);
      float previous = 0;
      // An edge running from x = 0 to 2 over a full row covers 0.25 of pixel 0, 0.75 of pixel 1
      // and all of pixel 2, so the deltas stored are 0.25, 0.5 and 0.25.
      for (int column = first; column <= last; ++column) {
        float inside = covered(column + 1.f) - covered(static_cast<float>(column));
        cells[column] += d * (inside - previous);
        previous = inside;
      }
      cells[last + 1] += d * (1.f - previous);
    }
    x = xNext;
  }
}

float Coverage::at(int px, int py) const {
  int cx = px - x_, cy = py - y_;
  if (cx < 0 || cy < 0 || cx >= width_ || cy >= height_) return 0.f;
  return values_[static_cast<std::size_t>(cy) * width_ + cx];
}

void Coverage::set(int px, int py, float value) {
  int cx = px - x_, cy = py - y_;
  if (cx < 0 || cy < 0 || cx >= width_ || cy >= height_) return;
  values_[static_cast<std::size_t>(cy) * width_ + cx] = value;
}

// Takes the larger value per pixel rather than the sum, so overlapping masks never exceed the
// stronger one. The box grows only when the other mask sticks out of it.
void Coverage::unite(const Coverage& other) {
  if (other.empty()) return;
  if (empty()) {
    *this = other;
    return;
  }
  bool inside = other.x_ >= x_ && other.y_ >= y_ && other.x_ + other.width_ <= x_ + width_ &&
                other.y_ + other.height_ <= y_ + height_;
  if (inside) {
    for (int py = other.y_; py < other.y_ + other.height_; ++py) {
      for (int px = other.x_; px < other.x_ + other.width_; ++px) {
        float& value = values_[static_cast<std::size_t>(py - y_) * width_ + (px - x_)];
        value = std::max(value, other.at(px, py));
      }
    }
    return;
  }
  int x0 = std::min(x_, other.x_), y0 = std::min(y_, other.y_);
  int x1 = std::max(x_ + width_, other.x_ + other.width_),
      y1 = std::max(y_ + height_, other.y_ + other.height_);
  Coverage merged(x0, y0, x1 - x0, y1 - y0);
  for (int py = y0; py < y1; ++py) {
    for (int px = x0; px < x1; ++px) merged.set(px, py, std::max(at(px, py), other.at(px, py)));
  }
  *this = std::move(merged);
}

void Coverage::subtract(const Coverage& other) {
  for (int py = y_; py < y_ + height_; ++py) {
    for (int px = x_; px < x_ + width_; ++px) set(px, py, at(px, py) * (1.f - other.at(px, py)));
  }
}

// Pixels outside the other mask's box are multiplied by 0, so they are cleared while this box
// keeps its size.
void Coverage::intersect(const Coverage& other) {
  for (int py = y_; py < y_ + height_; ++py) {
    for (int px = x_; px < x_ + width_; ++px) set(px, py, at(px, py) * other.at(px, py));
  }
}

Coverage Coverage::dilated(int radius) const {
  Coverage out(x_ - radius, y_ - radius, width_ + 2 * radius, height_ + 2 * radius);
  for (int py = out.y_; py < out.y_ + out.height_; ++py) {
    for (int px = out.x_; px < out.x_ + out.width_; ++px) {
      float best = 0;
      for (int dy = -radius; dy <= radius && best < 1.f; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
          float distance = std::sqrt(static_cast<float>(dx * dx + dy * dy));
          // The weight fades over the last pixel of the disc: with radius 1, a full pixel gives
          // its direct neighbours 0.5 and its diagonal ones about 0.09.
          float weight = std::clamp(radius + 0.5f - distance, 0.f, 1.f);
          if (weight > 0) best = std::max(best, at(px + dx, py + dy) * weight);
        }
      }
      out.set(px, py, best);
    }
  }
  return out;
}

}  // namespace assets
