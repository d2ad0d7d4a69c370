/*
 * Keeps a picture twice: in pixels_, which clearing and drawing change, and in the texture, which
 * publish overwrites from it. Between begin and end the copying is held back, so any number of
 * draws costs one copy; outside that span each clear or draw publishes at once.
 */
#include "engine/scene/RenderTexture.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/base/StringFormat.h"
#include "engine/platform/Image.h"

namespace engine {

RenderTexture* RenderTexture::create(int width, int height) {
  return create(width, height, Services::nodeDrawer());
}

RenderTexture* RenderTexture::create(int width, int height, NodeDrawer drawer) {
  auto* texture = new RenderTexture();
  return finishCreate(texture, texture->initWithSize(width, height, std::move(drawer)));
}

bool RenderTexture::initWithSize(int width, int height, NodeDrawer drawer) {
  if (!Node::init()) return false;
  drawer_ = std::move(drawer);
  // The sign tests come first, and the cast makes the multiplication run in size_t, so large sizes
  // do not overflow int.
  if (width <= 0 || height <= 0 || static_cast<std::size_t>(width) * height > Image::kMaxPixels) {
    warnf("RenderTexture", "cannot make a %d x %d picture", width, height);
    return false;
  }
  pixels_.resize(width, height);
  pixels_.clear(Color4B(0, 0, 0, 0));
  // Counts across all render textures, so two of the same size still get different names.
  static unsigned serial = 0;
  std::string name = formatString("RenderTexture#%u", ++serial);
  texture_ = Texture2D::createWithPixels(
      std::vector<std::uint32_t>(pixels_.data(), pixels_.data() + width * height), width, height, name);
  sprite_ = Sprite::createWithTexture(texture_);
  sprite_->setFlippedY(true);
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
  sprite_->setPosition(Vec2(width / 2.f, height / 2.f));
  addChild(sprite_);
  return true;
}

// Does not clear: earlier drawing stays and new nodes go on top.
void RenderTexture::begin() {
  drawing_ = true;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
  // Must precede the clear, which would otherwise publish at once.
  begin();
  clear(r, g, b, a);
}

void RenderTexture::clear(float r, float g, float b, float a) {
  pixels_.clear(Color4F(r, g, b, a).toColor4B());
  if (!drawing_) publish();
}

void RenderTexture::drawNode(Node* node) {
  if (!node) return;
  if (drawer_) drawer_(*node, pixels_);
  if (!drawing_) publish();
}

void RenderTexture::end() {
  drawing_ = false;
  publish();
}

void RenderTexture::publish() {
  std::vector<std::uint32_t>& target = texture_->getMutablePixels();
  // The count comes from the texture, so pixels_ must hold at least as many; initWithSize makes
  // both width x height.
  std::copy(pixels_.data(), pixels_.data() + target.size(), target.begin());
}

}  // namespace engine
