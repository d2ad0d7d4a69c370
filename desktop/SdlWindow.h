#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Geometry.h"

struct SDL_Window;
struct SDL_Surface;

namespace engine {
class FrameBuffer;
}

// The desktop window the game is shown in: resizable, and showing each frame the renderer drew,
// stretched over the whole window. The frame is the engine's own picture, so it is copied into the
// window's surface as it is: no GL is loaded (on a machine without a GPU, GL in software costs
// more to start and to hold than the whole game).
//
//   auto window = SdlWindow::open("Mossberry Pond Puzzle", 852, 640);
//   if (!window) return 1;                 // no display
//   window->present(drawer.draw(scene));   // every frame
class SdlWindow {
 public:
  // Opens the window (`width` x `height` in the desktop's units); null, with SDL's reason in
  // `error`, when there is no display to open it on.
  static std::unique_ptr<SdlWindow> open(const std::string& title, int width, int height, std::string& error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // The window's size in the units of mouse positions.
  engine::Size windowSize() const;
  // The window's size in pixels: the frame size to draw at (larger than windowSize() on
  // high-density screens).
  engine::Size pixelSize() const;
  // Shows a premultiplied frame as it is, over opaque black.
  void present(const engine::FrameBuffer& frame);
  // Where frames are shown, in window pixels (see FrameShape); the rest of the window stays black.
  // Default: the whole window.
  void setFrameArea(const engine::Rect& area) { frameArea_ = area; }
  const engine::Rect& frameArea() const { return frameArea_; }
  std::uint32_t windowId() const;

 private:
  SdlWindow() = default;

  // The frame's pixels seen as an SDL surface (no copy), remade when the frame moves or resizes.
  SDL_Surface* frameSurface(const engine::FrameBuffer& frame);

  SDL_Window* window_ = nullptr;
  engine::Rect frameArea_;  // empty: the whole window
  SDL_Surface* frame_ = nullptr;
  bool firstShown_ = false;
};
