#pragma once

#include "engine/base/RefPtr.h"
#include "engine/core/Acceleration.h"
#include "engine/scene/Node.h"

namespace engine {

class Event;
class EventListenerAcceleration;
class EventListenerTouchOneByOne;
class Touch;

// A window-sized node that can take touches and accelerometer samples through overridable
// handlers, for screens that react to the whole window. Its lower-left corner sits at its position
// whatever its anchor.
//
//   class PlayLayer : public Layer {
//     bool init() override { Layer::init(); setTouchEnabled(true); return true; }
//     bool onTouchBegan(Touch* touch, Event*) override { return grab(touch->getLocation()); }
//   };
//
// Touches come one at a time with the layer's place in the drawing order as priority; the layer
// swallows the touches it claims unless told otherwise. The default `onTouchBegan` claims nothing.
// Touch (and accelerometer) input counts as on only while the layer's listener is registered:
// after EventDispatcher::removeAllEventListeners it is off, and switching it on registers it again.
class Layer : public Node {
 public:
  static Layer* create();
  ~Layer() override;

  const char* kindName() const override { return "Layer"; }

  // --- Touches ----------------------------------------------------------------------------
  virtual void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const;
  // Applies to the current and any later touch listener.
  void setSwallowsTouches(bool swallow);
  bool isSwallowsTouches() const { return swallowsTouches_; }
  virtual bool onTouchBegan(Touch* touch, Event* event);
  virtual void onTouchMoved(Touch* touch, Event* event);
  virtual void onTouchEnded(Touch* touch, Event* event);
  virtual void onTouchCancelled(Touch* touch, Event* event);

  // --- Accelerometer ----------------------------------------------------------------------
  // Also switches the device's accelerometer on or off.
  virtual void setAccelerometerEnabled(bool enabled);
  bool isAccelerometerEnabled() const;
  void setAccelerometerInterval(float interval);
  virtual void onAcceleration(const Acceleration& acceleration, Event* event);

  // --- Keypad -----------------------------------------------------------------------------
  // Only a flag: the game sets no key handler.
  virtual void setKeypadEnabled(bool enabled) { keypadEnabled_ = enabled; }
  bool isKeypadEnabled() const { return keypadEnabled_; }

 protected:
  Layer();
  bool init() override;
  // Registers the touch listener again when touches were on and every listener was removed since.
  void restoreTouchListener();

 private:
  RefPtr<EventListenerTouchOneByOne> touchListener_;
  RefPtr<EventListenerAcceleration> accelerationListener_;
  bool swallowsTouches_ = true;
  bool keypadEnabled_ = false;
};

}  // namespace engine
