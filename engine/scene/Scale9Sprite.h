#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeVisitor.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

// A picture that stretches without distorting its border: the nine-slice sprite.
//
// The insets cut the picture into a 3 x 3 grid. Drawn at any content size (the preferred size),
// the four corners keep their size, the edges stretch along one axis and the centre along both.
// When the content is smaller than two opposite insets, those two shrink in proportion. Insets
// are in picture pixels; `setCapInsets` takes the centre rectangle (origin at the picture's
// top-left corner, y down, as sprite-sheet tools give it); without insets the picture is cut in
// thirds. A nine-slice sprite without a picture (`create()`) draws nothing and only has a size: the
// stretchable nothing behind a text button. Anchor: the centre.
//
//   auto* panel = Scale9Sprite::create("panel.png", Rect(20, 20, 60, 60));
//   panel->setPreferredSize(Size(400, 250));
//
// A renderer draws `getSlices()` like sprite quads (positions in content space, texels in the
// texture, the frame's rotation already applied) from getTexture(), modulated by the displayed
// colour and opacity. A trimmed sheet frame is treated as its trimmed rectangle.
class Scale9Sprite : public Node {
 public:
  // --- Making -----------------------------------------------------------------------------
  static Scale9Sprite* create();
  // The whole picture file; null and a log line when it cannot be loaded.
  static Scale9Sprite* create(const std::string& file, const Rect& capInsets = Rect());
  static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
  // Null and a log line when the frame cache has no frame of that name.
  static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect());

  const char* kindName() const override { return "Scale9Sprite"; }
  void accept(NodeVisitor& visitor) const override { visitor.visit(*this); }

  // --- Picture ----------------------------------------------------------------------------
  // Null clears the picture; the insets are kept.
  void setSpriteFrame(SpriteFrame* frame);
  SpriteFrame* getSpriteFrame() const { return frame_.get(); }
  Texture2D* getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }
  // The picture's own size in pixels (0 x 0 without one).
  Size getOriginalSize() const;

  // --- Insets (picture pixels) ------------------------------------------------------------
  void setCapInsets(const Rect& centre);
  Rect getCapInsets() const;
  void setInsetLeft(float inset) { insetLeft_ = inset; }
  float getInsetLeft() const { return insetLeft_; }
  void setInsetRight(float inset) { insetRight_ = inset; }
  float getInsetRight() const { return insetRight_; }
  void setInsetTop(float inset) { insetTop_ = inset; }
  float getInsetTop() const { return insetTop_; }
  void setInsetBottom(float inset) { insetBottom_ = inset; }
  float getInsetBottom() const { return insetBottom_; }

  // --- Size -------------------------------------------------------------------------------
  // The drawn size; the same as the content size.
  void setPreferredSize(const Size& size) { setContentSize(size); }
  Size getPreferredSize() const { return getContentSize(); }

  // --- What a renderer reads --------------------------------------------------------------
  // Up to nine quads, bottom row first, left to right; empty slices are left out.
  std::vector<Sprite::Quad> getSlices() const;

 protected:
  Scale9Sprite() = default;
  bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);

 private:
  // The texel of a picture point (pixels from its top-left corner, y down).
  Vec2 texelAt(float u, float v) const;

  RefPtr<SpriteFrame> frame_;
  float insetLeft_ = 0, insetRight_ = 0, insetTop_ = 0, insetBottom_ = 0;
};

}  // namespace engine
