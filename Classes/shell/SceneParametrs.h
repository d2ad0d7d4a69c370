#pragma once

#include <string>

// The plain record one screen hands to the next: which category and level to show and the files
// they are drawn from. Receivers copy it field by field.
struct SceneParametrs {
  SceneParametrs();

  std::string submenuSrc;
  std::string bgSrc;
  std::string bgPuzzle1;
  std::string bgPuzzle2;
  std::string categorySrc;
  std::string categoryName;
  std::string levelName;
  std::string levelsPlist;
  bool available = false;
  int levelOffset = 0;
  int mainOffset = 0;
  std::string groupSheetPlist;
  std::string groupSheetTexture;
  std::string categoryKey;
  int sceneCode = 0;
};
