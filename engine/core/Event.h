#pragma once

namespace engine {

class Node;

// What a listener is told about besides the payload (the touch or the sample): the kind of event,
// the node whose listener is being called, and a way to stop it from going further down.
class Event {
 public:
  enum class Type { Touch, Acceleration, Keyboard };

  explicit Event(Type type) : type_(type) {}

  Type getType() const { return type_; }
  // The node of the listener being called (null for a fixed-priority listener).
  Node* getCurrentTarget() const { return currentTarget_; }
  void setCurrentTarget(Node* node) { currentTarget_ = node; }
  // No listener below the current one receives this event.
  void stopPropagation() { stopped_ = true; }
  bool isStopped() const { return stopped_; }

 private:
  Type type_;
  Node* currentTarget_ = nullptr;
  bool stopped_ = false;
};

}  // namespace engine
