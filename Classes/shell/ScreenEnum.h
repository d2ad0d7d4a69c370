#pragma once

// The screens one screen can open in place of itself, by name: the screen registry turns a kind
// and the record handed over into the new scene.
enum ScreenEnum {
  // The logo screen and its start-up jobs.
  ScreenLogo = 0,
  // The main menu, categories from the record's mainOffset on (no record: from the first).
  ScreenMainMenu = 1,
  // The main menu with the level after the record's levelOffset of category mainOffset first.
  ScreenMainMenuAfterLevel = 2,
  // The play screen of the record's level.
  ScreenPlay = 3,
  // The level menu of the record's category.
  ScreenLevelMenu = 4,
  ScreenSettings = 5,
  ScreenMoreGames = 6,
  // The prize loading screen, then the collection (ScenePrizeCollection).
  ScreenPrizeCollection = 7,
  // The same, opened from a menu (ScenePrizeCollectionFromMenu).
  ScreenPrizeCollectionFromMenu = 8,
  // The gift-box scene won by the record's level.
  ScreenGiftBox = 9,
};
