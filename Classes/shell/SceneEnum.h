#pragma once

// Where the logo screen leads once it is done: the start-up asks for the main menu.
enum SceneEnum {
  SceneStart = 0,
  SceneMain = 1,
};
