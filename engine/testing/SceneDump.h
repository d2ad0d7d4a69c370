#pragma once

#include <string>

#include "engine/testing/JsonOutput.h"

namespace engine {

class Node;

// The scene graph as JSON, so tests and scripts find nodes by what they are rather than by pixels.
//
//   {"frame": 120, "scene": {"kind": "Scene", "tag": -1, ..., "children": [ ... ]}}
//
// Every node has: kind, tag, name, position {x, y}, box (world bounding box {x, y, width,
// height}), z, visible, visibleInTree, opacity, scale {x, y}, rotation, actions (running count),
// paused, touchListeners (how many touch listeners are tied to the node), touchEnabled (whether
// one of them hears touches now: enabled and not paused), then the fields of its `describe()`
// (frame name, label text, ...), then children in drawing order. A describe field may not reuse
// one of the common names; such a field is left out. Without a running scene, "scene" is null.
class SceneDump {
 public:
  static std::string toJson(const Node* root);
  // The running scene.
  static std::string runningSceneToJson();
  static bool writeRunningScene(const std::string& path);

 private:
  static void writeNode(JsonOutput::Writer& writer, const Node& node);
};

}  // namespace engine
