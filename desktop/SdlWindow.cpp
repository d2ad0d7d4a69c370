#include "SdlWindow.h"

#include <SDL.h>

#include <bit>

#include "engine/base/Log.h"
#include "engine/render/FrameBuffer.h"

// Frame words hold r | g << 8 | b << 16 | a << 24: SDL's ABGR8888 packing, byte order r, g, b, a.
static_assert(std::endian::native == std::endian::little, "frame words are uploaded as ABGR8888");

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, int width, int height,
                                           std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlWindow> window(new SdlWindow());
  window->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                     height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window->window_) window->renderer_ = SDL_CreateRenderer(window->window_, -1, 0);
  if (!window->renderer_) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(window->renderer_, &info) == 0)
    engine::logf("SdlWindow", "window %dx%d shown through the %s renderer", width, height, info.name);
  return window;
}

SdlWindow::~SdlWindow() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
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
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return windowSize();
  return {static_cast<float>(width), static_cast<float>(height)};
}

std::uint32_t SdlWindow::windowId() const {
  return SDL_GetWindowID(window_);
}

void SdlWindow::present(const engine::FrameBuffer& frame) {
  if (frame.width() <= 0 || frame.height() <= 0) return;
  if (!texture_ || textureWidth_ != frame.width() || textureHeight_ != frame.height()) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING,
                                 frame.width(), frame.height());
    if (!texture_) {
      engine::warnf("SdlWindow", "no %dx%d texture: %s", frame.width(), frame.height(), SDL_GetError());
      return;
    }
    // The colours are premultiplied: copied over opaque black they show as they are.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    textureWidth_ = frame.width();
    textureHeight_ = frame.height();
  }
  SDL_UpdateTexture(texture_, nullptr, frame.data(), frame.width() * 4);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_Rect area{static_cast<int>(frameArea_.origin.x), static_cast<int>(frameArea_.origin.y),
                static_cast<int>(frameArea_.size.width), static_cast<int>(frameArea_.size.height)};
  SDL_RenderCopy(renderer_, texture_, nullptr, area.w > 0 && area.h > 0 ? &area : nullptr);
  SDL_RenderPresent(renderer_);
}
