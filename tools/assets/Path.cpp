/*
 * Builds shapes as closed lists of points, transforms them and answers questions about bounds and
 * insides. Curves become short straight edges as soon as a shape is made, so scaling one up later
 * also enlarges its facets. The last point of a contour joins its first implicitly, and the
 * direction of its points matters, because contains() sums windings and holes rely on opposite
 * directions. Transforms return a changed copy, while add() alters the path itself.
 */
#include "Path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assets {

namespace {

constexpr float kDegrees = std::numbers::pi_v<float> / 180.f;

// Enough points that a curve of this radius looks round at one point per pixel.
int segmentsFor(float radius) {
  // Radius 10 gives 24 points; radius 2 is raised to 16 and radius 300 held at 256.
  return std::clamp(static_cast<int>(radius * 1.2f) + 12, 16, 256);
}

}  // namespace

Path Path::rect(float x, float y, float width, float height) {
  return Path({{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}});
}

Path Path::roundedRect(float x, float y, float width, float height, float radius) {
  // A larger radius would make opposite corners overlap.
  radius = std::min({radius, width / 2, height / 2});
  if (radius <= 0) return rect(x, y, width, height);
  Contour points;
  // Steps for a quarter turn: radius 20 gives 36 / 4 + 2 = 11, so 12 points per corner.
  int steps = segmentsFor(radius) / 4 + 2;
  const Vec2 centres[4] = {{x + width - radius, y + radius},
                           {x + width - radius, y + height - radius},
                           {x + radius, y + height - radius},
                           {x + radius, y + radius}};
  for (int corner = 0; corner < 4; ++corner) {
    // Corner 0 is the top right one, starting straight up at -90 degrees. The centres must stay in
    // this clockwise order; the straight sides arise from joining one arc's end to the next one's
    // start.
    float start = -90.f + 90.f * corner;
    for (int i = 0; i <= steps; ++i) {
      float angle = (start + 90.f * i / steps) * kDegrees;
      points.push_back(
          {centres[corner].x + radius * std::cos(angle), centres[corner].y + radius * std::sin(angle)});
    }
  }
  return Path(std::move(points));
}

Path Path::circle(Vec2 centre, float radius) {
  return ellipse(centre, radius, radius);
}

Path Path::ellipse(Vec2 centre, float radiusX, float radiusY) {
  Contour points;
  int steps = segmentsFor(std::max(radiusX, radiusY));
  // Stops short of the full turn, as that point would repeat the first.
  for (int i = 0; i < steps; ++i) {
    float angle = 2.f * std::numbers::pi_v<float> * i / steps;
    points.push_back({centre.x + radiusX * std::cos(angle), centre.y + radiusY * std::sin(angle)});
  }
  return Path(std::move(points));
}

Path Path::polygon(std::vector<Vec2> points) {
  return Path(std::move(points));
}

Path Path::star(Vec2 centre, float outerRadius, float innerRadius, int points) {
  Contour contour;
  for (int i = 0; i < points * 2; ++i) {
    // Even points are tips and odd ones notches: five tips make ten points, 36 degrees apart.
    float radius = i % 2 == 0 ? outerRadius : innerRadius;
    float angle = (-90.f + 180.f * i / points) * kDegrees;
    contour.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
  }
  return Path(std::move(contour));
}

Path Path::pie(Vec2 centre, float radiusX, float radiusY, float fromDegrees, float toDegrees) {
  Contour points{centre};
  // The full ellipse's point count is scaled to the slice: 90 degrees at radius 20 takes 36 / 4 =
  // 9 steps. With the centre as first point, closing the contour draws the two straight sides.
  int steps = std::max(2, static_cast<int>(segmentsFor(std::max(radiusX, radiusY)) *
                                           std::fabs(toDegrees - fromDegrees) / 360.f));
  for (int i = 0; i <= steps; ++i) {
    float angle = (fromDegrees + (toDegrees - fromDegrees) * i / steps) * kDegrees;
    points.push_back({centre.x + radiusX * std::cos(angle), centre.y + radiusY * std::sin(angle)});
  }
  return Path(std::move(points));
}

Path Path::band(const std::vector<Vec2>& line, float width) {
  if (line.size() < 2) return {};
  Contour left, right;
  float half = width / 2;
  for (std::size_t i = 0; i < line.size(); ++i) {
    // An end of the line stands in for its own missing neighbour. Inner points are offset across
    // the direction from the previous to the next point, always by half the width, so the band
    // narrows at sharp bends.
    Vec2 before = line[i > 0 ? i - 1 : i];
    Vec2 after = line[i + 1 < line.size() ? i + 1 : i];
    Vec2 direction = after - before;
    float length = std::max(direction.length(), 1e-6f);
    Vec2 normal{-direction.y / length * half, direction.x / length * half};
    left.push_back(line[i] + normal);
    right.push_back(line[i] - normal);
  }
  // Going out along one side and back along the other makes a single closed outline.
  std::reverse(right.begin(), right.end());
  left.insert(left.end(), right.begin(), right.end());
  return Path(std::move(left));
}

