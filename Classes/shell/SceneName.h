#pragma once

// Which screen an edition details panel covers, so that it can pause and resume that screen.
enum SceneName {
  SceneNameHelloWorld = 0,        // the main menu
  SceneNamePuzzleStartLayer = 1,  // the play screen
  SceneNamePuzzleScene = 2,
};
