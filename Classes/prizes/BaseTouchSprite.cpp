/*
 * Turns raw touches into a grab, drag and release cycle for one finger at a time. The listener
 * made in onEnter forwards to the virtual touch methods, so a subclass can replace any step, and
 * onExit takes it away again. touchState gates the cycle: a grab needs the ungrabbed state, and
 * the release returns to it while undoing the change of scale and z order. The initialisers all
 * end in keep, which stores the target, the callbacks and the number once the picture is there.
 */
#include "prizes/BaseTouchSprite.h"

#include "engine/base/Log.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Touch.h"
#include "engine/scene/TextureCache.h"
#include "engine/stage/Director.h"

namespace {

constexpr const char* kTag = "BaseTouchSprite";
// A grabbed sprite comes this many places to the front.
constexpr int kGrabbedRaise = 1010;
constexpr float kGrabbedGrowth = 0.1f;
// The one picture width whose touch area reaches further to the right.
constexpr float kWideTouchWidth = 42;

}  // namespace

BaseTouchSprite* BaseTouchSprite::sprite(const std::string& file, engine::Ref* target, Callback release,
                                         int number) {
  auto* sprite = new BaseTouchSprite();
  return finishCreate(sprite, sprite->init(file, target, std::move(release), number));
}

BaseTouchSprite::~BaseTouchSprite() {
  engine::log(kTag, "~BaseTouchSprite()");
  removeAllChildren(true);
}

// Returns true so that it can close the initialisers' && chains, where it runs only after the
// picture has loaded. The target is not retained and must outlive any touch that may call back
// into it.
bool BaseTouchSprite::keep(engine::Ref* target, Callback grab, Callback release, int number) {
  spriteNumber = number;
  touchTarget = target;
  grabCallback = std::move(grab);
  releaseCallback = std::move(release);
  touchState = TouchStateUngrabbed;
  return true;
}

bool BaseTouchSprite::init(const std::string& file, engine::Ref* target, Callback release, int number) {
  // The empty grab callback means that only the release is reported; onTouchBegan tests for it
  // before calling.
  return initWithFile(file) && keep(target, {}, std::move(release), number);
}

bool BaseTouchSprite::initWithTexture(const std::string& file, engine::Ref* target, Callback release,
                                      int number) {
  // Only looks the texture up: a picture that is not yet in the cache makes initialisation fail.
  engine::Texture2D* texture = engine::TextureCache::getInstance()->getTextureForKey(file);
  // The base class has to be named, since the overloads declared in this class hide its
  // initWithTexture.
  return texture && engine::Sprite::initWithTexture(texture) && keep(target, {}, std::move(release), number);
}

bool BaseTouchSprite::init(const std::string& file, NumberColorEnum, engine::Ref* target, Callback release,
                           int number) {
  return init(file, target, std::move(release), number);
}

bool BaseTouchSprite::init(const std::string& file, NumberColorEnum, engine::Ref* target, Callback grab,
                           Callback release, int number) {
  return initWithFile(file) && keep(target, std::move(grab), std::move(release), number);
}

bool BaseTouchSprite::initWithTexture(const std::string& file, NumberColorEnum, engine::Ref* target,
                                      Callback grab, Callback release, int number) {
  engine::Texture2D* texture = engine::TextureCache::getInstance()->getTextureForKey(file);
  return texture && engine::Sprite::initWithTexture(texture) &&
         keep(target, std::move(grab), std::move(release), number);
}

// --- Touch -------------------------------------------------------------------------------------

engine::Rect BaseTouchSprite::rect() const {
  // A 100 by 60 texture at scale 0.5 gives x from -50 to 50 and y from -15 to 15. A texture 42
  // wide at scale 1 gives a width of 105, so x runs from -42 to 63. Without a texture the size
  // falls back to the default one.
  engine::Size size = getTexture() ? getTexture()->getContentSize() : engine::Size();
  float s = getScale();
  float width = size.width == kWideTouchWidth ? 2.5f * size.width * s : 2 * size.width * s;
  return engine::Rect(-size.width * s, -size.height * s / 2, width, size.height * s);
}

bool BaseTouchSprite::containsTouchLocation(engine::Touch* touch) const {
  return rect().containsPoint(convertToNodeSpaceAR(touch->getLocation()));
}

bool BaseTouchSprite::onTouchBegan(engine::Touch* touch, engine::Event* event) {
  if (!acceptsTouches || touch->getID() != 0 || touchState != TouchStateUngrabbed ||
      !containsTouchLocation(touch)) {
    return false;
  }
  currentTouch = touch;
  currentEvent = event;
  touchState = TouchStateGrabbed;
  // Zero stands for "nothing saved yet", so only the first grab stores the scale that each release
  // puts back.
  if (savedScale == 0) savedScale = getScale();
  // The growth is added, not multiplied: 0.5 becomes 0.6 and 1 becomes 1.1.
  setScale(getScale() + kGrabbedGrowth);
  // The grab callback sees the enlarged sprite at its old z order; the raise follows, and is
  // relative so that the release can subtract the same amount.
  if (touchTarget && grabCallback) grabCallback(this);
  setLocalZOrder(getLocalZOrder() + kGrabbedRaise);
  playAnimation();
  playMusic();
  return true;
}

void BaseTouchSprite::onTouchMoved(engine::Touch* touch, engine::Event* event) {
  if (touchState != TouchStateGrabbed) engine::log(kTag, "Paddle - Unexpected state!");
  doMoveOnTouch(touch, event);
}

void BaseTouchSprite::onTouchEnded(engine::Touch* touch, engine::Event* event) {
  if (touchState != TouchStateGrabbed) engine::log(kTag, "Paddle - Unexpected state!");
  // State, z order and scale are back to normal before the hook and the callback run, so either
  // may move or reorder the sprite without its change being overwritten here. The subclass hook
  // comes before the target's callback.
  touchState = TouchStateUngrabbed;
  setLocalZOrder(getLocalZOrder() - kGrabbedRaise);
  setScale(savedScale);
  doActionOnTouch(touch, event);
  if (touchTarget && releaseCallback) releaseCallback(this);
}

void BaseTouchSprite::onEnter() {
  touchListener = engine::EventListenerTouchOneByOne::create();
  // A touch claimed by onTouchBegan goes no further, so sprites lying beneath do not react to the
  // same finger.
  touchListener->setSwallowTouches(true);
  touchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
    return onTouchBegan(touch, event);
  };
  touchListener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) {
    onTouchMoved(touch, event);
  };
  touchListener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) {
    onTouchEnded(touch, event);
  };
  engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener,
                                                                                                this);
  engine::Sprite::onEnter();
}

void BaseTouchSprite::onExit() {
  // Removes every listener registered for this node, including ones a subclass added. onEnter
  // builds a new one, so the sprite can leave and enter again.
  engine::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
  touchListener = nullptr;
  engine::Sprite::onExit();
}
