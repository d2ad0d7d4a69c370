#pragma once

#include <vector>

#include "engine/base/Geometry.h"

namespace assets {

using engine::Vec2;

// Closed outlines in picture pixels (x right, y down). A point lies inside where the outlines wind
// around it; an outline walked the other way round cuts a hole (see reversed()).
class Path {
 public:
  using Contour = std::vector<Vec2>;

  Path() = default;
  explicit Path(Contour contour) { contours_.push_back(std::move(contour)); }

  // Shapes, each one clockwise on screen.
  static Path rect(float x, float y, float width, float height);
  static Path roundedRect(float x, float y, float width, float height, float radius);
  static Path circle(Vec2 centre, float radius);
  static Path ellipse(Vec2 centre, float radiusX, float radiusY);
  static Path polygon(std::vector<Vec2> points);
  // A regular star with `points` tips, the first one straight up.
  static Path star(Vec2 centre, float outerRadius, float innerRadius, int points);
  // A slice of an ellipse between two angles (degrees, 0 = right, growing clockwise on screen).
  static Path pie(Vec2 centre, float radiusX, float radiusY, float fromDegrees, float toDegrees);
  // A thick band along an open line (its ends squared off).
  static Path band(const std::vector<Vec2>& line, float width);

  // Adds the contours of `other`; with `asHole` they are reversed so that they cut it out.
  Path& add(const Path& other, bool asHole = false);
  Path reversed() const;
  Path transformed(const engine::AffineTransform& transform) const;
  Path translated(float dx, float dy) const;
  // Scaled about a point.
  Path scaled(float sx, float sy, Vec2 about = {}) const;
  Path rotated(float degrees, Vec2 about) const;

  const std::vector<Contour>& contours() const { return contours_; }
  bool empty() const { return contours_.empty(); }
  // Bounding box of every point: {minX, minY, width, height}.
  engine::Rect bounds() const;
  // Whether the point lies inside (non-zero winding), for cutting pictures pixel by pixel.
  bool contains(Vec2 point) const;

 private:
  std::vector<Contour> contours_;
};

// An open line through the points, as a smooth curve (Catmull-Rom) with `steps` points per span.
std::vector<Vec2> smoothLine(const std::vector<Vec2>& through, int steps = 8);

}  // namespace assets
