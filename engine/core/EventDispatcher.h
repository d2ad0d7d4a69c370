#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/core/Acceleration.h"
#include "engine/core/EventListener.h"
#include "engine/core/Touch.h"

namespace engine {

class EventListenerTouchOneByOne;
class EventStage;
class Node;

// Delivers touches and accelerometer samples to listeners. There is one instance (Services); the
// platform feeds it through `handleTouches*` (frame pixels, y down) and `dispatchAcceleration`.
//
//   auto* listener = EventListenerTouchOneByOne::create();
//   listener->onTouchBegan = [](Touch* touch, Event*) { return true; };
//   director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
//
// Order: fixed priorities below 0 (lowest first), then listeners tied to nodes, the node drawn
// last first (decided when the touch arrives; several listeners on one node in the order they
// were added), then fixed priorities 0 and above. A listener tied to a node hears nothing while
// the node is not running or is paused. A listener removed (or disabled) during a dispatch
// receives nothing more; one added during a dispatch waits for the next event. A touch that
// begins outside the frame is dropped with a log line; later positions are clamped to the frame.
//
// The dispatcher knows no node: the stage it is handed (EventStage, by the Director) gives the
// view and answers for the nodes. Without a stage, touches are dropped with a log line and a
// listener tied to a node hears nothing.
class EventDispatcher {
 public:
  EventDispatcher();
  ~EventDispatcher();
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;

  // The running game as the dispatcher sees it; not owned, it must outlive the dispatcher's use.
  void setStage(const EventStage* stage) { stage_ = stage; }

  // --- Listeners --------------------------------------------------------------------------
  // The listener is retained until removed; adding one that is registered already is ignored.
  void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
  void addEventListenerWithFixedPriority(EventListener* listener, int priority);
  // Removing a listener that is not registered does nothing.
  void removeEventListener(EventListener* listener);
  void removeEventListenersForTarget(Node* node);
  void removeAllEventListeners();
  void pauseEventListenersForTarget(Node* node);
  void resumeEventListenersForTarget(Node* node);
  std::size_t getListenerCount() const { return listeners_.size(); }
  // The listeners tied to `node`, in the order they were added.
  std::vector<EventListener*> getListenersForTarget(const Node* node) const;
  // Dispatching can be switched off as a whole.
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }

  // --- Platform entry points ----------------------------------------------------------------
  void handleTouchesBegin(const std::vector<TouchInput>& touches);
  void handleTouchesMove(const std::vector<TouchInput>& touches);
  void handleTouchesEnd(const std::vector<TouchInput>& touches);
  void handleTouchesCancel(const std::vector<TouchInput>& touches);
  void dispatchAcceleration(const Acceleration& acceleration);
  // Fingers down now.
  std::size_t getActiveTouchCount() const { return activeTouches_.size(); }
  // Forgets the fingers down without telling anyone (engine reset in tests).
  void forgetActiveTouches() { activeTouches_.clear(); }

 private:
  struct ActiveTouch {
    RefPtr<Touch> touch;
    std::vector<RefPtr<EventListenerTouchOneByOne>> claimers;  // in the order they claimed
  };
  enum class Phase { Moved, Ended, Cancelled };

  void addListener(EventListener* listener, Node* node, int fixedPriority);
  void unregister(EventListener& listener);
  std::vector<RefPtr<EventListener>> listenersInOrder(EventListener::Type type) const;
  bool canReceive(const EventListener& listener) const;
  void setPausedForTarget(Node* node, bool paused);
  void beginTouch(const TouchInput& input);
  void continueTouch(const TouchInput& input, Phase phase);
  int freeTouchSlot() const;

  std::vector<RefPtr<EventListener>> listeners_;               // in registration order
  std::map<int, std::shared_ptr<ActiveTouch>> activeTouches_;  // by platform id
  const EventStage* stage_ = nullptr;
  unsigned long long nextOrder_ = 0;
  bool enabled_ = true;
};

}  // namespace engine
