#pragma once

#include <cstdint>
#include <functional>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Scene;
class Scheduler;

// The one object that runs the game: it holds the running scene and turns `mainLoop(dt)` calls into
// frames, running the scheduler, the action manager and the event dispatcher that nodes reach
// through Services. The desktop runner calls `mainLoop` with real elapsed time; tests call it with
// fixed 1/60 s steps. The Director sits above the scene graph and draws nothing itself: the program
// hooks its renderer in (setDrawHook) and hands the event dispatcher the running scene (EventStage).
//
//   auto* director = Director::getInstance();
//   director->runWithScene(TitleScreen::scene());
//   for (int i = 0; i < 60; ++i) director->mainLoop(1.0f / 60);   // one second of game time
//
// One frame: the main-thread queue is drained, the scheduler runs (updates, timers), the actions
// step, a pending scene replacement happens (the old scene's onExit and cleanup run and it is
// released, then the new scene gets onEnter and onEntryFinished), the draw hook runs, and the
// autorelease pool is drained. While the loop is stopped a frame does nothing. A negative time step
// counts as 0; one over half a second is cut to half a second (with a log line) so a stall does
// not fling everything.
class Director {
 public:
  static Director* getInstance();
  // Ends the scenes, clears every timer, action, listener, finger and queued task, drains the pool,
  // and restores the default view and settings, so each test starts from a clean engine.
  static void resetForTesting();

  // --- Scenes -----------------------------------------------------------------------------
  // Runs the first scene at once (onEnter, onEntryFinished); with a scene running it replaces.
  void runWithScene(Scene* scene);
  // Replaces the running scene during the next frame's swap; before any scene runs, it runs it.
  void replaceScene(Scene* scene);
  Scene* getRunningScene() const { return runningScene_.get(); }
  bool isSceneSwapPending() const { return bool(nextScene_); }

  // --- Frames -----------------------------------------------------------------------------
  void mainLoop(float dt);
  void stopAnimation() { animating_ = false; }
  void startAnimation() { animating_ = true; }
  bool isAnimating() const { return animating_; }
  // The interval the runner aims for between frames (seconds).
  void setAnimationInterval(double interval);
  double getAnimationInterval() const { return animationInterval_; }
  // The time step of the frame being run (after clamping).
  float getDeltaTime() const { return deltaTime_; }
  std::uint64_t getTotalFrames() const { return totalFrames_; }
  // Called once per frame with the running scene, after the scene swap (the renderer hooks in).
  void setDrawHook(std::function<void(Scene*)> hook) { drawHook_ = std::move(hook); }
  void setDisplayStats(bool display) { displayStats_ = display; }
  bool isDisplayStats() const { return displayStats_; }
  // Ends the game at the next frame: the scene exits and is released, the loop stops.
  void end() { endPending_ = true; }
  bool isEnded() const { return ended_; }

  // --- View -------------------------------------------------------------------------------
  // A default view is there from the start, and again after resetForTesting: a frame of the
  // default view size in pixels showing as many design points (480 x 320 until the program gives
  // the size its game is laid out for; a size below one pixel is ignored with a log line).
  static void setDefaultViewSize(Size size);
  static Size getDefaultViewSize();
  void setOpenGLView(GLView* view);
  GLView* getOpenGLView() const;
  Size getWinSize() const;
  Size getVisibleSize() const;
  Vec2 getVisibleOrigin() const;
  void setContentScaleFactor(float factor);
  float getContentScaleFactor() const { return contentScaleFactor_; }

  // --- Services (those of Services.h, for the program) -------------------------------------
  Scheduler* getScheduler() const;
  ActionManager* getActionManager() const;
  EventDispatcher* getEventDispatcher() const;
  // Caches register what to drop when memory runs low; purgeCachedData runs them all.
  void addCachePurger(std::function<void()> purger);
  void purgeCachedData();

 private:
  Director();
  ~Director();
  void swapScenes();
  void endScenes();
  void restoreDefaults();

  RefPtr<Scene> runningScene_;
  RefPtr<Scene> nextScene_;
  std::function<void(Scene*)> drawHook_;

  bool animating_ = true;
  bool displayStats_ = false;
  bool endPending_ = false;
  bool ended_ = false;
  double animationInterval_ = 1.0 / 60;
  float contentScaleFactor_ = 1;
  float deltaTime_ = 0;
  std::uint64_t totalFrames_ = 0;
};

}  // namespace engine
