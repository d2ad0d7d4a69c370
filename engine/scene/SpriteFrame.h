#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Texture2D.h"

namespace engine {

// One picture inside a texture, usually one entry of a sprite sheet: where it lies in the texture,
// whether the sheet stores it turned, and how the sheet tool trimmed it.
//
// - rect: the region in texture pixels (origin top-left, y down). Its size is the picture's own
//   (upright) size; a rotated frame covers rect.size.height x rect.size.width texels from the
//   origin, see getTextureRegion().
// - rotated: the picture is stored turned 90 degrees clockwise. The picture's left edge (bottom to
//   top) runs along the region's top edge (left to right); its bottom-left corner is the region's
//   top-left corner and its top-right corner the region's bottom-right corner.
// - originalSize: the untrimmed picture size, the content size of a sprite showing the frame.
// - offset: centre of the trimmed picture minus centre of the untrimmed one, in points, y up. A
//   sprite draws the trimmed picture with its lower-left corner at
//   (originalSize - rect.size) / 2 + offset in its own content space.
class SpriteFrame : public Ref {
 public:
  // The untrimmed, upright picture at `rect`.
  static SpriteFrame* create(Texture2D* texture, const Rect& rect);
  static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                             const Size& originalSize);

  Texture2D* getTexture() const { return texture_.get(); }
  void setTexture(Texture2D* texture) { texture_ = texture; }
  const Rect& getRect() const { return rect_; }
  void setRect(const Rect& rect) { rect_ = rect; }
  bool isRotated() const { return rotated_; }
  void setRotated(bool rotated) { rotated_ = rotated; }
  const Vec2& getOffset() const { return offset_; }
  void setOffset(const Vec2& offset) { offset_ = offset; }
  const Size& getOriginalSize() const { return originalSize_; }
  void setOriginalSize(const Size& size) { originalSize_ = size; }
  // The texels the frame covers: rect, with width and height swapped when rotated.
  Rect getTextureRegion() const;

  // The name it is known by in the frame cache (for the scene dump); "" when made in code.
  const std::string& getName() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

 private:
  SpriteFrame() = default;

  RefPtr<Texture2D> texture_;
  Rect rect_;
  bool rotated_ = false;
  Vec2 offset_;
  Size originalSize_;
  std::string name_;
};

}  // namespace engine
