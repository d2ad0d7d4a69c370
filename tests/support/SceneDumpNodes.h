#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

namespace testsupport {

// Every node of a kind in a scene dump (engine::SceneDump), depth first.
inline void collectNodes(const rapidjson::Value& node, const std::string& kind,
                         std::vector<const rapidjson::Value*>& found) {
  if (!node.IsObject()) return;
  if (node.HasMember("kind") && node["kind"].GetString() == kind) found.push_back(&node);
  if (node.HasMember("children")) {
    for (const auto& child : node["children"].GetArray()) collectNodes(child, kind, found);
  }
}

inline std::vector<const rapidjson::Value*> nodesOfKind(const rapidjson::Document& dump,
                                                        const std::string& kind) {
  std::vector<const rapidjson::Value*> found;
  if (dump.IsObject() && dump.HasMember("scene")) collectNodes(dump["scene"], kind, found);
  return found;
}

// The carousel item whose box holds the middle of an 852 x 640 screen; null when none does.
inline const rapidjson::Value* centreItem(const rapidjson::Document& dump) {
  for (const rapidjson::Value* item : nodesOfKind(dump, "CustomMenuItem")) {
    const auto& box = (*item)["box"];
    const float x = box["x"].GetFloat();
    const float y = box["y"].GetFloat();
    if (x <= 426 && 426 <= x + box["width"].GetFloat() && y <= 320 && 320 <= y + box["height"].GetFloat())
      return item;
  }
  return nullptr;
}

}  // namespace testsupport
