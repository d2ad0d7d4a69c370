/*
 * Keeps the shared objects behind the static Services calls in function-local statics, each built
 * on first use. Except for the plain default size, they are heap objects that are never deleted,
 * so no destructor order at exit can take them away. The default and current views are made
 * together from the stored size, which may be set before or after that.
 */
#include "engine/scene/Services.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/GLView.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/ActionManager.h"

namespace engine {

namespace {

Size& defaultViewSize() {
  static Size size(480, 320);
  return size;
}

struct Views {
  RefPtr<GLView> defaultView;
  RefPtr<GLView> current;
};

// Made at the first use of the view, not when the program gives the default size.
Views*& madeViews() {
  // Stays null until views() fills it, so setDefaultViewSize can tell whether a default view
  // exists without creating one.
  static Views* views = nullptr;
  return views;
}

void sizeDefaultView(GLView& view) {
  const Size& size = defaultViewSize();
  view.setFrameSize(size.width, size.height);
  view.setDesignResolutionSize(size.width, size.height, ResolutionPolicy::FixedHeight);
}

// Never destroyed, as the services below: nodes freed while the process exits may still reach them.
Views& views() {
  if (!madeViews()) {
    auto* made = new Views();
    made->defaultView = GLView::create("default");
    sizeDefaultView(*made->defaultView);
    made->current = made->defaultView;
    madeViews() = made;
  }
  return *madeViews();
}

std::vector<std::function<void()>>& cachePurgers() {
  static auto* purgers = new std::vector<std::function<void()>>();
  return *purgers;
}

Services::NodeDrawer& programNodeDrawer() {
  static auto* drawer = new Services::NodeDrawer();
  return *drawer;
}

}  // namespace

Scheduler& Services::scheduler() {
  static auto* scheduler = new Scheduler();
  return *scheduler;
}

ActionManager& Services::actionManager() {
  static auto* manager = new ActionManager();
  return *manager;
}

EventDispatcher& Services::eventDispatcher() {
  static auto* dispatcher = new EventDispatcher();
  return *dispatcher;
}

GLView& Services::view() {
  return *views().current;
}

void Services::setView(GLView* view) {
  views().current = view ? view : views().defaultView.get();
}

void Services::setDefaultViewSize(Size size) {
  // The negated test also refuses NaN, which fails both comparisons; the earlier size then stays.
  if (!(size.width >= 1 && size.height >= 1)) {
    logf("Director", "default view size %gx%g ignored", size.width, size.height);
    return;
  }
  defaultViewSize() = size;
  // Before the first use of the view the stored size is enough, since views() reads it. Afterwards
  // the existing default view is resized, even while another view is current.
  if (Views* made = madeViews()) sizeDefaultView(*made->defaultView);
}

Size Services::getDefaultViewSize() {
  return defaultViewSize();
}

void Services::restoreDefaultView() {
  Views& all = views();
  sizeDefaultView(*all.defaultView);
  all.current = all.defaultView;
}

Size Services::winSize() {
  return view().getVisibleSize();
}

Vec2 Services::visibleOrigin() {
  return view().getVisibleOrigin();
}

void Services::addCachePurger(std::function<void()> purger) {
  cachePurgers().push_back(std::move(purger));
}

void Services::purgeCachedData() {
  for (auto& purger : cachePurgers()) purger();
}

void Services::setNodeDrawer(NodeDrawer drawer) {
  programNodeDrawer() = std::move(drawer);
}

// Returns the stored function itself, so a later setNodeDrawer shows through the reference. Test
// it before calling: an empty std::function throws.
const Services::NodeDrawer& Services::nodeDrawer() {
  return programNodeDrawer();
}

}  // namespace engine
