#include "WindowLoop.h"

#include <SDL.h>

#include <cmath>

#include "FrameShape.h"
#include "SdlWindow.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/platform/Application.h"

namespace {

// How long a stopped game (in the background) sleeps between looks at the window.
constexpr int kIdleWaitMs = 100;

}  // namespace

WindowLoop::WindowLoop(SdlWindow& window, ShotTimer shots, Lifecycle lifecycle)
    : window_(window),
      shots_(std::move(shots)),
      input_({.background = std::move(lifecycle.background),
              .foreground = std::move(lifecycle.foreground),
              .quit = [this] { quit(); },
              .resized = [this] { resize(); }}) {
  area_ = FrameShape::areaIn(window_.pixelSize());
  input_.setSizes(window_.windowSize(), window_.pixelSize());
  placeFrame();
  engine::Director::getInstance()->setDrawHook([this](engine::Scene* scene) { show(scene); });
}

WindowLoop::~WindowLoop() {
  // The hook holds this object's address, so it must not outlive the object.
  engine::Director::getInstance()->setDrawHook(nullptr);
}

void WindowLoop::run() {
  auto* director = engine::Director::getInstance();
  frameStart_ = SDL_GetPerformanceCounter();
  std::uint64_t lastFrame = frameStart_;
  while (!quit_ && !director->isEnded()) {
    pumpEvents();
    std::uint64_t now = SDL_GetPerformanceCounter();
    double dt = seconds(now - lastFrame);
    lastFrame = now;
    input_.update(dt);
    if (!director->isAnimating()) {
      // In the background: nothing runs, so wait for the window to be restored.
      SDL_WaitEventTimeout(nullptr, kIdleWaitMs);
      // Both clocks start again, so time spent in the background doesn't reach the game as one
      // huge frame.
      frameStart_ = lastFrame = SDL_GetPerformanceCounter();
      continue;
    }
    director->mainLoop(static_cast<float>(dt));
    waitForNextFrame();
  }
}

void WindowLoop::runScript(const std::function<void()>& script) {
  scripted_ = true;
  frameStart_ = SDL_GetPerformanceCounter();
  script();
  scripted_ = false;
}

void WindowLoop::show(engine::Scene* scene) {
  const engine::FrameBuffer& frame = drawer_.draw(scene);
  // A new screen may have taken the window's shape since the last frame.
  placeFrame();
  window_.present(frame);
  std::string shot = shots_.advance(engine::Director::getInstance()->getDeltaTime());
  if (!shot.empty()) drawer_.writePng(shot);
  if (!scripted_) return;
  // A script makes its own frames: the window is looked after between them.
  pumpEvents();
  input_.update(engine::Director::getInstance()->getAnimationInterval());
  waitForNextFrame();
}

void WindowLoop::pumpEvents() {
  for (SDL_Event event; SDL_PollEvent(&event);) input_.handle(event);
}

void WindowLoop::quit() {
  // SDL can report the closing of the last window as a window event and then as a quit event; the
  // director is ended once.
  if (quit_) return;
  quit_ = true;
  engine::Director::getInstance()->end();
}

void WindowLoop::resize() {
  engine::Size pixels = window_.pixelSize();
  area_ = FrameShape::areaIn(pixels);
  engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
  // The running screen keeps the design size it was laid out in, drawn smaller or larger to fit;
  // the next screen takes the new shape.
  view->resizeWindowFrame(area_.size.width, area_.size.height);
  engine::logf("WindowLoop", "window %gx%g: the running screen's %gx%g points are drawn at %gx%g",
               pixels.width, pixels.height, view->getVisibleSize().width, view->getVisibleSize().height,
               view->getFrameSize().width, view->getFrameSize().height);
  input_.setSizes(window_.windowSize(), pixels);
  placeFrame();
  if (auto* application = engine::Application::getInstance())
    application->applicationScreenSizeChanged(static_cast<int>(area_.size.width),
                                              static_cast<int>(area_.size.height));
}

void WindowLoop::placeFrame() {
  engine::Rect shown =
      FrameShape::centredIn(engine::Director::getInstance()->getOpenGLView()->getFrameSize(), area_);
  window_.setFrameArea(shown);
  input_.setFrameArea(shown);
}

void WindowLoop::waitForNextFrame() {
  double interval = engine::Director::getInstance()->getAnimationInterval();
  // With an interval of 1/60 s and a counter of 1,000,000 ticks a second, the next frame is due
  // 16,666 ticks after this one's start; with 6,666 used up, the wait is 10 ms.
  auto next =
      frameStart_ + static_cast<std::uint64_t>(interval * static_cast<double>(SDL_GetPerformanceFrequency()));
  std::uint64_t now = SDL_GetPerformanceCounter();
  if (now < next) {
    SDL_Delay(static_cast<Uint32>(std::lround(seconds(next - now) * 1000)));
    // Counting from the planned time, not from the actual wake-up, keeps the rounding to whole
    // milliseconds from adding up.
    frameStart_ = next;
  } else {
    // A late frame starts the next one now instead of hurrying to catch up.
    frameStart_ = now;
  }
}

// The ticks are unsigned, so callers must subtract the earlier reading from the later one.
double WindowLoop::seconds(std::uint64_t ticks) {
  return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
}
