#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

// The common part of every listener: its kind, whether it is enabled, and where the dispatcher
// keeps it (tied to a node, or with a fixed priority). Concrete listeners hold the callbacks.
class EventListener : public Ref {
 public:
  enum class Type { TouchOneByOne, Acceleration };

  Type getType() const { return type_; }
  // A disabled listener stays registered but receives nothing.
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }

  // --- Registration (kept by the dispatcher) ---------------------------------------------
  bool isRegistered() const { return registered_; }
  // The node for scene-graph priority; null for a fixed-priority listener.
  Node* getSceneGraphNode() const { return node_; }
  int getFixedPriority() const { return fixedPriority_; }
  bool isPaused() const { return paused_; }
  // Whether the callbacks the dispatcher needs are set.
  virtual bool checkAvailable() const = 0;

 protected:
  explicit EventListener(Type type) : type_(type) {}

 private:
  friend class EventDispatcher;

  Type type_;
  bool enabled_ = true;
  bool registered_ = false;
  bool paused_ = false;
  Node* node_ = nullptr;  // not retained: the node removes its listeners when it is destroyed
  int fixedPriority_ = 0;
  unsigned long long order_ = 0;  // registration order, breaks ties
};

}  // namespace engine
