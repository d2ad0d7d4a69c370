#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/BlendFunc.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeVisitor.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Texture2D.h"

namespace engine {

// A node that shows one picture: a rectangle of a texture, usually a sprite frame of a sheet.
//
// A sprite is light: it points at a shared texture (retained) and says which part of it to show,
// how (flips, colour, opacity, blend) and where (its node transform). Its anchor is its centre and
// its content size is the untrimmed size of what it shows, so a trimmed sheet frame sits exactly
// where the untrimmed picture would.
//
//   Sprite* button = Sprite::createWithSpriteFrameName("Play_0.png");   // null when missing
//   Sprite* hand = Sprite::create("help_hand.png");
//   hand->setFlippedY(true);
//   hand->setOpacity(128);
//
// Drawing (what a renderer reads): getQuad() gives the four corners of the picture in the
// sprite's content space together with the texels they show, with the frame's rotation, trim
// offset and the flips already applied; the texture is getTexture() (premultiplied pixels); the
// colour to multiply by is getDisplayedColor() with getDisplayedOpacity(); getBlendFunc() picks
// alpha or additive blending. A sprite without a texture, or with an empty rectangle, draws nothing.
class Sprite : public Node {
 public:
  // --- Making -----------------------------------------------------------------------------
  // Empty: no texture, zero size; a frame or texture can be set later.
  static Sprite* create();
  // The whole picture file (through TextureCache); null and a log line when it cannot be loaded.
  static Sprite* create(const std::string& file);
  // A rectangle (texture pixels, origin top-left) of the picture file.
  static Sprite* create(const std::string& file, const Rect& rect);
  static Sprite* createWithTexture(Texture2D* texture);
  static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
  static Sprite* createWithSpriteFrame(SpriteFrame* frame);
  // The frame of that name in SpriteFrameCache; null and a log line when there is none.
  static Sprite* createWithSpriteFrameName(const std::string& name);
  ~Sprite() override;

  const char* kindName() const override { return "Sprite"; }
  void accept(NodeVisitor& visitor) const override { visitor.visit(*this); }
  // Adds "frame" (the frame's name) or "texture" (the file, relative to the asset root), and
  // "flippedX" / "flippedY" when set.
  void describe(ValueMap& fields) const override;

  // --- Picture ----------------------------------------------------------------------------
  // Shows the frame: its texture, rectangle, rotation and trim; content size = its original size.
  virtual void setSpriteFrame(SpriteFrame* frame);
  // By name from SpriteFrameCache; a missing name logs and changes nothing.
  void setSpriteFrame(const std::string& name);
  // The frame last set, or null when the picture was set by texture or rectangle since.
  SpriteFrame* getSpriteFrame() const { return frame_.get(); }
  // Whether the sprite shows exactly this frame's picture.
  bool isFrameDisplayed(const SpriteFrame* frame) const;

  // Changes the texture and keeps the rectangle; with no rectangle yet it shows the whole texture.
  virtual void setTexture(Texture2D* texture);
  // The picture file through TextureCache, shown whole; a file that cannot be loaded logs and
  // changes nothing.
  void setTexture(const std::string& file);
  Texture2D* getTexture() const { return texture_.get(); }
  // An upright, untrimmed rectangle of the texture; content size = its size.
  void setTextureRect(const Rect& rect);
  // A rectangle that may be stored rotated, shown in a content box of `untrimmedSize`.
  void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
  const Rect& getTextureRect() const { return rect_; }
  bool isTextureRectRotated() const { return rectRotated_; }
  // Centre of the trimmed picture minus centre of the untrimmed one (points, y up; before flips).
  const Vec2& getUnflippedOffset() const { return unflippedOffset_; }
  // Lower-left corner of the drawn picture in content space (trim offset and flips applied).
  Vec2 getOffsetPosition() const;

  // --- Flips ------------------------------------------------------------------------------
  // Mirrors the picture left-right / top-bottom inside the content box (the node is unchanged).
  void setFlippedX(bool flipped) { flippedX_ = flipped; }
  bool isFlippedX() const { return flippedX_; }
  void setFlippedY(bool flipped) { flippedY_ = flipped; }
  bool isFlippedY() const { return flippedY_; }

  // --- Blending ---------------------------------------------------------------------------
  // Colour and opacity are the node's (setColor, setOpacity; the displayed values cascade).
  void setBlendFunc(const BlendFunc& blend) { blendFunc_ = blend; }
  const BlendFunc& getBlendFunc() const { return blendFunc_; }

  // --- Drawing ----------------------------------------------------------------------------
  // Corners in the order bottom-left, bottom-right, top-right, top-left of the drawn picture.
  struct Quad {
    Vec2 positions[4];  // content space, points, y up
    Vec2 texels[4];     // texture pixels, origin at the texture's top-left corner, y down
  };
  Quad getQuad() const;

 protected:
  Sprite();
  bool init() override;
  bool initWithTexture(Texture2D* texture);
  bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
  bool initWithSpriteFrame(SpriteFrame* frame);
  bool initWithSpriteFrameName(const std::string& name);
  bool initWithFile(const std::string& file);
  bool initWithFile(const std::string& file, const Rect& rect);

 private:
  void showRect(const Rect& rect, bool rotated, const Size& untrimmedSize, const Vec2& offset);

  RefPtr<Texture2D> texture_;
  RefPtr<SpriteFrame> frame_;
  Rect rect_;
  bool rectRotated_ = false;
  Vec2 unflippedOffset_;
  bool flippedX_ = false;
  bool flippedY_ = false;
  BlendFunc blendFunc_;
};

}  // namespace engine