Path& Path::add(const Path& other, bool asHole) {
  // Both branches yield a temporary that this reference keeps alive, so a path can even be added
  // to itself. A hole appears only if `other` winds the same way as the shape around it.
  const Path& source = asHole ? other.reversed() : other;
  contours_.insert(contours_.end(), source.contours_.begin(), source.contours_.end());
  return *this;
}

Path Path::reversed() const {
  Path out = *this;
  for (Contour& contour : out.contours_) std::reverse(contour.begin(), contour.end());
  return out;
}

Path Path::transformed(const engine::AffineTransform& transform) const {
  Path out = *this;
  for (Contour& contour : out.contours_) {
    for (Vec2& point : contour) point = transform.apply(point);
  }
  return out;
}

Path Path::translated(float dx, float dy) const {
  engine::AffineTransform t;
  t.tx = dx;
  t.ty = dy;
  return transformed(t);
}

Path Path::scaled(float sx, float sy, Vec2 about) const {
  engine::AffineTransform t;
  t.a = sx;
  t.d = sy;
  // The shift keeps `about` in place: with about.x = 10 and sx = 2 it is -10, and 10 * 2 - 10 is
  // 10 again.
  t.tx = about.x - about.x * sx;
  t.ty = about.y - about.y * sy;
  return transformed(t);
}

// Positive angles turn clockwise on screen because y points down. The shift cancels the movement
// of `about`.
Path Path::rotated(float degrees, Vec2 about) const {
  float c = std::cos(degrees * kDegrees), s = std::sin(degrees * kDegrees);
  engine::AffineTransform t;
  t.a = c;
  t.b = s;
  t.c = -s;
  t.d = c;
  t.tx = about.x - c * about.x + s * about.y;
  t.ty = about.y - s * about.x - c * about.y;
  return transformed(t);
}

engine::Rect Path::bounds() const {
  // The inverted limits stay inverted when there are no points, which the test below turns into an
  // empty rectangle.
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  for (const Contour& contour : contours_) {
    for (Vec2 p : contour) {
      minX = std::min(minX, p.x);
      minY = std::min(minY, p.y);
      maxX = std::max(maxX, p.x);
      maxY = std::max(maxY, p.y);
    }
  }
  if (maxX < minX) return {};
  return {minX, minY, maxX - minX, maxY - minY};
}

bool Path::contains(Vec2 point) const {
  int winding = 0;
  for (const Contour& contour : contours_) {
    for (std::size_t i = 0; i < contour.size(); ++i) {
      Vec2 a = contour[i], b = contour[(i + 1) % contour.size()];
      // Counts crossings of a ray going right. Treating only one side as inclusive makes a vertex
      // on the ray count once where the outline passes through it, and skips level edges, which
      // would divide by zero below.
      if ((a.y <= point.y) == (b.y <= point.y)) continue;
      float x = a.x + (point.y - a.y) / (b.y - a.y) * (b.x - a.x);
      // Downward edges add one and upward edges subtract one, so inside a reversed hole the sum
      // returns to 0.
      if (x > point.x) winding += b.y > a.y ? 1 : -1;
    }
  }
  return winding != 0;
}

std::vector<Vec2> smoothLine(const std::vector<Vec2>& through, int steps) {
  if (through.size() < 3) return through;
  std::vector<Vec2> out;
  for (std::size_t i = 0; i + 1 < through.size(); ++i) {
    // The first and last points serve as their own outer neighbours, so the curve reaches both
    // ends.
    Vec2 p0 = through[i > 0 ? i - 1 : i], p1 = through[i], p2 = through[i + 1];
    Vec2 p3 = through[i + 2 < through.size() ? i + 2 : i + 1];
    // Each span gives its start but not its end, which the next span supplies; the final point is
    // added after the loop. Four points at 8 steps give 3 * 8 + 1 = 25.
    for (int s = 0; s < steps; ++s) {
      float t = static_cast<float>(s) / steps, t2 = t * t, t3 = t2 * t;
      out.push_back((p1 * 2.f + (p2 - p0) * t + (p0 * 2.f - p1 * 5.f + p2 * 4.f - p3) * t2 +
                     (p1 * 3.f - p0 - p2 * 3.f + p3) * t3) *
                    0.5f);
    }
  }
  out.push_back(through.back());
  return out;
}

}  // namespace assets
