#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/base/RefPtr.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/scene/Sprite.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

// The colour a touch sprite may be asked for; the sprite does not use it.
enum NumberColorEnum {
  NumberColorNone = 0,
};

// A sprite a finger can grab and let go: while grabbed it grows by 0.1 and comes 1010 places to
// the front, and the target hears of the grab and of the release. Subclasses hook in through
// `doActionOnTouch`, `doMoveOnTouch`, `playMusic` and `playAnimation`.
//
//   auto* piece = BaseTouchSprite::sprite("piece.png", this, &Board::pieceDropped, 3);
//   board->addChild(piece);
class BaseTouchSprite : public engine::Sprite {
 public:
  enum TouchState {
    TouchStateGrabbed = 5,
    TouchStateUngrabbed = 6,
  };
  // A member of the target taking the sprite as sender.
  using Callback = std::function<void(BaseTouchSprite* sender)>;

  template <typename T>
  static Callback bind(T* target, void (T::*member)(BaseTouchSprite*)) {
    return [target, member](BaseTouchSprite* sender) { (target->*member)(sender); };
  }

  // A sprite of the picture file; null when the picture cannot be loaded.
  static BaseTouchSprite* sprite(const std::string& file, engine::Ref* target, Callback release, int number);
  template <typename T>
  static BaseTouchSprite* sprite(const std::string& file, T* target, void (T::*release)(BaseTouchSprite*),
                                 int number) {
    return sprite(file, target, bind(target, release), number);
  }

  ~BaseTouchSprite() override;

  const char* kindName() const override { return "BaseTouchSprite"; }

  // --- Initialisation: false when the picture cannot be had ---------------------------------
  virtual bool init(const std::string& file, engine::Ref* target, Callback release, int number);
  // With the texture the texture cache holds under the file name.
  virtual bool initWithTexture(const std::string& file, engine::Ref* target, Callback release, int number);
  virtual bool init(const std::string& file, NumberColorEnum color, engine::Ref* target, Callback release,
                    int number);
  virtual bool init(const std::string& file, NumberColorEnum color, engine::Ref* target, Callback grab,
                    Callback release, int number);
  virtual bool initWithTexture(const std::string& file, NumberColorEnum color, engine::Ref* target,
                               Callback grab, Callback release, int number);

  // --- Touch ---------------------------------------------------------------------------------
  // Relative to the anchor point: one scaled texture width to each side (one and a half to the
  // right for a 42-point-wide texture), half a scaled height above and below.
  virtual engine::Rect rect() const;
  virtual bool containsTouchLocation(engine::Touch* touch) const;
  // Grabs the first finger inside `rect` while ungrabbed; claims it.
  virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
  virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
  // Lets go: the scale from before the first grab, the old z order, then the release callback.
  virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
  virtual void touchDelegateRetain() { retain(); }
  virtual void touchDelegateRelease() { release(); }

  // --- Hooks for subclasses: they do nothing here ---------------------------------------------
  virtual void doActionOnTouch(engine::Touch*, engine::Event*) {}
  virtual void doMoveOnTouch(engine::Touch*, engine::Event*) {}
  virtual void playMusic() {}
  virtual void playAnimation() {}

  std::pair<engine::Touch*, engine::Event*> getTouchInfo() const { return {currentTouch, currentEvent}; }
  int getTouchState() const { return touchState; }
  int getSpriteNumber() const { return spriteNumber; }

  void onEnter() override;
  void onExit() override;

 protected:
  BaseTouchSprite() = default;
  using engine::Sprite::init;

  int touchState = TouchStateUngrabbed;
  engine::Ref* touchTarget = nullptr;  // not owned
  Callback releaseCallback;
  Callback grabCallback;
  int spriteNumber = 0;
  float savedScale = 0;
  engine::Touch* currentTouch = nullptr;
  engine::Event* currentEvent = nullptr;
  bool acceptsTouches = true;

 private:
  bool keep(engine::Ref* target, Callback grab, Callback release, int number);

  engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
};
