/*
 * Draws the star count as one strip picture and hangs it on the layer beside a given point. The
 * factory stores the point, placement and alignment, then init has the strip drawn off screen and
 * positioned from its size. The star count is read once, during that drawing, so a later change of
 * the setting does not alter a strip already built.
 */
#include "puzzle/StarLayer.h"

#include "engine/base/Log.h"
#include "engine/platform/Settings.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/Director.h"

namespace {

constexpr const char* kTag = "StarLayer";

}  // namespace

StarLayer* StarLayer::LayerCreator(const std::string& text, float x, float y, StarPositionEnum placement,
                                   StarAligmentEmun alignment) {
  // The fields must be set before init runs, because init already draws by the alignment and
  // positions by the point and placement.
  auto* layer = new StarLayer();
  layer->text = text;
  layer->pointX = x;
  layer->pointY = y;
  layer->placement = placement;
  layer->alignment = alignment;
  return finishCreate(layer, layer->init());
}

bool StarLayer::init() {
  if (!LayerColor::init()) return false;
  engine::Sprite* strip = drawStrip();
  if (!strip) return true;  // logged: an empty layer, the game goes on
  strip->setPosition(stripPosition(strip->getContentSize()));
  addChild(strip, 0, kStripTag);
  return true;
}

engine::Sprite* StarLayer::drawStrip() const {
  engine::Sprite* measure = engine::Sprite::create(kColourBox);
  if (!measure) {
    engine::warnf(kTag, "no strip: the box picture %s is missing", kColourBox);
    return nullptr;
  }
  const engine::Size box = measure->getContentSize();
  // A missing setting counts as 0 and leaves all boxes gray; with 2, boxes 1 and 2 are coloured;
  // above 5, all five are.
  const int stars = engine::Settings::getInstance()->getIntegerForKey(kStarsCountKey, 0);
  const bool horizontal = alignment == StarAligmentHorizontal;
  const int width = static_cast<int>(horizontal ? kBoxCount * box.width : box.width);
  const int height = static_cast<int>(horizontal ? box.height : kBoxCount * box.height);
  engine::RenderTexture* canvas = engine::RenderTexture::create(width, height);
  if (!canvas) return nullptr;

  const float scale = engine::Director::getInstance()->getContentScaleFactor();
  // Sprites are placed by their centres, so the first starts half a box in: boxes 60 wide give 30,
  // 90, 150, 210, 270.
  engine::Vec2 centre(box.width / 2, box.height / 2);
  canvas->beginWithClear(0, 0, 0, 0);
  for (int i = 1; i <= kBoxCount; ++i) {
    engine::Sprite* sprite = engine::Sprite::create(i <= stars ? kColourBox : kGrayBox);
    if (!sprite) continue;  // logged by the sprite; the place stays empty
    sprite->setScale(scale);
    sprite->setPosition(centre);
    canvas->drawNode(sprite);
    const engine::Size drawn = sprite->getContentSize();
    if (horizontal) {
      centre.x += drawn.width;
    } else {
      centre.y += drawn.height;
    }
  }
  canvas->end();

  engine::Sprite* picture = engine::Sprite::createWithTexture(canvas->getSprite()->getTexture());
  picture->setScale(scale);
  // The render texture holds its rows bottom up, so the picture is flipped to stand upright.
  picture->setFlippedY(true);
  return picture;
}

engine::Vec2 StarLayer::stripPosition(const engine::Size& strip) const {
  switch (placement) {
    case StarPositionBelow:
      return {pointX, pointY - strip.height / 2};
    case StarPositionAbove:
      return {pointX, pointY + strip.height / 2};
    case StarPositionRight:
      return {pointX + strip.width / 2, pointY};
    case StarPositionLeft:
      return {pointX - strip.width / 2, pointY};
    case StarPositionCenter:
      return {pointX, pointY};
  }
  // Reached only by a value outside the enum, which is treated as centred.
  return {pointX, pointY};
}

engine::Sprite* StarLayer::getStrip() const {
  return dynamic_cast<engine::Sprite*>(getChildByTag(kStripTag));
}

void StarLayer::onExit() {
  // After this getStrip returns null, as only init builds the strip.
  removeAllChildren(true);
  LayerColor::onExit();
}
