/*
 * Turns SDL events into engine touches, accelerometer samples and calls of the owner's hooks.
 * Mouse and finger positions are brought to pixels of the game's frame and dispatched at once.
 * Arrow keys only change a bit mask; a tilt sample is made from it on each change and again from
 * update() while an arrow is held, so update() has to run every frame. The sizes must be set
 * before the frame area, because setting them moves the frame back to the window's corner.
 */
#include "WindowInput.h"

#include <SDL.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Device.h"
#include "engine/core/EventDispatcher.h"
#include "engine/stage/Director.h"

namespace {

engine::EventDispatcher& dispatcher() {
  return *engine::Director::getInstance()->getEventDispatcher();
}

std::vector<engine::TouchInput> oneFinger(int id, engine::Vec2 frame) {
  return {engine::TouchInput{id, frame.x, frame.y}};
}

}  // namespace

void WindowInput::setSizes(engine::Size windowSize, engine::Size frameSize) {
  windowSize_ = windowSize;
  frameSize_ = frameSize;
  frameOrigin_ = {};
}

void WindowInput::setFrameArea(const engine::Rect& area) {
  // Only the corner is kept. A point on a black band is not held back: with the frame 50 pixels
  // down, window pixel y 30 becomes -20.
  frameOrigin_ = area.origin;
}

engine::Vec2 WindowInput::windowToFrame(engine::Vec2 point, engine::Size windowSize, engine::Size frameSize) {
  // Without a real window size there is nothing to scale by, and the division below would be by
  // zero.
  if (windowSize.width <= 0 || windowSize.height <= 0) return point;
  return {point.x * frameSize.width / windowSize.width, point.y * frameSize.height / windowSize.height};
}

// Opposite arrows cancel out. No arrow gives (0, 0, -1), right alone (0.5, 0, -0.866), right and
// up (0.5, 0.5, -0.707). The root stays real only while two tilts squared add up to 1 at most, so
// kTilt must not go above about 0.707.
engine::Acceleration WindowInput::tiltOf(bool left, bool right, bool up, bool down) {
  engine::Acceleration sample;
  sample.x = (right ? kTilt : 0) - (left ? kTilt : 0);
  sample.y = (up ? kTilt : 0) - (down ? kTilt : 0);
  // Gravity keeps its full length: what is not along the screen points into it.
  sample.z = -std::sqrt(1 - sample.x * sample.x - sample.y * sample.y);
  return sample;
}

void WindowInput::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      mouseButton(event.button, event.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_MOUSEMOTION:
      mouseMotion(event.motion);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      finger(event.tfinger);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      key(event.key, event.type == SDL_KEYDOWN);
      break;
    case SDL_WINDOWEVENT:
      windowEvent(event.window);
      break;
    case SDL_QUIT:
      // Closing the last window can bring both a close event and this one, so the hook has to bear
      // a second call, as WindowLoop::quit() does.
      if (hooks_.quit) hooks_.quit();
      break;
    default:
      break;
  }
}

// --- Fingers -----------------------------------------------------------------------------------

void WindowInput::mouseButton(const SDL_MouseButtonEvent& button, bool down) {
  // Touch screens also report their fingers as a mouse: those arrive as fingers already.
  if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) return;
  // Drops a release whose press was already cancelled: after cancelMouse() the button may still
  // come up, and the game must not see that finger end twice.
  if (down == mouseDown_) return;
  mouseDown_ = down;
  // Two steps: mouse units are scaled to window pixels, then the frame's corner is taken off. The
  // result is kept because cancelMouse() has no position of its own to report.
  mouseAt_ = inFrame(
      windowToFrame({static_cast<float>(button.x), static_cast<float>(button.y)}, windowSize_, frameSize_));
  engine::logf("WindowInput", "mouse %s at frame pixel (%g, %g)", down ? "down" : "up", mouseAt_.x,
               mouseAt_.y);
  if (down) {
    dispatcher().handleTouchesBegin(oneFinger(0, mouseAt_));
  } else {
    dispatcher().handleTouchesEnd(oneFinger(0, mouseAt_));
  }
}

