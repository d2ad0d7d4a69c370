/*
 * Draws shapes, lines and captions by first building a coverage mask and then blending a paint
 * through it. Paths and points arrive in drawing coordinates; they are moved by the origin before
 * rasterizing, and composite() moves each pixel back to look up its paint. Gradients thus stay
 * fixed to the drawing wherever the origin lies. composite() itself takes coverage already in
 * picture pixels.
 */
#include "Painter.h"

#include <algorithm>
#include <cmath>

#ifndef MOSSBERRY_FONT_DIR
// Used only if the build does not define the folder itself.
#define MOSSBERRY_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace assets {

Coverage Painter::coverage(const Path& path) const {
  return Coverage::of(path.translated(origin_.x, origin_.y), width(), height());
}

void Painter::fill(const Path& path, const Paint& paint) {
  composite(coverage(path), paint);
}

void Painter::fillClipped(const Path& path, const Paint& paint, const Path& clip) {
  Coverage inside = coverage(path);
  inside.intersect(coverage(clip));
  composite(inside, paint);
}

void Painter::stroke(const Path& path, float width, const Paint& paint) {
  // Each contour is blended on its own, so a translucent paint builds up where outlines of
  // different contours overlap.
  for (const Path::Contour& contour : path.contours()) composite(lineCoverage(contour, width, true), paint);
}

void Painter::line(const std::vector<Vec2>& points, float width, const Paint& paint) {
  composite(lineCoverage(points, width, false), paint);
}

void Painter::shape(const Path& path, const Paint& fill, float outline, Color4F ink) {
  this->fill(path, fill);
  if (outline > 0) stroke(path, outline, ink);
}

void Painter::composite(const Coverage& coverage, const Paint& paint) {
  for (int y = coverage.y(); y < coverage.y() + coverage.height(); ++y) {
    for (int x = coverage.x(); x < coverage.x() + coverage.width(); ++x) {
      float c = coverage.at(x, y);
      // The half pixel samples the paint at the pixel's centre.
      if (c > 0.f) target_.blendPixel(x, y, paint.at(x + 0.5f - origin_.x, y + 0.5f - origin_.y), c);
    }
  }
}

Coverage Painter::lineCoverage(const std::vector<Vec2>& line, float width, bool closed) const {
  if (line.empty()) return {};
  std::vector<Vec2> points = line;
  for (Vec2& point : points) point += origin_;
  engine::Rect box = Path(points).bounds();
  float half = width / 2;
  // The box takes in half the line width plus a margin for partly covered edge pixels, cut to the
  // picture.
  int x0 = std::max(0, static_cast<int>(std::floor(box.getMinX() - half)) - 1);
  int y0 = std::max(0, static_cast<int>(std::floor(box.getMinY() - half)) - 1);
  int x1 = std::min(this->width(), static_cast<int>(std::ceil(box.getMaxX() + half)) + 2);
  int y1 = std::min(height(), static_cast<int>(std::ceil(box.getMaxY() + half)) + 2);
  Coverage out(x0, y0, x1 - x0, y1 - y0);
  // Three points make three segments when closed, the last one returning to the first point, but
  // two when open.
  std::size_t segments = closed ? points.size() : points.size() - 1;
  for (std::size_t i = 0; i < segments; ++i) {
    Vec2 a = points[i], b = points[(i + 1) % points.size()];
    // Points that nearly coincide give no usable direction for a band; the discs below still mark
    // them.
    if (a.distance(b) > 1e-3f) out.unite(Coverage::of(Path::band({a, b}, width), this->width(), height()));
  }
  // Discs fill the gaps between bands at corners and round the open ends. Uniting keeps the larger
  // coverage, so overlaps do not get denser.
  for (Vec2 joint : points) out.unite(Coverage::of(Path::circle(joint, half), this->width(), height()));
  return out;
}

void Painter::text(std::string_view words, float size, Vec2 centre, const Paint& fill, float outline,
                   Color4F ink) {
  const Font& font = captionFont();
  Font::Extent extent = font.measure(words, size);
  // Capitals fill about 0.73 of the ascent: centre on them rather than on the line box.
  float baseline = centre.y + size * 0.36f;
  Coverage glyphs = font.render(words, size, centre.x + origin_.x - extent.width / 2, baseline + origin_.y,
                                width(), height());
  // The grown glyphs go down first, so the fill covers all but their rim.
  if (outline > 0) composite(glyphs.dilated(static_cast<int>(std::lround(outline))), ink);
  composite(glyphs, fill);
}

// The first call in a thread loads the font and may throw. The reference must not outlive that
// thread.
const Font& captionFont() {
  // One per thread: parts of the pack are drawn side by side, and a FreeType face serves one thread.
  thread_local const Font font(std::string(MOSSBERRY_FONT_DIR) + "/DejaVuSans-Bold.ttf");
  return font;
}

}  // namespace assets
