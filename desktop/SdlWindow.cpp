#include "SdlWindow.h"

#include <SDL.h>

#include <bit>

#include "engine/base/Log.h"
#include "engine/platform/FrameBuffer.h"

// Frame words hold r | g << 8 | b << 16 | a << 24: SDL's ABGR8888 packing, byte order r, g, b, a.
static_assert(std::endian::native == std::endian::little, "frame words are copied as ABGR8888");

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, int width, int height,
                                           std::string& error) {
  // The window surface of X11 and Wayland is shared memory; without this SDL would try GL first
  // (an environment variable of the same name still chooses otherwise).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlWindow> window(new SdlWindow());
  window->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                     height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window->window_ || !SDL_GetWindowSurface(window->window_)) {
    error = SDL_GetError();
    return nullptr;
  }
  engine::logf("SdlWindow", "window %dx%d shown through the window surface", width, height);
  return window;
}

SdlWindow::~SdlWindow() {
  if (frame_) SDL_FreeSurface(frame_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

engine::Size SdlWindow::windowSize() const {
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  return {static_cast<float>(width), static_cast<float>(height)};
}

engine::Size SdlWindow::pixelSize() const {
  int width = 0, height = 0;
  SDL_GetWindowSizeInPixels(window_, &width, &height);
  if (width <= 0 || height <= 0) return windowSize();
  return {static_cast<float>(width), static_cast<float>(height)};
}

std::uint32_t SdlWindow::windowId() const {
  return SDL_GetWindowID(window_);
}

SDL_Surface* SdlWindow::frameSurface(const engine::FrameBuffer& frame) {
  if (frame_ && frame_->pixels == frame.data() && frame_->w == frame.width() && frame_->h == frame.height())
    return frame_;
  if (frame_) SDL_FreeSurface(frame_);
  frame_ =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(frame.data()), frame.width(),
                                         frame.height(), 32, frame.width() * 4, SDL_PIXELFORMAT_ABGR8888);
  // The colours are premultiplied over opaque black: copied as they are, they show as they are.
  if (frame_) SDL_SetSurfaceBlendMode(frame_, SDL_BLENDMODE_NONE);
  return frame_;
}

void SdlWindow::present(const engine::FrameBuffer& frame) {
  if (frame.width() <= 0 || frame.height() <= 0) return;
  // Fetched each frame: a resize replaces the window's surface.
  SDL_Surface* screen = SDL_GetWindowSurface(window_);
  SDL_Surface* source = frameSurface(frame);
  if (!screen || !source) {
    engine::warnf("SdlWindow", "the %dx%d frame cannot be shown: %s", frame.width(), frame.height(),
                  SDL_GetError());
    return;
  }
  // The frame's area (letterboxed, see FrameShape) over black bands; the whole window by default.
  SDL_Rect area{static_cast<int>(frameArea_.origin.x), static_cast<int>(frameArea_.origin.y),
                static_cast<int>(frameArea_.size.width), static_cast<int>(frameArea_.size.height)};
  if (area.w <= 0 || area.h <= 0) area = {0, 0, screen->w, screen->h};
  bool bands = area.x > 0 || area.y > 0 || area.w < screen->w || area.h < screen->h;
  if (bands) SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
  int copied = source->w == area.w && source->h == area.h ? SDL_BlitSurface(source, nullptr, screen, &area)
                                                          : SDL_BlitScaled(source, nullptr, screen, &area);
  if (copied != 0 || SDL_UpdateWindowSurface(window_) != 0) {
    engine::warnf("SdlWindow", "the frame was not shown: %s", SDL_GetError());
    return;
  }
  if (!firstShown_) {
    firstShown_ = true;
    engine::logf("SdlWindow", "first frame shown, %dx%d", frame.width(), frame.height());
  }
}
