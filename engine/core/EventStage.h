#pragma once

#include <cstddef>
#include <unordered_map>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {

class GLView;
class Node;

// The running game as the event dispatcher sees it. The dispatcher sits below the scene graph and
// knows no node: the owner of the running scene (the Director) hands it a stage, which says where
// touches land and answers for the nodes that listeners are tied to.
class EventStage {
 public:
  // Each node of the running scene by its place in the drawing order (the first drawn is 0).
  using DrawingOrder = std::unordered_map<const Node*, std::size_t>;

  virtual ~EventStage() = default;

  // The view touches arrive in (frame pixels, y down).
  virtual GLView& view() const = 0;
  // The running scene's nodes numbered in drawing order; empty while no scene runs.
  virtual DrawingOrder drawingOrder() const = 0;
  virtual bool isRunning(const Node& node) const = 0;
  virtual bool isPaused(const Node& node) const = 0;
  // A reference that keeps `node` alive while it is held (null for null): a handler may remove
  // its own node.
  virtual RefPtr<Ref> keepAlive(Node* node) const = 0;
};

}  // namespace engine
