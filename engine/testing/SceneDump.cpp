/*
 * Streams a node tree through one rapidjson writer into a string, parents before their children,
 * and can save the running scene's string to a file. The file and string entry points both end in
 * `toJson`, which wraps the tree in an object with the frame count. `writeNode` then calls itself
 * for the children. The writer keeps no tree of its own, so keys and values must be emitted
 * strictly in pairs and each object closed before its parent goes on.
 */
#include "engine/testing/SceneDump.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/stage/Director.h"

namespace engine {

namespace {

// Must stay in step with the keys that `writeNode` and its helpers emit: a key added there but not
// here could appear twice in one object, since the writer does not check for duplicates.
constexpr std::array<std::string_view, 16> kCommonFields = {
    "kind",          "tag",     "name",  "position", "box",     "z",      "visible",
    "visibleInTree", "opacity", "scale", "rotation", "actions", "paused", "touchListeners",
    "touchEnabled",  "children"};

void writePoint(JsonOutput::Writer& writer, const char* key, Vec2 point) {
  writer.Key(key);
  writer.StartObject();
  writer.Key("x");
  JsonOutput::writeNumber(writer, point.x);
  writer.Key("y");
  JsonOutput::writeNumber(writer, point.y);
  writer.EndObject();
}

void writeBox(JsonOutput::Writer& writer, const Rect& box) {
  writer.Key("box");
  writer.StartObject();
  const std::pair<const char*, float> parts[] = {
      {"x", box.origin.x}, {"y", box.origin.y}, {"width", box.size.width}, {"height", box.size.height}};
  for (const auto& [key, number] : parts) {
    writer.Key(key);
    JsonOutput::writeNumber(writer, number);
  }
  writer.EndObject();
}

// How many touch listeners are tied to the node, and whether one of them hears touches now.
void writeTouchListeners(JsonOutput::Writer& writer, const Node& node) {
  unsigned count = 0;
  bool hearing = false;
  // Disabled and paused listeners still count: with one paused and one active listener the node
  // gets `touchListeners` 2 and `touchEnabled` true.
  for (const EventListener* listener :
       Director::getInstance()->getEventDispatcher()->getListenersForTarget(&node)) {
    if (listener->getType() != EventListener::Type::TouchOneByOne) continue;
    ++count;
    hearing = hearing || (listener->isEnabled() && !listener->isPaused());
  }
  writer.Key("touchListeners");
  writer.Uint(count);
  writer.Key("touchEnabled");
  writer.Bool(hearing);
}

}  // namespace

void SceneDump::writeNode(JsonOutput::Writer& writer, const Node& node) {
  writer.StartObject();
  writer.Key("kind");
  writer.String(node.kindName());
  writer.Key("tag");
  writer.Int(node.getTag());
  writer.Key("name");
  writer.String(node.getName().c_str(), static_cast<rapidjson::SizeType>(node.getName().size()));
  writePoint(writer, "position", node.getPosition());
  // The content rectangle starts at the node's own (0, 0), so the transform alone places it in the
  // world, ancestors included, while `position` above is the node's own value.
  writeBox(writer, node.getNodeToWorldTransform().apply(Rect(Vec2(), node.getContentSize())));
  writer.Key("z");
  writer.Int(node.getLocalZOrder());
  writer.Key("visible");
  writer.Bool(node.isVisible());
  writer.Key("visibleInTree");
  writer.Bool(node.isVisibleInTree());
  writer.Key("opacity");
  writer.Int(node.getOpacity());
  writePoint(writer, "scale", Vec2(node.getScaleX(), node.getScaleY()));
  writer.Key("rotation");
  JsonOutput::writeNumber(writer, node.getRotation());
  writer.Key("actions");
  writer.Uint64(node.getNumberOfRunningActions());
  writer.Key("paused");
  writer.Bool(node.isPaused());
  writeTouchListeners(writer, node);

  ValueMap fields;
  node.describe(fields);
  for (const auto& [key, value] : fields) {
    // The common keys are already in the open object by now, so the clashing field is the one to
    // drop.
    if (std::find(kCommonFields.begin(), kCommonFields.end(), key) != kCommonFields.end()) {
      logf("SceneDump", "%s field '%s' clashes with a common field: left out", node.kindName(), key.c_str());
      continue;
    }
    writer.Key(key.c_str(), static_cast<rapidjson::SizeType>(key.size()));
    JsonOutput::writeValue(writer, value);
  }

  writer.Key("children");
  writer.StartArray();
  // Recursion goes as deep as the tree, and each call leaves its own object closed, so the array
  // can take the next child.
  for (const Node* child : node.getChildren()) writeNode(writer, *child);
  writer.EndArray();
  writer.EndObject();
}

std::string SceneDump::toJson(const Node* root) {
  rapidjson::StringBuffer buffer;
  JsonOutput::Writer writer(buffer);
  writer.StartObject();
  writer.Key("frame");
  writer.Uint64(Director::getInstance()->getTotalFrames());
  writer.Key("scene");
  if (root) {
    writeNode(writer, *root);
  } else {
    writer.Null();
  }
  writer.EndObject();
  return std::string(buffer.GetString(), buffer.GetSize());
}

std::string SceneDump::runningSceneToJson() {
  return toJson(Director::getInstance()->getRunningScene());
}

bool SceneDump::writeRunningScene(const std::string& path) {
  // Only a log line: the file is still written, with a null scene, and the result tells whether
  // that write worked.
  if (!Director::getInstance()->getRunningScene()) log("SceneDump", "no running scene: the dump holds null");
  return JsonOutput::writeFile(path, runningSceneToJson());
}

}  // namespace engine
