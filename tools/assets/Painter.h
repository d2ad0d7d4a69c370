#pragma once

#include <string_view>
#include <vector>

#include "Coverage.h"
#include "Font.h"
#include "Paint.h"
#include "Path.h"
#include "Picture.h"

namespace assets {

// The dark outline colour of every drawn object.
inline constexpr Color4F kInk = rgb(0x2a2438);

// Draws anti-aliased shapes and text into a picture.
//
//   Picture picture(200, 120);
//   Painter painter(picture);
//   painter.shape(Path::roundedRect(10, 10, 180, 100, 20), rgb(0xe8413c));  // filled, outlined
//   painter.text("GO", 48, {100, 60}, rgb(0xffffff));
class Painter {
 public:
  explicit Painter(Picture& target) : target_(target) {}

  Picture& target() { return target_; }
  int width() const { return target_.width(); }
  int height() const { return target_.height(); }
  // Where the drawing's (0, 0) lands in the picture: lets one drawing, made in the coordinates of a
  // larger picture, be drawn alone into a small frame around one of its points.
  void setOrigin(Vec2 origin) { origin_ = origin; }
  Vec2 origin() const { return origin_; }

  void fill(const Path& path, const Paint& paint);
  // Fills only where `clip` covers too (a highlight inside a body, stripes on a balloon).
  void fillClipped(const Path& path, const Paint& paint, const Path& clip);
  // A line of the given width along every contour, centred on it, with round corners.
  void stroke(const Path& path, float width, const Paint& paint);
  // An open line with round ends.
  void line(const std::vector<Vec2>& points, float width, const Paint& paint);
  // The usual drawn object: filled, then outlined in ink.
  void shape(const Path& path, const Paint& fill, float outline = 4.f, Color4F ink = kInk);
  void composite(const Coverage& coverage, const Paint& paint);

  // Text centred on `centre` (its middle height between ascent and baseline), optionally outlined.
  void text(std::string_view words, float size, Vec2 centre, const Paint& fill, float outline = 0.f,
            Color4F ink = kInk);

  // Coverage of a path in this painter's coordinates (for combining shapes before painting).
  Coverage coverage(const Path& path) const;
  // Coverage of a line of the given width along the points (closed: back to the first one).
  Coverage lineCoverage(const std::vector<Vec2>& points, float width, bool closed) const;

 private:
  Picture& target_;
  Vec2 origin_;
};

// The font that captions in pictures use.
const Font& captionFont();

}  // namespace assets
