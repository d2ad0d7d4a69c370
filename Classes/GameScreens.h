#pragma once

// Every screen of the game by its kind: the start of the game registers them all with the screen
// registry before the first scene runs, so that each screen can open the next by name. It stands
// above the four parts of the game, as the only place that knows how each screen is made.
//
//   GameScreens::registerAll();
//   auto* application = new GameApplication();
class GameScreens {
 public:
  static void registerAll();
};
