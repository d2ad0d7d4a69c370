#pragma once

// What the prize loading screen does once it has gathered the stored cars.
enum ScenePrizeEnum {
  ScenePrizeCollection = 0,          // show the collection
  ScenePrizeCollectionFromMenu = 1,  // show the collection, opened from a menu
  ScenePrizeMainMenu = 2,            // go to the main menu
};
