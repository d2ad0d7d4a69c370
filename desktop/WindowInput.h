#pragma once

#include <functional>

#include "engine/base/Geometry.h"
#include "engine/core/Acceleration.h"

union SDL_Event;
struct SDL_MouseButtonEvent;
struct SDL_MouseMotionEvent;
struct SDL_TouchFingerEvent;
struct SDL_KeyboardEvent;
struct SDL_WindowEvent;

// What the window's events mean to the game: the left mouse button is finger 0 (down, move, up),
// touch-screen fingers keep their own ids, held arrow keys tilt the device (a stream of
// accelerometer samples at the device's interval, and one level sample when the last is let go),
// minimising and restoring send the game to the background and back, closing quits.
//
//   WindowInput input({.background = ..., .foreground = ..., .quit = ..., .resized = ...});
//   input.setSizes(window.windowSize(), window.pixelSize());
//   for (SDL_Event event; SDL_PollEvent(&event);) input.handle(event);
//   input.update(dt);   // once a frame, real seconds
class WindowInput {
 public:
  struct Hooks {
    std::function<void()> background;
    std::function<void()> foreground;
    std::function<void()> quit;
    std::function<void()> resized;  // the window changed size: read the new sizes, call setSizes
  };

  explicit WindowInput(Hooks hooks) : hooks_(std::move(hooks)) {}

  // The window in mouse units and in frame pixels (they differ on high-density screens).
  void setSizes(engine::Size windowSize, engine::Size frameSize);
  // Where the game's frame lies in the window's pixels (letterboxed; default: all of them).
  void setFrameArea(const engine::Rect& area);
  void handle(const SDL_Event& event);
  // Moves the tilt stream on by `dt` real seconds.
  void update(double dt);

  // A mouse position in the window as a frame pixel (y down).
  static engine::Vec2 windowToFrame(engine::Vec2 point, engine::Size windowSize, engine::Size frameSize);
  // The sample the arrow keys held down stand for (x right, y up, z into the screen; in g).
  static engine::Acceleration tiltOf(bool left, bool right, bool up, bool down);
  // How far one arrow key tilts the device (g along its axis).
  static constexpr double kTilt = 0.5;

 private:
  enum Arrow { kLeft = 1, kRight = 2, kUp = 4, kDown = 8 };

  void mouseButton(const SDL_MouseButtonEvent& button, bool down);
  void mouseMotion(const SDL_MouseMotionEvent& motion);
  void finger(const SDL_TouchFingerEvent& finger);
  void key(const SDL_KeyboardEvent& key, bool down);
  void windowEvent(const SDL_WindowEvent& window);
  // Lifts the mouse finger without a tap (the window went away under it).
  void cancelMouse();
  void sendTilt();
  // A window pixel (y down) as a pixel of the game's frame.
  engine::Vec2 inFrame(engine::Vec2 windowPixel) const { return windowPixel - frameOrigin_; }

  Hooks hooks_;
  engine::Size windowSize_{852, 640};
  engine::Size frameSize_{852, 640};
  engine::Vec2 frameOrigin_;  // the frame's top-left corner in window pixels
  bool mouseDown_ = false;
  engine::Vec2 mouseAt_;
  bool minimized_ = false;
  int arrows_ = 0;
  double time_ = 0;
  double untilSample_ = 0;
};
