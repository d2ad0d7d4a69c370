/*
 * Keeps which part of which texture a sprite shows, and turns that into a quad for drawing. The
 * factories run an init method that ends in either setSpriteFrame or setTextureRect, and both
 * store the rectangle, rotation, trim offset and content size through showRect. The two differ in
 * frame_: setSpriteFrame records the frame, while setting a rectangle clears it, so frame_ never
 * names a picture that was since replaced that way. getQuad reads the stored state and applies
 * trim, rotation and flips without changing it.
 */
#include "engine/scene/Sprite.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

namespace engine {

namespace {

constexpr const char* kLogTag = "Sprite";

// Accepts null, so the init methods can work out the rectangle before the texture itself is
// checked.
Rect wholeTexture(const Texture2D* texture) {
  return texture ? Rect(Vec2(), texture->getContentSize()) : Rect();
}

SpriteFrame* frameNamed(const std::string& name) {
  SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
  if (!frame) warnf(kLogTag, "no sprite frame '%s'", name.c_str());
  return frame;
}

Texture2D* textureOfFile(const std::string& file) {
  Texture2D* texture = TextureCache::getInstance()->addImage(file);
  if (!texture) warnf(kLogTag, "no picture '%s'", file.c_str());
  return texture;
}

}  // namespace

// --- Making ------------------------------------------------------------------------------------

Sprite::Sprite() = default;

Sprite::~Sprite() = default;

Sprite* Sprite::create() {
  auto* sprite = new Sprite();
  return finishCreate(sprite, sprite->init());
}

Sprite* Sprite::create(const std::string& file) {
  auto* sprite = new Sprite();
  return finishCreate(sprite, sprite->initWithFile(file));
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
  auto* sprite = new Sprite();
  return finishCreate(sprite, sprite->initWithFile(file, rect));
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
  auto* sprite = new Sprite();
  return finishCreate(sprite, sprite->initWithTexture(texture));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
  auto* sprite = new Sprite();
  return finishCreate(sprite, sprite->initWithTexture(texture, rect, rotated));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
  auto* sprite = new Sprite();
  return finishCreate(sprite, sprite->initWithSpriteFrame(frame));
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
  auto* sprite = new Sprite();
  return finishCreate(sprite, sprite->initWithSpriteFrameName(name));
}

bool Sprite::init() {
  setAnchorPoint({0.5f, 0.5f});
  return true;
}

bool Sprite::initWithTexture(Texture2D* texture) {
  return initWithTexture(texture, wholeTexture(texture), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
  // A failed file lookup arrives here as a null texture, which makes the init fail. The qualified
  // call keeps a subclass's own init() from running, which could lead back into this method.
  if (!texture || !Sprite::init()) return false;  // not virtual: subclass inits call these
  texture_ = texture;
  setTextureRect(rect, rotated, rect.size);
  return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
  if (!frame || !frame->getTexture() || !Sprite::init()) return false;
  // Virtual, so a subclass that overrides setSpriteFrame also sees the first frame.
  setSpriteFrame(frame);
  return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
  return initWithSpriteFrame(frameNamed(name));
}

bool Sprite::initWithFile(const std::string& file) {
  return initWithTexture(textureOfFile(file));
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
  return initWithTexture(textureOfFile(file), rect, false);
}

void Sprite::describe(ValueMap& fields) const {
  Node::describe(fields);
  // A frame name takes precedence over the path; a frame without a name falls through to its
  // texture.
  if (frame_ && !frame_->getName().empty()) {
    fields["frame"] = frame_->getName();
  } else if (texture_) {
    std::string path = texture_->getPath();
    std::string root = FileUtils::getInstance()->getAssetRoot();
    // With the root "assets/", the path "assets/ui/a.png" is reported as "ui/a.png"; a path
    // outside the root stays whole.
    if (path.starts_with(root)) path.erase(0, root.size());
    fields["texture"] = path;
  }
  if (flippedX_) fields["flippedX"] = true;
  if (flippedY_) fields["flippedY"] = true;
}

// --- Picture -----------------------------------------------------------------------------------

void Sprite::setSpriteFrame(SpriteFrame* frame) {
  if (!frame) return;
  RefPtr<SpriteFrame> keep = frame;  // the frame may be the one this sprite holds alone
  texture_ = frame->getTexture();
  // showRect is used rather than setTextureRect, which would drop the trim offset and clear
  // frame_.
  showRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize(), frame->getOffset());
  frame_ = frame;
}

void Sprite::setSpriteFrame(const std::string& name) {
  if (SpriteFrame* frame = frameNamed(name)) setSpriteFrame(frame);
}

// Compares what is shown, not the frame pointer, so a different frame object with equal values
// also matches. Changing the content size afterwards makes this false, while flips have no effect
// on it.
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
  return frame && frame->getTexture() == texture_.get() && frame->getRect() == rect_ &&
         frame->isRotated() == rectRotated_ && frame->getOffset() == unflippedOffset_ &&
         frame->getOriginalSize() == getContentSize();
}

