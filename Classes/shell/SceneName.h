#pragma once

// Which screen an edition details panel covers. Each of them pauses and resumes through its own
// DoActionLayer operations; any other value has the panel pause nothing.
enum SceneName {
  SceneNameHelloWorld = 0,        // the main menu
  SceneNamePuzzleStartLayer = 1,  // the play screen
  SceneNamePuzzleScene = 2,       // the level menu of one category
};
