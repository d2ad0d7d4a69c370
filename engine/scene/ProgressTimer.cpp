/*
 * Works out which part of a sprite's picture a percentage uncovers, and the quad to draw for it.
 * The settings are clamped as they are stored, so the geometry can rely on fractions within 0 to
 * 1. Each axis is solved separately as a fraction, scaled to the content size, then cut to the
 * sprite's actual picture with matching texels. Nothing is cached, so a changed setting shows at
 * the next read.
 */
#include "engine/scene/ProgressTimer.h"

#include <algorithm>

namespace engine {

namespace {

// The shown span [start, start + extent] of one axis.
void axisSpan(float midpoint, float rate, float progress, float& start, float& extent) {
  // With midpoint 0.5, rate 1 and progress 0.4 the extent is 0.4 and the start 0.5 x 0.6 = 0.3, so
  // 0.3 to 0.7 shows. Rate 0 gives extent 1 and start 0 at any progress.
  extent = 1 - rate + rate * progress;
  start = midpoint * (1 - extent);
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
  auto* timer = new ProgressTimer();
  return finishCreate(timer, timer->initWithSprite(sprite));
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setSprite(sprite);
  return true;
}

void ProgressTimer::describe(ValueMap& fields) const {
  Node::describe(fields);
  fields["percentage"] = Value(percentage_);
}

void ProgressTimer::setMidpoint(Vec2 midpoint) {
  midpoint_ = Vec2(std::clamp(midpoint.x, 0.f, 1.f), std::clamp(midpoint.y, 0.f, 1.f));
}

void ProgressTimer::setBarChangeRate(Vec2 rate) {
  barChangeRate_ = Vec2(std::clamp(rate.x, 0.f, 1.f), std::clamp(rate.y, 0.f, 1.f));
}

void ProgressTimer::setPercentage(float percentage) {
  percentage_ = std::clamp(percentage, 0.f, 100.f);
}

void ProgressTimer::setSprite(Sprite* sprite) {
  sprite_ = sprite;
  // The size is read once here; if the sprite's size changes later, set the sprite again. Null
  // gives an empty size, so nothing is visible.
  setContentSize(sprite ? sprite->getContentSize() : Size());
}

Rect ProgressTimer::getVisibleFraction() const {
  const float progress = percentage_ / 100;
  Rect fraction;
  axisSpan(midpoint_.x, barChangeRate_.x, progress, fraction.origin.x, fraction.size.width);
  axisSpan(midpoint_.y, barChangeRate_.y, progress, fraction.origin.y, fraction.size.height);
  return fraction;
}

Rect ProgressTimer::getVisibleRect() const {
  const Rect fraction = getVisibleFraction();
  const Size size = getContentSize();
  return Rect(fraction.origin.x * size.width, fraction.origin.y * size.height,
              fraction.size.width * size.width, fraction.size.height * size.height);
}

bool ProgressTimer::hasVisiblePart() const {
  const Rect visible = getVisibleRect();
  return sprite_ && sprite_->getTexture() && visible.size.width > 0 && visible.size.height > 0;
}

Sprite::Quad ProgressTimer::getQuad() const {
  Sprite::Quad out;
  if (!sprite_) return out;
  // The sprite's picture is an axis-aligned rectangle of its content space (a trimmed frame may be
  // smaller than the content); its texels vary linearly across it.
  const Sprite::Quad picture = sprite_->getQuad();
  // Corners 0 and 2 are opposite, lowest and highest; the clamps below need them in that order.
  const Vec2 low = picture.positions[0];
  const Vec2 high = picture.positions[2];
  const Rect visible = getVisibleRect();
  // If the picture spans 10 to 90 of a content 100 wide, a bar at 5% from the left covers 0 to 5.
  // Both edges clamp to 10 and the quad has no width, although hasVisiblePart() can still be true.
  const float x0 = std::clamp(visible.getMinX(), low.x, high.x),
              x1 = std::clamp(visible.getMaxX(), low.x, high.x);
  const float y0 = std::clamp(visible.getMinY(), low.y, high.y),
              y1 = std::clamp(visible.getMaxY(), low.y, high.y);
  auto texelAt = [&](float x, float y) {
    // The check avoids dividing by zero when the picture has no width.
    const float s = high.x > low.x ? (x - low.x) / (high.x - low.x) : 0;
    const float t = high.y > low.y ? (y - low.y) / (high.y - low.y) : 0;
    // Corner 0 to 1 is the step along x and corner 0 to 3 the step along y. Using both as vectors
    // keeps mirrored or turned texels right.
    return picture.texels[0] + (picture.texels[1] - picture.texels[0]) * s +
           (picture.texels[3] - picture.texels[0]) * t;
  };
  const Vec2 corners[4] = {Vec2(x0, y0), Vec2(x1, y0), Vec2(x1, y1), Vec2(x0, y1)};
  for (int i = 0; i < 4; ++i) {
    out.positions[i] = corners[i];
    out.texels[i] = texelAt(corners[i].x, corners[i].y);
  }
  return out;
}

}  // namespace engine
