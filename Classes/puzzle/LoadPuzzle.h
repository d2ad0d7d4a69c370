#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/LayerColor.h"
#include "puzzle/LevelConcatenator.h"
#include "shell/SceneEnum.h"
#include "shell/SceneParametrs.h"

namespace engine {
class Texture2D;
}

// The loading screen of one level: black, with a blinking "Loading...". `SceneStart` loads the
// level's three textures (its sheet and its two background tiles) in the background and opens the
// play screen once all three have arrived; `SceneMain` drops them from the texture cache and opens
// the level menu of the category at once. A texture that cannot be loaded counts as arrived (the
// play screen then does without it), so the screen never stays.
//
//   auto* scene = engine::Scene::create();
//   scene->addChild(LoadPuzzle::create(&record, SceneStart));
//   engine::Director::getInstance()->replaceScene(scene);
class LoadPuzzle : public engine::LayerColor {
 public:
  static constexpr int kTagLoadingText = 1;
  static constexpr int kExpectedTextures = 3;
  static constexpr float kTimerSeconds = 0.1f;

  // The record is copied: the screen that made it may be gone by the time the textures arrive.
  static LoadPuzzle* create(const SceneParametrs* record, SceneEnum kind);
  // Without a level there is nothing to load: the screen opens the main menu instead.
  static LoadPuzzle* create();

  const char* kindName() const override { return "LoadPuzzle"; }
  // Adds "sceneKind", "loadedCount", "texturesLoaded", "timerDone" and "sceneReplaced".
  void describe(engine::ValueMap& fields) const override;

  void onEntryFinished() override;
  void onExit() override;

  // --- Loading and leaving ---------------------------------------------------------------
  void loadScene(SceneEnum kind);
  void loadStartScene();
  void loadMainScene();
  void loadTextures();
  // One texture has arrived (null: it could not be loaded).
  void loadCallBack(engine::Texture2D* loaded);
  void loadTimer(float elapsed);

  // The level's three textures: its sheet, then the two background tiles.
  std::vector<std::string> levelTextures() const;
  int getLoadedCount() const { return loadedCount; }
  bool isSceneReplaced() const { return sceneReplaced; }

 protected:
  LoadPuzzle() = default;
  bool initWithRecord(const SceneParametrs* record, SceneEnum kind);
  bool init() override;

 private:
  bool initScreen();
  // Replaces the running scene once, whoever asks first.
  void openPlayScreen();
  void openMainMenu();

  std::optional<SceneParametrs> params;
  SceneEnum sceneKind = SceneStart;
  int loadedCount = 0;
  int expectedCount = kExpectedTextures;
  std::unique_ptr<LevelConcatenator> levelFiles;
  bool texturesLoaded = false;
  bool timerDone = false;
  bool sceneReplaced = false;
};
