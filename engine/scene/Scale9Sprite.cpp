/*
 * Cuts a sprite frame into a 3 x 3 grid and turns it into textured quads that fill the node's
 * content size. The factories obtain a frame, if there is one, and hand it to initWithSpriteFrame,
 * which derives the four insets and the first content size from it. getSlices computes its quads
 * anew from the frame, insets and content size at each call, so a change to any of them shows in
 * the next result. Picture coordinates run y down and content coordinates y up; getSlices is where
 * the two meet.
 */
#include "engine/scene/Scale9Sprite.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

namespace engine {

namespace {

// Cuts a length into three spans: the two ends keep their size while they fit, else they shrink
// in proportion and the middle vanishes.
struct Spans {
  float start, middle, end;
};

// With length 30 and ends 20 and 40 the scale is 0.5, giving 10, 0 and 20; with length 100 the
// same ends leave a middle of 40. The `start + end > 0` test keeps two zero ends away from the
// division.
Spans fitSpans(float length, float start, float end) {
  if (start + end > length && start + end > 0) {
    const float scale = length / (start + end);
    return {start * scale, 0, end * scale};
  }
  return {start, length - start - end, end};
}

}  // namespace

Scale9Sprite* Scale9Sprite::create() {
  auto* sprite = new Scale9Sprite();
  return finishCreate(sprite, sprite->initWithSpriteFrame(nullptr, Rect()));
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
  Texture2D* texture = TextureCache::getInstance()->addImage(file);
  if (!texture) return nullptr;
  return createWithSpriteFrame(SpriteFrame::create(texture, Rect(Vec2(), texture->getContentSize())),
                               capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
  if (!frame) return nullptr;
  auto* sprite = new Scale9Sprite();
  return finishCreate(sprite, sprite->initWithSpriteFrame(frame, capInsets));
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
  SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
  if (!frame) {
    warnf("Scale9Sprite", "no sprite frame \"%s\"", name.c_str());
    return nullptr;
  }
  return createWithSpriteFrame(frame, capInsets);
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  // The frame must be stored first: the insets and the initial content size are both measured from
  // its rectangle.
  setSpriteFrame(frame);
  setCapInsets(capInsets);
  setContentSize(getOriginalSize());
  return true;
}

// The content size stays as it was, so a new picture is stretched to the size already set.
void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
  frame_ = frame;
}

Size Scale9Sprite::getOriginalSize() const {
  return frame_ ? frame_->getRect().size : Size();
}

void Scale9Sprite::setCapInsets(const Rect& centre) {
  const Size picture = getOriginalSize();
  // An empty centre, which is also the default argument, selects thirds. Without a picture the
  // size is 0 x 0 and so all four insets become 0.
  if (centre.size.width <= 0 || centre.size.height <= 0) {
    insetLeft_ = insetRight_ = picture.width / 3;
    insetTop_ = insetBottom_ = picture.height / 3;
    return;
  }
  // Insets are distances from the picture's sides: in a 100 x 100 picture the centre (20, 30, 60,
  // 50) gives left 20, top 30, right 20 and bottom 20.
  insetLeft_ = centre.getMinX();
  insetTop_ = centre.getMinY();
  insetRight_ = std::max(0.f, picture.width - centre.getMaxX());
  insetBottom_ = std::max(0.f, picture.height - centre.getMaxY());
}

Rect Scale9Sprite::getCapInsets() const {
  const Size picture = getOriginalSize();
  return Rect(insetLeft_, insetTop_, picture.width - insetLeft_ - insetRight_,
              picture.height - insetTop_ - insetBottom_);
}

Vec2 Scale9Sprite::texelAt(float u, float v) const {
  const Rect& rect = frame_->getRect();
  // A rotated frame is stored turned clockwise, so moving right in the picture moves down in the
  // texture, and moving down in the picture moves left. The rectangle's size is still that of the
  // upright picture, hence its height is used along x.
  if (frame_->isRotated()) return Vec2(rect.origin.x + (rect.size.height - v), rect.origin.y + u);
  return Vec2(rect.origin.x + u, rect.origin.y + v);
}

std::vector<Sprite::Quad> Scale9Sprite::getSlices() const {
  std::vector<Sprite::Quad> slices;
  if (!frame_) return slices;
  const Size picture = getOriginalSize();
  const Size size = getContentSize();
  // Source columns (left to right) and rows (top to bottom) in picture pixels.
  const float sourceX[4] = {0, insetLeft_, picture.width - insetRight_, picture.width};
  const float sourceY[4] = {0, insetTop_, picture.height - insetBottom_, picture.height};
  // Destination columns (left to right) and rows (bottom to top) in content space.
  const Spans columns = fitSpans(size.width, insetLeft_, insetRight_);
  // Bottom comes before top because destination rows count upwards, while sourceY counts
  // downwards.
  const Spans rows = fitSpans(size.height, insetBottom_, insetTop_);
  const float destX[4] = {0, columns.start, columns.start + columns.middle, size.width};
  const float destY[4] = {0, rows.start, rows.start + rows.middle, size.height};
  for (int row = 0; row < 3; ++row) {  // bottom row first
    const int sourceRow = 2 - row;     // the picture's bottom row is its last
    for (int column = 0; column < 3; ++column) {
      const float x0 = destX[column], x1 = destX[column + 1], y0 = destY[row], y1 = destY[row + 1];
      const float u0 = sourceX[column], u1 = sourceX[column + 1];
      const float vTop = sourceY[sourceRow], vBottom = sourceY[sourceRow + 1];
      // Drops slices with no area, such as the edge of a zero inset or the middle after fitSpans
      // shrank the ends.
      if (x1 <= x0 || y1 <= y0 || u1 <= u0 || vBottom <= vTop) continue;
      Sprite::Quad quad;
      quad.positions[0] = Vec2(x0, y0);
      quad.positions[1] = Vec2(x1, y0);
      quad.positions[2] = Vec2(x1, y1);
      quad.positions[3] = Vec2(x0, y1);
      // Positions start at the bottom-left corner, which takes the larger v because v grows
      // downwards.
      quad.texels[0] = texelAt(u0, vBottom);
      quad.texels[1] = texelAt(u1, vBottom);
      quad.texels[2] = texelAt(u1, vTop);
      quad.texels[3] = texelAt(u0, vTop);
      slices.push_back(quad);
    }
  }
  return slices;
}

}  // namespace engine
