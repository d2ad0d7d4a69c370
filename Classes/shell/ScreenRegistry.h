#pragma once

#include <functional>
#include <string>
#include <vector>

#include "shell/ScreenEnum.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine
struct SceneParametrs;

// Where one screen opens the next by name, so that it need not know how the next is made: the
// game's start registers how each kind of screen is made, and a screen asks for a kind with the
// record it hands over (null for none). A scene is always made before the screen it holds, so that the screen
// is laid out in the window's current shape.
//
//   ScreenRegistry::add(ScreenSettings, [](const SceneParametrs*) { return SettingsLayer::getSLayer(); });
//   ScreenRegistry::open(ScreenPlay, item->getSceneParams());
class ScreenRegistry {
 public:
  // Makes the screen of one kind for the record handed over; null when it cannot be made.
  using ScreenMaker = std::function<engine::Node*(const SceneParametrs* record)>;
  // Makes the whole scene, for a screen that builds its own.
  using SceneMaker = std::function<engine::Scene*(const SceneParametrs* record)>;
  // The picture files the screen decodes as it is built, so that the one before can have them
  // decoded ahead.
  using PictureList = std::function<std::vector<std::string>(const SceneParametrs* record)>;

  // From now on `kind` is made in a new scene by `makeScreen` (a kind registered again is replaced).
  static void add(ScreenEnum kind, ScreenMaker makeScreen, PictureList pictures = nullptr);
  static void addScene(ScreenEnum kind, SceneMaker makeScene, PictureList pictures = nullptr);
  // Forgets every kind.
  static void clear();

  // A new scene holding the screen of `kind` (an empty scene when the screen cannot be made); null,
  // with a warning, when no such kind is registered.
  static engine::Scene* createScene(ScreenEnum kind, const SceneParametrs* record = nullptr);
  // Replaces the running scene with createScene(kind, record) at once, without a transition; with
  // no such kind registered the running scene stays.
  static void open(ScreenEnum kind, const SceneParametrs* record = nullptr);
  // What the screen of `kind` would decode for `record`; empty when the kind names none.
  static std::vector<std::string> pictureFiles(ScreenEnum kind, const SceneParametrs* record = nullptr);
};
