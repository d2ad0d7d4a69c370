/*
 * Keeps the registered listeners in one list and hands each touch or accelerometer sample to an
 * ordered snapshot of them. A touch-down is offered to the touch listeners, and those that claim
 * it are recorded under the platform's id; later moves, ends and cancels go to these claimers
 * alone. Handlers may add, remove or pause listeners while a loop runs, so the loops walk copies
 * that hold references and check eligibility again just before each call.
 */
#include "engine/core/EventDispatcher.h"

#include <algorithm>

#include "engine/base/Guarded.h"
#include "engine/base/Log.h"
#include "engine/core/Event.h"
#include "engine/core/EventListenerAcceleration.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/EventStage.h"
#include "engine/core/GLView.h"

namespace engine {

namespace {

constexpr const char* kTag = "EventDispatcher";

}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
  // Clears the registered mark on listeners that others still hold; with the mark left set, a
  // later add would ignore them.
  removeAllEventListeners();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
  if (!node) {
    warn("EventDispatcher", "listener without a node ignored");
    return;
  }
  addListener(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
  addListener(listener, nullptr, priority);
}

void EventDispatcher::addListener(EventListener* listener, Node* node, int fixedPriority) {
  if (!listener) {
    warn("EventDispatcher", "null listener ignored");
    return;
  }
  if (listener->registered_) {
    warn("EventDispatcher", "listener registered twice: ignored");
    return;
  }
  listener->registered_ = true;
  listener->node_ = node;
  listener->fixedPriority_ = fixedPriority;
  // Later pauses reach listeners through setPausedForTarget, so one added to a node that is
  // already paused has to pick up that state here. Without a stage it starts unpaused.
  listener->paused_ = node && stage_ && stage_->isPaused(*node);
  listener->order_ = nextOrder_++;
  listeners_.emplace_back(listener);
}

void EventDispatcher::unregister(EventListener& listener) {
  // Cleared before the erase, which may drop the last reference to the listener. The mark also
  // makes a running dispatch skip the listener, since its snapshot still contains it.
  listener.registered_ = false;
  // A dispatch in progress holds its own references, so the listener outlives its callback.
  std::erase_if(listeners_, [&](const RefPtr<EventListener>& l) { return l.get() == &listener; });
}

void EventDispatcher::removeEventListener(EventListener* listener) {
  if (listener && listener->registered_) unregister(*listener);
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
  // Fixed-priority listeners carry a null node, so without this check a null argument would remove
  // them all.
  if (!node) return;
  // unregister erases from listeners_, so the matches are collected first instead of being erased
  // under the loop.
  std::vector<RefPtr<EventListener>> doomed;
  for (const auto& listener : listeners_) {
    if (listener->node_ == node) doomed.push_back(listener);
  }
  for (const auto& listener : doomed) unregister(*listener);
}

void EventDispatcher::removeAllEventListeners() {
  std::vector<RefPtr<EventListener>> doomed;
  // The list is already empty when the references are released at the end of the function.
  doomed.swap(listeners_);
  for (const auto& listener : doomed) listener->registered_ = false;
}

std::vector<EventListener*> EventDispatcher::getListenersForTarget(const Node* node) const {
  std::vector<EventListener*> tied;
  for (const auto& listener : listeners_) {
    if (node && listener->node_ == node) tied.push_back(listener.get());
  }
  return tied;
}

void EventDispatcher::setPausedForTarget(Node* node, bool paused) {
  // A null node would otherwise match every fixed-priority listener.
  if (!node) return;
  for (const auto& listener : listeners_) {
    if (listener->node_ == node) listener->paused_ = paused;
  }
}

void EventDispatcher::pauseEventListenersForTarget(Node* node) {
  setPausedForTarget(node, true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* node) {
  setPausedForTarget(node, false);
}

// Asked right before each callback, because an earlier handler in the same dispatch may have
// changed the answer. A fixed-priority listener has no node and so passes without a stage.
bool EventDispatcher::canReceive(const EventListener& listener) const {
  // `registered_` first: a listener is unregistered before its node goes away.
  if (!listener.registered_ || !listener.enabled_ || listener.paused_ || !listener.checkAvailable())
    return false;
  return !listener.node_ || (stage_ && stage_->isRunning(*listener.node_));
}

// Builds the snapshot from three groups. With fixed priorities -5, 0 and 3 and nodes drawn at
// places 2 and 7, the result is -5, the node at 7, the node at 2, 0, 3.
std::vector<RefPtr<EventListener>> EventDispatcher::listenersInOrder(EventListener::Type type) const {
  std::vector<RefPtr<EventListener>> before, graph, after;
  for (const auto& listener : listeners_) {
    if (listener->getType() != type) continue;
    if (listener->node_) {
      graph.push_back(listener);
    } else {
      (listener->fixedPriority_ < 0 ? before : after).push_back(listener);
    }
  }
  auto byPriority = [](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
    // std::sort is not stable, so equal priorities need order_ to keep their registration order.
    return a->fixedPriority_ != b->fixedPriority_ ? a->fixedPriority_ < b->fixedPriority_
                                                  : a->order_ < b->order_;
  };
  std::sort(before.begin(), before.end(), byPriority);
  std::sort(after.begin(), after.end(), byPriority);

  if (!graph.empty()) {
    // Stays empty without a stage, and the erase below then drops every listener tied to a node.
    EventStage::DrawingOrder drawOrder;
    if (stage_) drawOrder = stage_->drawingOrder();
    // Nodes outside the running scene hear nothing.
    std::erase_if(graph, [&](const RefPtr<EventListener>& l) { return !drawOrder.contains(l->node_); });
    std::sort(graph.begin(), graph.end(),
              [&](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
                // Both lookups succeed because listeners with unnumbered nodes were erased above;
                // at() throws for a missing key.
                std::size_t drawnA = drawOrder.at(a->node_), drawnB = drawOrder.at(b->node_);
                return drawnA != drawnB ? drawnA > drawnB : a->order_ < b->order_;
              });
  }
  before.insert(before.end(), graph.begin(), graph.end());
  before.insert(before.end(), after.begin(), after.end());
  return before;
}

// Finds the lowest touch ID not in use: with 0 and 2 down it returns 1. The loop ends because only
// finitely many touches are down.
int EventDispatcher::freeTouchSlot() const {
  for (int slot = 0;; ++slot) {
    bool taken = std::any_of(activeTouches_.begin(), activeTouches_.end(),
                             [slot](const auto& entry) { return entry.second->touch->getID() == slot; });
    if (!taken) return slot;
  }
}

void EventDispatcher::handleTouchesBegin(const std::vector<TouchInput>& touches) {
  for (const TouchInput& input : touches) beginTouch(input);
}

void EventDispatcher::handleTouchesMove(const std::vector<TouchInput>& touches) {
  for (const TouchInput& input : touches) continueTouch(input, Phase::Moved);
}

void EventDispatcher::handleTouchesEnd(const std::vector<TouchInput>& touches) {
  for (const TouchInput& input : touches) continueTouch(input, Phase::Ended);
}

void EventDispatcher::handleTouchesCancel(const std::vector<TouchInput>& touches) {
  for (const TouchInput& input : touches) continueTouch(input, Phase::Cancelled);
}

void EventDispatcher::beginTouch(const TouchInput& input) {
  if (!stage_) {
    warnf(kTag, "touch %d ignored: no stage to dispatch on", input.id);
    return;
  }
  const GLView* view = &stage_->view();
  Vec2 framePoint(input.x, input.y);
  if (!view->isInsideFrame(framePoint)) {
    logf("EventDispatcher", "touch %d at (%g, %g) is outside the window: ignored", input.id, input.x,
         input.y);
    return;
  }
  if (activeTouches_.contains(input.id)) {
    warnf("EventDispatcher", "touch %d is down already: second touch-down ignored", input.id);
    return;
  }
  auto active = std::make_shared<ActiveTouch>();
  active->touch = Touch::create(freeTouchSlot());
  active->touch->setTouchInfo(view->frameToDesign(framePoint), view->getVisibleSize().height);
  // Recorded even while dispatching is off, so that later moves and the end find the touch and its
  // slot stays taken. Such a touch has no claimers, so switching dispatching on halfway through
  // delivers nothing for it.
  activeTouches_[input.id] = active;
  if (!enabled_) return;

  for (const auto& listener : listenersInOrder(EventListener::Type::TouchOneByOne)) {
    if (!canReceive(*listener)) continue;
    auto* touchListener = static_cast<EventListenerTouchOneByOne*>(listener.get());
    RefPtr<Ref> keepNode = stage_->keepAlive(listener->node_);  // the handler may remove its own node
    Event event(Event::Type::Touch);
    event.setCurrentTarget(listener->node_);
    auto began = touchListener->onTouchBegan;  // the handler may replace its own callback
    // Stays false unless the handler returns true, so a handler left by an exception claims
    // nothing.
    bool claimed = false;
    callGuarded(kTag, "touch-began handler", [&] { claimed = began(active->touch, &event); });
    // A handler that removed its own listener gets no claim, and its swallow setting does not end
    // the loop either.
    if (claimed && listener->registered_) {
      active->claimers.emplace_back(touchListener);
      if (touchListener->isSwallowTouches()) break;
    }
    if (event.isStopped()) break;
  }
}

void EventDispatcher::continueTouch(const TouchInput& input, Phase phase) {
  auto found = activeTouches_.find(input.id);
  if (found == activeTouches_.end()) {
    warnf("EventDispatcher", "touch %d is not down: ignored", input.id);
    return;
  }
  // Shares ownership, so the touch and its claimers survive the erase below and whatever the
  // handlers do to the map.
  std::shared_ptr<ActiveTouch> active = found->second;
  // Erased before the handlers run, so the active count no longer includes this finger and its
  // slot is free. It happens even when dispatching is off, otherwise the id would stay taken.
  if (phase != Phase::Moved) activeTouches_.erase(found);

  if (!stage_) return;  // no touch began without one
  const GLView* view = &stage_->view();
  const Size& frame = view->getFrameSize();
  // In a 960 x 540 frame, a finger dragged to (-5, 600) is reported at (0, 540).
  Vec2 framePoint(std::clamp(input.x, 0.0f, frame.width), std::clamp(input.y, 0.0f, frame.height));
  active->touch->setTouchInfo(view->frameToDesign(framePoint), view->getVisibleSize().height);
  if (!enabled_) return;

  // In claiming order, which is not worked out again if the drawing order changes during the
  // touch.
  auto claimers = active->claimers;
  for (const auto& listener : claimers) {
    if (!canReceive(*listener)) continue;
    const auto& callback = phase == Phase::Moved   ? listener->onTouchMoved
                           : phase == Phase::Ended ? listener->onTouchEnded
                                                   : listener->onTouchCancelled;
    // Only onTouchBegan is required by checkAvailable; a claimer without this callback is passed
    // over and the next one is still called.
    if (!callback) continue;
    RefPtr<Ref> keepNode = stage_->keepAlive(listener->getSceneGraphNode());
    Event event(Event::Type::Touch);
    event.setCurrentTarget(listener->getSceneGraphNode());
    auto keepCallback = callback;  // the handler may replace its own callback
    callGuarded(kTag, "touch handler", [&] { keepCallback(active->touch, &event); });
    // Ends this one delivery; the claimers further down keep their claim and get the touch's next
    // event.
    if (event.isStopped()) break;
  }
}

void EventDispatcher::dispatchAcceleration(const Acceleration& acceleration) {
  if (!enabled_) return;
  for (const auto& listener : listenersInOrder(EventListener::Type::Acceleration)) {
    if (!canReceive(*listener)) continue;
    auto* accelerationListener = static_cast<EventListenerAcceleration*>(listener.get());
    // Unlike touches, samples need no view, so fixed-priority listeners receive them without a
    // stage.
    RefPtr<Ref> keepNode = stage_ ? stage_->keepAlive(listener->node_) : nullptr;
    Event event(Event::Type::Acceleration);
    event.setCurrentTarget(listener->node_);
    // Copied because the handler may replace its own callback while it runs; canReceive has just
    // ensured that it is set.
    auto callback = accelerationListener->onAccelerationEvent;
    callGuarded(kTag, "accelerometer handler", [&] { callback(acceleration, &event); });
    if (event.isStopped()) break;
  }
}

}  // namespace engine
