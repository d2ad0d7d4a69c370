/*
 * Builds frame records that share ownership of their texture, and works out the texels a frame
 * covers.
 */
#include "engine/scene/SpriteFrame.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect) {
  return create(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
  auto* frame = new SpriteFrame();
  frame->texture_ = texture;
  frame->rect_ = rect;
  frame->rotated_ = rotated;
  frame->offset_ = offset;
  frame->originalSize_ = originalSize;
  frame->autorelease();
  return frame;
}

Rect SpriteFrame::getTextureRegion() const {
  if (!rotated_) return rect_;
  // The origin stays put and only the sides swap: a rotated 30x50 picture at (10,20) covers 50x30
  // texels from (10,20).
  return Rect(rect_.origin, Size(rect_.size.height, rect_.size.width));
}

}  // namespace engine