void Sprite::setTexture(Texture2D* texture) {
  if (texture == texture_.get()) return;
  texture_ = texture;
  // The old frame belongs to the previous texture and no longer describes what is shown.
  frame_ = nullptr;
  // An empty size means that no rectangle was chosen yet, as after create() without arguments.
  if (rect_.size == Size()) setTextureRect(wholeTexture(texture));
}

void Sprite::setTexture(const std::string& file) {
  if (Texture2D* texture = textureOfFile(file)) {
    setTexture(texture);
    // Needed because setTexture(Texture2D*) keeps an existing rectangle, and returns at once when
    // the texture is the same.
    setTextureRect(wholeTexture(texture));
  }
}

void Sprite::setTextureRect(const Rect& rect) {
  setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
  // With a zero offset the rectangle sits centred in the untrimmed box.
  showRect(rect, rotated, untrimmedSize, Vec2());
  frame_ = nullptr;
}

// Leaves frame_ to the callers, since one of them sets it and the other clears it.
void Sprite::showRect(const Rect& rect, bool rotated, const Size& untrimmedSize, const Vec2& offset) {
  rect_ = rect;
  rectRotated_ = rotated;
  unflippedOffset_ = offset;
  setContentSize(untrimmedSize);
}

// Centres the trimmed picture in the content box, then shifts it by the trim offset. A 60 x 40
// picture in a 100 x 80 box starts at (20, 20); the offset (10, -5) moves it to (30, 15). Flipped
// in x, the offset becomes (-10, -5) and the corner (10, 15), so the trimmed margins are mirrored
// too.
Vec2 Sprite::getOffsetPosition() const {
  Vec2 offset(flippedX_ ? -unflippedOffset_.x : unflippedOffset_.x,
              flippedY_ ? -unflippedOffset_.y : unflippedOffset_.y);
  const Size& box = getContentSize();
  return Vec2((box.width - rect_.size.width) / 2, (box.height - rect_.size.height) / 2) + offset;
}

// --- Drawing -----------------------------------------------------------------------------------

Sprite::Quad Sprite::getQuad() const {
  // These indices follow the corner order promised by Quad, and serve both arrays.
  enum { kBottomLeft, kBottomRight, kTopRight, kTopLeft };
  Quad quad;
  Vec2 origin = getOffsetPosition();
  // The size is that of the upright picture even when it is stored rotated: a 60 x 40 picture then
  // covers 40 texels across and 60 down, which is why w is added to y and h to x below.
  float w = rect_.size.width, h = rect_.size.height;
  quad.positions[kBottomLeft] = origin;
  quad.positions[kBottomRight] = origin + Vec2(w, 0);
  quad.positions[kTopRight] = origin + Vec2(w, h);
  quad.positions[kTopLeft] = origin + Vec2(0, h);

  float x = rect_.origin.x, y = rect_.origin.y;
  if (rectRotated_) {
    // Stored turned clockwise: the picture's bottom edge runs down the region's left edge.
    quad.texels[kBottomLeft] = {x, y};
    quad.texels[kBottomRight] = {x, y + w};
    quad.texels[kTopRight] = {x + h, y + w};
    quad.texels[kTopLeft] = {x + h, y};
  } else {
    // Texel y grows downwards, so the bottom corners take y + h.
    quad.texels[kBottomLeft] = {x, y + h};
    quad.texels[kBottomRight] = {x + w, y + h};
    quad.texels[kTopRight] = {x + w, y};
    quad.texels[kTopLeft] = {x, y};
  }
  // Flips exchange texels only; the positions already contain the mirrored trim offset. With both
  // flips set, each corner ends up with the texel of the opposite one, which is a half turn.
  if (flippedX_) {
    std::swap(quad.texels[kBottomLeft], quad.texels[kBottomRight]);
    std::swap(quad.texels[kTopLeft], quad.texels[kTopRight]);
  }
  if (flippedY_) {
    std::swap(quad.texels[kBottomLeft], quad.texels[kTopLeft]);
    std::swap(quad.texels[kBottomRight], quad.texels[kTopRight]);
  }
  return quad;
}

}  // namespace engine