void WindowInput::mouseMotion(const SDL_MouseMotionEvent& motion) {
  // A mouse moving with no button held is no touch, since a finger that is not down has no
  // position.
  if (motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
  mouseAt_ = inFrame(
      windowToFrame({static_cast<float>(motion.x), static_cast<float>(motion.y)}, windowSize_, frameSize_));
  dispatcher().handleTouchesMove(oneFinger(0, mouseAt_));
}

void WindowInput::cancelMouse() {
  if (!mouseDown_) return;
  mouseDown_ = false;
  dispatcher().handleTouchesCancel(oneFinger(0, mouseAt_));
}

void WindowInput::finger(const SDL_TouchFingerEvent& finger) {
  // Finger positions come as fractions of the window.
  engine::Vec2 frame = inFrame({finger.x * frameSize_.width, finger.y * frameSize_.height});
  // SDL's id has 64 bits; the low 31 fit an int and are never negative. The same finger gives the
  // same number on down, move and up, which ties its touches together.
  int id = static_cast<int>(finger.fingerId & 0x7fffffff);
  if (finger.type == SDL_FINGERDOWN) {
    dispatcher().handleTouchesBegin(oneFinger(id, frame));
  } else if (finger.type == SDL_FINGERMOTION) {
    dispatcher().handleTouchesMove(oneFinger(id, frame));
  } else {
    dispatcher().handleTouchesEnd(oneFinger(id, frame));
  }
}

// --- Tilt --------------------------------------------------------------------------------------

void WindowInput::key(const SDL_KeyboardEvent& key, bool down) {
  // The system's key repeat is ignored, as update() sets the pace of the samples.
  if (key.repeat) return;
  int arrow = 0;
  switch (key.keysym.scancode) {
    case SDL_SCANCODE_LEFT:
      arrow = kLeft;
      break;
    case SDL_SCANCODE_RIGHT:
      arrow = kRight;
      break;
    case SDL_SCANCODE_UP:
      arrow = kUp;
      break;
    case SDL_SCANCODE_DOWN:
      arrow = kDown;
      break;
    default:
      return;
  }
  // With left held (1), pressing up (4) gives 5, and letting go of left then leaves 4.
  int held = down ? arrows_ | arrow : arrows_ & ~arrow;
  if (held == arrows_) return;
  arrows_ = held;
  // Every change is felt at once (letting go of the last arrow gives the level sample).
  sendTilt();
  // The wait starts again from the sample just sent, so update() does not send another right
  // behind it.
  untilSample_ = engine::Device::getAccelerometerInterval();
}

void WindowInput::update(double dt) {
  // Runs on even with no arrow held, so the timestamps of later samples include the pauses.
  time_ += dt;
  if (arrows_ == 0) return;
  untilSample_ -= dt;
  // A small allowance: frames of 1/60 s add up to the interval only approximately.
  if (untilSample_ > 1e-6) return;
  sendTilt();
  double interval = engine::Device::getAccelerometerInterval();
  // What a frame ran over is taken off the next wait: at an interval of 0.1, -0.02 becomes 0.08.
  // After a long frame, say -0.3, the wait is a whole interval and the missed samples are skipped.
  untilSample_ = untilSample_ + interval > 0 ? untilSample_ + interval : interval;
}

void WindowInput::sendTilt() {
  // The held arrows are still tracked while the accelerometer is off, so a key already down takes
  // effect at the next due sample once it is on.
  if (!engine::Device::isAccelerometerEnabled()) return;
  engine::Acceleration sample = tiltOf(arrows_ & kLeft, arrows_ & kRight, arrows_ & kUp, arrows_ & kDown);
  sample.timestamp = time_;
  dispatcher().dispatchAcceleration(sample);
}

// --- The window --------------------------------------------------------------------------------

void WindowInput::windowEvent(const SDL_WindowEvent& window) {
  switch (window.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
      if (minimized_) break;
      minimized_ = true;
      // The touch is cancelled before the background hook runs, so the game hears of it while it
      // is still in the foreground.
      cancelMouse();
      if (hooks_.background) hooks_.background();
      break;
    case SDL_WINDOWEVENT_RESTORED:
      // SDL also reports a restore when a maximised window returns to its normal size; the
      // foreground hook answers only an earlier minimise.
      if (!minimized_) break;
      minimized_ = false;
      if (hooks_.foreground) hooks_.foreground();
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      if (hooks_.resized) hooks_.resized();
      break;
    case SDL_WINDOWEVENT_CLOSE:
      if (hooks_.quit) hooks_.quit();
      break;
    default:
      break;
  }
}
