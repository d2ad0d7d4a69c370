/*
 * Keeps a sprite going through a chain of actions that renews itself. startAnimation hides and
 * places the sprite and runs the sequence from getAnimation, whose last callback enters
 * restartAnimation, which starts the next sequence while restartsLeft allows it.
 */
#include "puzzle/animation/Bubble.h"

#include "engine/actions/CallFuncActions.h"
#include "engine/actions/CardinalSplineBy.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/PointArray.h"
#include "engine/actions/ScaleActions.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/TextureCache.h"

namespace {
constexpr const char* kPicture = "bubble.png";
constexpr std::uint8_t kRiseOpacity = 150;
constexpr float kAppearSeconds = 1;
}  // namespace

Bubble* Bubble::create(engine::PointArray* path, engine::Vec2 startPoint) {
  engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(kPicture);
  if (!texture) {
    engine::logf("Bubble", "no bubble picture %s", kPicture);
    return nullptr;
  }
  auto* bubble = new Bubble();
  if (!bubble->initWithTexture(texture)) {
    // Deleted by hand because the object is not in the autorelease pool yet; from autorelease on,
    // reference counting decides its life.
    delete bubble;
    return nullptr;
  }
  bubble->autorelease();
  bubble->path = path;
  bubble->startPoint = startPoint;
  return bubble;
}

void Bubble::jumpToStart() {
  engine::Node* parent = getParent();
  if (!parent) return;
  const engine::Size& size = parent->getContentSize();
  setPosition(size.width * startPoint.x, size.height * startPoint.y);
}

void Bubble::startAnimation() {
  // Zero opacity and scale keep the bubble unseen during the random delay, until the fade and the
  // growth bring it up together.
  setOpacity(0);
  setScale(0);
  jumpToStart();
  if (engine::ActionInterval* rise = getAnimation()) runAction(rise);
}

engine::ActionInterval* Bubble::getAnimation() {
  // One draw sets both speed and size, so bigger bubbles rise more slowly: r runs from -2 to 2,
  // and r = 1 gives a 5 s rise at scale 1.75.
  const float r = 4 * engine::random01() - 2;
  engine::CardinalSplineBy* along = engine::CardinalSplineBy::create(4 + r, path.get(), 0);
  if (!along) return nullptr;
  return engine::Sequence::create(
      engine::DelayTime::create(engine::random01() * maxStartDelay),
      engine::Spawn::create(engine::FadeTo::create(kAppearSeconds, kRiseOpacity),
                            engine::ScaleTo::create(kAppearSeconds, 1.5f + r / 4)),
      along, engine::CallFuncN::create([this](engine::Node* node) { restartAnimation(node); }));
}

void Bubble::restartAnimation(engine::Node*) {
  // Counted down before the test: from 10, the tenth end reaches 0 and starts nothing.
  --restartsLeft;
  if (restartsLeft <= 0) return;
  jumpToStart();
  maxStartDelay = 0;
  startAnimation();
}

void Bubble::onExit() {
  unscheduleAllCallbacks();
  removeAllChildren(true);
  Sprite::onExit();
}
