/*
 * Runs the game frame by frame and controls when scenes change. Requests made during a frame are
 * only recorded, a replacement in nextScene_ and an end in endPending_, and mainLoop acts on them
 * after the updates and actions have finished. runningScene_ and nextScene_ own their scenes, so
 * clearing one drops the director's reference. The constructor and resetForTesting both go through
 * restoreDefaults, which keeps a fresh engine and a reset one alike.
 */
#include "engine/core/Director.h"

#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Device.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/GLView.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scheduler.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

namespace engine {

namespace {
constexpr float kMaxFrameTime = 0.5f;

// The default view's size until the program gives its game's.
Size& defaultViewSize() {
  static Size size(480, 320);
  return size;
}

// The instance once it is made: setting the default view size must not make it.
Director*& sharedDirector() {
  static Director* director = nullptr;
  return director;
}
}  // namespace

Director* Director::getInstance() {
  // Never destroyed: nodes freed while the process exits may still reach it.
  static Director* director = sharedDirector() = new Director();
  return director;
}

void Director::setDefaultViewSize(Size size) {
  // The negated form rejects NaN as well as sizes below one pixel.
  if (!(size.width >= 1 && size.height >= 1)) {
    logf("Director", "default view size %gx%g ignored", size.width, size.height);
    return;
  }
  defaultViewSize() = size;
  // Before the director exists the size is only stored; its constructor applies it through
  // restoreDefaults.
  if (Director* director = sharedDirector()) director->sizeDefaultView();
}

Size Director::getDefaultViewSize() {
  return defaultViewSize();
}

void Director::sizeDefaultView() {
  const Size& size = defaultViewSize();
  defaultView_->setFrameSize(size.width, size.height);
  defaultView_->setDesignResolutionSize(size.width, size.height, ResolutionPolicy::FixedHeight);
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()) {
  // Must exist before restoreDefaults, which sizes it and makes it the current view.
  defaultView_ = GLView::create("default");
  restoreDefaults();
  // Render textures draw through the software renderer unless someone installs another drawer.
  SceneRenderer::installRenderTextureDrawer();
}

Director::~Director() = default;

// Registered cache purgers are left in place: they belong to caches that outlive a reset.
void Director::restoreDefaults() {
  sizeDefaultView();
  view_ = defaultView_;
  animating_ = true;
  displayStats_ = false;
  endPending_ = false;
  ended_ = false;
  animationInterval_ = 1.0 / 60;
  contentScaleFactor_ = 1;
  deltaTime_ = 0;
  totalFrames_ = 0;
  drawHook_ = nullptr;
}

void Director::resetForTesting() {
  Director* director = getInstance();
  // Scenes end first, so whatever their exit handlers schedule or register is cleared by the steps
  // below.
  director->endScenes();
  director->actionManager_->removeAllActions();
  director->scheduler_->unscheduleAll();
  director->eventDispatcher_->removeAllEventListeners();
  director->eventDispatcher_->forgetActiveTouches();
  director->eventDispatcher_->setEnabled(true);
  // Pending texture loads first: their callbacks must not reach the next test's objects.
  TextureCache::getInstance()->resetForTesting();
  SpriteFrameCache::getInstance()->removeSpriteFrames();
  MainThreadQueue::instance().clear();
  // Drained after the scenes, caches and queue are cleared, so that objects those steps
  // autoreleased go too.
  AutoreleasePool::current().drain();
  director->restoreDefaults();
  Device::resetForTesting();
}

void Director::runWithScene(Scene* scene) {
  if (!scene) {
    warn("Director", "runWithScene(null) ignored");
    return;
  }
  if (runningScene_) {
    warn("Director", "runWithScene while a scene runs: replacing it instead");
    replaceScene(scene);
    return;
  }
  nextScene_ = nullptr;
  // Set before onEnter, so the scene already finds itself through getRunningScene() and is
  // retained while its handlers run.
  runningScene_ = scene;
  scene->onEnter();
  scene->onEntryFinished();
}

void Director::replaceScene(Scene* scene) {
  if (!scene) {
    warn("Director", "replaceScene(null) ignored");
    return;
  }
  if (!runningScene_) {
    runWithScene(scene);
    return;
  }
  if (scene == runningScene_.get()) {
    warn("Director", "replaceScene with the running scene ignored");
    // Asking for the running scene cancels a pending change: with A running and B pending,
    // replaceScene(A) drops B and A stays.
    nextScene_ = nullptr;
    return;
  }
  // A second call before the swap overwrites the first, so the last scene asked for wins and the
  // earlier one never enters.
  nextScene_ = scene;
}

void Director::swapScenes() {
  if (!nextScene_) return;
  // Emptied before the handlers run, so a replaceScene made in the new scene's onEnter stays
  // pending for the next frame. The local reference keeps the new scene alive through both calls.
  RefPtr<Scene> next = std::move(nextScene_);
  if (RefPtr<Scene> old = std::move(runningScene_)) {
    old->onExit();
    old->cleanup();
  }  // released here, before the new scene enters
  runningScene_ = next;
  next->onEnter();
  next->onEntryFinished();
}

void Director::endScenes() {
  nextScene_ = nullptr;
  // Moving the scene out first means getRunningScene() gives null while it exits, and the
  // reference is dropped at the end of the block.
  if (RefPtr<Scene> old = std::move(runningScene_)) {
    old->onExit();
    old->cleanup();
  }
}

void Director::mainLoop(float dt) {
  if (!animating_) return;
  // NaN fails this test as well and counts as 0.
  if (!(dt >= 0)) {
    logf("Director", "frame time %g counted as 0", dt);
    dt = 0;
  } else if (dt > kMaxFrameTime) {
    logf("Director", "frame time %g s cut to %g s", dt, kMaxFrameTime);
    dt = kMaxFrameTime;
  }
  deltaTime_ = dt;

  MainThreadQueue::instance().drain();
  scheduler_->update(dt);
  actionManager_->update(dt);
  // Swapping only here keeps the director's reference to the old scene while its own updates and
  // actions are still running.
  swapScenes();
  // Comes after the swap, so a replacement pending together with end() still enters, then exits
  // within this frame. The draw hook is then skipped because no scene is left.
  if (endPending_) {
    endPending_ = false;
    endScenes();
    animating_ = false;
    ended_ = true;
  }
  if (drawHook_ && runningScene_) drawHook_(runningScene_.get());
  // Last, so that objects autoreleased during the frame stay usable until it has been drawn.
  AutoreleasePool::current().drain();
  ++totalFrames_;
}

void Director::setAnimationInterval(double interval) {
  if (!(interval > 0)) {
    warnf("Director", "animation interval %g ignored", interval);
    return;
  }
  animationInterval_ = interval;
}

void Director::setOpenGLView(GLView* view) {
  if (!view) {
    warn("Director", "setOpenGLView(null): back to the default view");
    // view_ is never left null, because the size and origin getters use it unchecked.
    view_ = defaultView_;
    return;
  }
  view_ = view;
}

Size Director::getWinSize() const {
  return view_->getVisibleSize();
}

Size Director::getVisibleSize() const {
  return view_->getVisibleSize();
}

Vec2 Director::getVisibleOrigin() const {
  return view_->getVisibleOrigin();
}

void Director::setContentScaleFactor(float factor) {
  if (!(factor > 0) || !std::isfinite(factor)) {
    warnf("Director", "content scale factor %g ignored", factor);
    return;
  }
  contentScaleFactor_ = factor;
}

void Director::purgeCachedData() {
  log("Director", "purging cached data");
  // Purgers run in registration order and must not add another purger: growing the vector would
  // invalidate this loop.
  for (auto& purger : cachePurgers_) purger();
}

}  // namespace engine
