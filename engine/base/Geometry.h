/*
 * Provides the plain value types for positions, sizes, rectangles and affine transforms. A
 * rectangle is stored as an origin and a size, and its other edges are worked out on request.
 * Transforms map points directly and rectangles by way of their corners, and they can be chained,
 * inverted or shifted without changing the original.
 */
#pragma once

#include <cmath>

namespace engine {

// A point or a 2D vector, in design points (y up) unless a function says otherwise.
struct Vec2 {
  float x = 0;
  float y = 0;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  // Nothing checks for a zero divisor; with IEEE floats the result is infinite or NaN.
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { return *this = *this + o; }
  Vec2& operator-=(Vec2 o) { return *this = *this - o; }
  Vec2& operator*=(float s) { return *this = *this * s; }
  // Compares exactly. After arithmetic that rounds, fuzzyEquals is the one to use.
  constexpr bool operator==(const Vec2&) const = default;

  // hypot avoids the overflow that squaring large coordinates could cause.
  float length() const { return std::hypot(x, y); }
  float distance(Vec2 o) const { return (*this - o).length(); }
  constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
  // The tolerance applies to each axis separately, so the accepted area is a square: with
  // tolerance 1, an offset of (1, 1) passes although its length is about 1.41.
  bool fuzzyEquals(Vec2 o, float tolerance) const {
    return std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance;
  }
};

using Point = Vec2;

struct Size {
  float width = 0;
  float height = 0;

  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}
  constexpr Size operator*(float s) const { return {width * s, height * s}; }
  constexpr bool operator==(const Size&) const = default;
};

// Sizes are not normalised. With a negative width or height the maximum lies below the minimum,
// and containsPoint is false for every point.
struct Rect {
  Vec2 origin;
  Size size;

  constexpr Rect() = default;
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}

  constexpr float getMinX() const { return origin.x; }
  constexpr float getMidX() const { return origin.x + size.width / 2; }
  constexpr float getMaxX() const { return origin.x + size.width; }
  constexpr float getMinY() const { return origin.y; }
  constexpr float getMidY() const { return origin.y + size.height / 2; }
  constexpr float getMaxY() const { return origin.y + size.height; }

  // Edges included.
  constexpr bool containsPoint(Vec2 p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
  }
  // Tests for a gap on either axis and negates it, so touching edges count: spans 0 to 10 and 10
  // to 20 intersect.
  constexpr bool intersectsRect(const Rect& o) const {
    return !(getMaxX() < o.getMinX() || o.getMaxX() < getMinX() || getMaxY() < o.getMinY() ||
             o.getMaxY() < getMinY());
  }
  // The smallest rectangle holding both.
  Rect unionWithRect(const Rect& o) const;
  constexpr bool operator==(const Rect&) const = default;
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
  // The defaults form the identity, which is why identity can return an empty initialiser.
  float a = 1, b = 0, c = 0, d = 1;
  float tx = 0, ty = 0;

  static constexpr AffineTransform identity() { return {}; }

  // With a = d = 2, b = c = 0 and tx = 5, the point (1, 1) lands on (7, 2).
  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Bounding box of the transformed rectangle.
  Rect apply(const Rect& r) const;
  // this applied after `other`: result(p) = this(other(p)).
  AffineTransform after(const AffineTransform& other) const;
  // Gives the identity when the determinant is 0, so a caller can't tell that case from the result
  // alone.
  AffineTransform inverted() const;
  AffineTransform translated(float x, float y) const;
  bool operator==(const AffineTransform&) const = default;
};

}  // namespace engine
