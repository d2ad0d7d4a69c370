/*
 * Blends colours and works out a paint's colour at a point. The gradient factories store two
 * colours and two points, which at() turns into a blend factor from 0 to 1.
 */
#include "Paint.h"

#include <algorithm>

namespace assets {

// Alpha is blended like the other channels, and t is not clamped here.
Color4F mix(Color4F a, Color4F b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color4F lighter(Color4F c, float amount) {
  return mix(c, {1, 1, 1, c.a}, amount);
}
Color4F darker(Color4F c, float amount) {
  return mix(c, {0, 0, 0, c.a}, amount);
}
Color4F withAlpha(Color4F c, float alpha) {
  return {c.r, c.g, c.b, alpha};
}

Paint Paint::linear(engine::Vec2 from, Color4F first, engine::Vec2 to, Color4F second) {
  Paint paint(first);
  paint.kind = Kind::Linear;
  paint.second = second;
  paint.from = from;
  paint.to = to;
  return paint;
}

Paint Paint::radial(engine::Vec2 centre, Color4F inner, float radius, Color4F outer) {
  Paint paint(inner);
  paint.kind = Kind::Radial;
  paint.second = outer;
  paint.from = centre;
  // Any point at distance radius would do, as at() uses only the length of to - from.
  paint.to = centre + engine::Vec2(radius, 0);
  return paint;
}

Color4F Paint::at(float x, float y) const {
  engine::Vec2 p(x, y);
  switch (kind) {
    case Kind::Solid:
      return first;
    case Kind::Linear: {
      engine::Vec2 axis = to - from;
      // Projects the point onto the axis: from (0,0) to (10,0), the point (5,3) gives 50 / 100 =
      // 0.5. The lower bound avoids dividing by zero when both ends coincide.
      float t = (p - from).dot(axis) / std::max(axis.dot(axis), 1e-6f);
      return mix(first, second, std::clamp(t, 0.f, 1.f));
    }
    case Kind::Radial: {
      float t = (p - from).length() / std::max((to - from).length(), 1e-6f);
      return mix(first, second, std::clamp(t, 0.f, 1.f));
    }
  }
  return first;
}

}  // namespace assets
