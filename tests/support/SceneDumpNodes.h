#pragma once

#include <cstdio>
#include <optional>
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

// The first node at or below `node`, depth first, for which `matches(node)` holds; null when none does.
template <typename Matches>
const rapidjson::Value* firstNode(const rapidjson::Value& node, const Matches& matches) {
  if (!node.IsObject()) return nullptr;
  if (matches(node)) return &node;
  if (node.HasMember("children")) {
    for (const auto& child : node["children"].GetArray()) {
      if (const rapidjson::Value* found = firstNode(child, matches)) return found;
    }
  }
  return nullptr;
}

// The sum the parents' gate at or below `node` asks in its question label ("7 + 6 = "); nullopt when
// no label asks one.
inline std::optional<int> gateQuestionSum(const rapidjson::Value& node) {
  const rapidjson::Value* label = firstNode(node, [](const rapidjson::Value& n) {
    return n.HasMember("text") && n["text"].IsString() &&
           std::string(n["text"].GetString()).find(" + ") != std::string::npos;
  });
  int first = 0;
  int second = 0;
  if (!label || std::sscanf((*label)["text"].GetString(), "%d + %d = ", &first, &second) != 2)
    return std::nullopt;
  return first + second;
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
