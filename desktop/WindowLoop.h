#pragma once

#include <cstdint>
#include <functional>

#include "FrameDrawer.h"
#include "ShotTimer.h"
#include "WindowInput.h"

class SdlWindow;

namespace engine {
class Scene;
}

// The window's frame loop: the window's events, one frame of game time as long as the real one,
// the frame drawn (the Director's draw hook) and shown, then a wait for the next frame at the
// Director's frame rate. Minimising sends the game to the background, restoring brings it back,
// closing the window ends the game. A resize keeps the running screen as it was laid out, scaled
// into the window between black bands (touches land on it there); the next screen fills the
// window's new shape (see FrameShape and engine::GLView::resizeWindowFrame).
//
//   WindowLoop loop(*window, ShotTimer(), {.background = ..., .foreground = ...});
//   loop.run();
class WindowLoop {
 public:
  // What minimising and restoring call.
  struct Lifecycle {
    std::function<void()> background;
    std::function<void()> foreground;
  };

  WindowLoop(SdlWindow& window, ShotTimer shots, Lifecycle lifecycle);
  ~WindowLoop();
  WindowLoop(const WindowLoop&) = delete;
  WindowLoop& operator=(const WindowLoop&) = delete;

  // Plays until the window is closed or the game ends.
  void run();
  // Runs `script` (which makes the frames itself) with each of its frames shown at the frame rate
  // and the window's events heard between them. Closing the window ends the game; what is left of
  // the script then runs without frames.
  void runScript(const std::function<void()>& script);
  bool hasQuit() const { return quit_; }
  FrameDrawer& drawer() { return drawer_; }

 private:
  void show(engine::Scene* scene);
  void pumpEvents();
  void quit();
  void resize();
  // Shows the view's frame in the middle of the window's frame area, and takes the mouse there.
  void placeFrame();
  void waitForNextFrame();
  // Performance-counter ticks in seconds.
  static double seconds(std::uint64_t ticks);

  SdlWindow& window_;
  ShotTimer shots_;
  FrameDrawer drawer_;
  WindowInput input_;
  engine::Rect area_;  // the window's frame area (FrameShape::areaIn), in window pixels
  bool quit_ = false;
  bool scripted_ = false;
  std::uint64_t frameStart_ = 0;  // performance counter
};
