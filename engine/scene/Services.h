#pragma once

#include <functional>

#include "engine/base/Geometry.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class FrameBuffer;
class GLView;
class Node;
class Scheduler;

// What nodes and caches ask of the running game: the scheduler, the action manager, the event
// dispatcher, the view they are laid out in, where a cache says what to drop when memory runs low,
// and what draws a node into a picture. The Director, above the scene graph, runs them frame by
// frame and configures the view, and the program hands in its renderer; nodes reach them here, so
// that nothing in the scene graph needs the Director or the renderer.
//
//   Services::scheduler().scheduleUpdate(this, 0, false, tick);
//   setContentSize(Services::winSize());
//   Services::addCachePurger([this] { removeUnusedTextures(); });
//
// Each is there from the first call on and lives as long as the program: nodes freed while the
// process exits may still reach them.
class Services {
 public:
  static Scheduler& scheduler();
  static ActionManager& actionManager();
  static EventDispatcher& eventDispatcher();

  // --- The view ---------------------------------------------------------------------------
  // The view the game is shown in: the default view until another is set (null: the default
  // again). The default view is a frame of the default view size in pixels showing as many design
  // points: 480 x 320 until the program gives the size its game is laid out for (through
  // setDefaultViewSize, which refuses a size below one pixel with a log line).
  static GLView& view();
  static void setView(GLView* view);
  static void setDefaultViewSize(Size size);
  static Size getDefaultViewSize();
  // The default view again, sized anew to the default view size.
  static void restoreDefaultView();
  // What a window-sized node covers, in design points: the view's visible size and origin.
  static Size winSize();
  static Vec2 visibleOrigin();

  // --- Caches -----------------------------------------------------------------------------
  // Caches register what to drop when memory runs low; purgeCachedData runs them all, in the order
  // they were registered.
  static void addCachePurger(std::function<void()> purger);
  static void purgeCachedData();

  // --- Drawing ----------------------------------------------------------------------------
  // Draws `node` and its children into `picture` (rows bottom-up) as a render texture wants it.
  using NodeDrawer = std::function<void(Node& node, FrameBuffer& picture)>;
  // The program's renderer (the desktop program and the test programs give
  // SceneRenderer::drawIntoPicture); none until it is given. Each render texture is handed the one
  // there when it is made.
  static void setNodeDrawer(NodeDrawer drawer);
  static const NodeDrawer& nodeDrawer();
};

}  // namespace engine
