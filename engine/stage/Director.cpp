/*
 * Drives the game one frame at a time and owns the running and the pending scene. Calls such as
 * replaceScene and end only record a wish, which mainLoop carries out at a fixed point after the
 * scheduler and actions have run, so game code does not lose its scene in the middle of an update.
 * The exception is the first scene, which is entered at once. The timers, actions, events and view
 * live in Services, to which the remaining methods forward.
 */
#include "engine/stage/Director.h"

#include <cmath>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Device.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventStage.h"
#include "engine/core/GLView.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Services.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

namespace engine {

namespace {

constexpr float kMaxFrameTime = 0.5f;

// Numbers the nodes in drawing order: children below 0 first, then the node, then the rest.
void numberInDrawingOrder(const Node* node, EventStage::DrawingOrder& order) {
  const auto& children = node->getChildren();
  std::size_t i = 0;
  for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
    numberInDrawingOrder(children[i], order);
  order.emplace(node, order.size());
  for (; i < children.size(); ++i) numberInDrawingOrder(children[i], order);
}

// The running scene as the event dispatcher sees it: the dispatcher knows no node.
class RunningStage final : public EventStage {
 public:
  GLView& view() const override { return Services::view(); }
  DrawingOrder drawingOrder() const override {
    DrawingOrder order;
    // Without a running scene the order stays empty.
    if (Scene* scene = Director::getInstance()->getRunningScene()) numberInDrawingOrder(scene, order);
    return order;
  }
  bool isRunning(const Node& node) const override { return node.isRunning(); }
  bool isPaused(const Node& node) const override { return node.isPaused(); }
  RefPtr<Ref> keepAlive(Node* node) const override { return node; }
};

}  // namespace

Director* Director::getInstance() {
  // Never destroyed: nodes freed while the process exits may still reach it.
  static Director* director = new Director();
  return director;
}

void Director::setDefaultViewSize(Size size) {
  Services::setDefaultViewSize(size);
}

Size Director::getDefaultViewSize() {
  return Services::getDefaultViewSize();
}

Director::Director() {
  // Never destroyed, as the dispatcher it is handed to.
  static const RunningStage* stage = new RunningStage();
  // The stage's drawingOrder() calls getInstance(), which must not be entered again while this
  // constructor runs inside its static initialisation.
  Services::eventDispatcher().setStage(stage);
  restoreDefaults();
}

Director::~Director() = default;

// Shared by the constructor and resetForTesting. It leaves the scenes alone, so a reset has to end
// them beforehand.
void Director::restoreDefaults() {
  Services::restoreDefaultView();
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
  // Scenes go first, so their onExit and cleanup run before the timers, actions and listeners are
  // cleared.
  director->endScenes();
  Services::actionManager().removeAllActions();
  Services::scheduler().unscheduleAll();
  EventDispatcher& dispatcher = Services::eventDispatcher();
  dispatcher.removeAllEventListeners();
  dispatcher.forgetActiveTouches();
  dispatcher.setEnabled(true);
  // Pending texture loads first: their callbacks must not reach the next test's objects.
  TextureCache::getInstance()->resetForTesting();
  SpriteFrameCache::getInstance()->removeSpriteFrames();
  MainThreadQueue::instance().clear();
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
  // Stored before onEnter, so getRunningScene() already returns the new scene inside its
  // callbacks.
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
    // Asking for the scene that already runs also cancels a replacement still pending.
    nextScene_ = nullptr;
    return;
  }
  // The last request before the swap wins; a scene it displaces here is never entered by that
  // swap.
  nextScene_ = scene;
}

void Director::swapScenes() {
  if (!nextScene_) return;
  // Taken out of the pending slot before the callbacks run, so a replaceScene made in the new
  // scene's onEnter waits for the next frame's swap.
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
  if (RefPtr<Scene> old = std::move(runningScene_)) {
    old->onExit();
    old->cleanup();
  }
}

void Director::mainLoop(float dt) {
  // A stopped loop also leaves the main-thread queue undrained and the frame uncounted.
  if (!animating_) return;
  // Written as a negation so that NaN, which fails every comparison, is counted as 0 too.
  if (!(dt >= 0)) {
    logf("Director", "frame time %g counted as 0", dt);
    dt = 0;
  } else if (dt > kMaxFrameTime) {
    logf("Director", "frame time %g s cut to %g s", dt, kMaxFrameTime);
    dt = kMaxFrameTime;
  }
  deltaTime_ = dt;

  // Drained before the scheduler, so texture answers are delivered before this frame's updates.
  MainThreadQueue::instance().drain();
  Services::scheduler().update(dt);
  Services::actionManager().update(dt);
  // Comes after the updates and before drawing, so a scene requested by a timer in this frame is
  // also the one drawn in it.
  swapScenes();
  // Runs after the swap: if a replacement and end() are both pending, the new scene enters and
  // then exits in the same frame. The draw hook is skipped once no scene is left.
  if (endPending_) {
    endPending_ = false;
    endScenes();
    animating_ = false;
    ended_ = true;
  }
  if (drawHook_ && runningScene_) drawHook_(runningScene_.get());
  // Drained last, so objects autoreleased during the frame last through the draw hook.
  AutoreleasePool::current().drain();
  ++totalFrames_;
}

void Director::setAnimationInterval(double interval) {
  // Rejects zero, negative values and NaN; the previous interval stays.
  if (!(interval > 0)) {
    warnf("Director", "animation interval %g ignored", interval);
    return;
  }
  animationInterval_ = interval;
}

void Director::setOpenGLView(GLView* view) {
  if (!view) warn("Director", "setOpenGLView(null): back to the default view");
  Services::setView(view);
}

GLView* Director::getOpenGLView() const {
  // Taken from a reference, so callers need no null check.
  return &Services::view();
}

Size Director::getWinSize() const {
  return Services::winSize();
}

Size Director::getVisibleSize() const {
  return Services::winSize();
}

Vec2 Director::getVisibleOrigin() const {
  return Services::visibleOrigin();
}

void Director::setContentScaleFactor(float factor) {
  if (!(factor > 0) || !std::isfinite(factor)) {
    warnf("Director", "content scale factor %g ignored", factor);
    return;
  }
  contentScaleFactor_ = factor;
}

Scheduler* Director::getScheduler() const {
  return &Services::scheduler();
}

ActionManager* Director::getActionManager() const {
  return &Services::actionManager();
}

EventDispatcher* Director::getEventDispatcher() const {
  return &Services::eventDispatcher();
}

void Director::addCachePurger(std::function<void()> purger) {
  Services::addCachePurger(std::move(purger));
}

void Director::purgeCachedData() {
  log("Director", "purging cached data");
  // TextureCache registers removeUnusedTextures here, so textures still held elsewhere survive a
  // purge.
  Services::purgeCachedData();
}

}  // namespace engine
