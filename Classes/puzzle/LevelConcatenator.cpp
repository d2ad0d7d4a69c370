/*
 * Derives a level's file and frame names by plain joining; no separator is added and nothing
 * checks that the files exist.
 */
#include "puzzle/LevelConcatenator.h"

std::unique_ptr<LevelConcatenator> LevelConcatenator::InitLevelConcotinaror(const std::string& levelName) {
  auto files = std::make_unique<LevelConcatenator>();
  concatinateStr(files->sheetPlist, levelName, "", ".plist");
  concatinateStr(files->sheetTexture, levelName, "", ".png");
  concatinateStr(files->completeFrame, levelName, "complete", ".png");
  concatinateStr(files->animPlist, levelName, "anim", ".plist");
  concatinateStr(files->silhouetteFrame, levelName, "transp", ".png");
  // The level name leads and the underscore belongs to the middle piece: "truck" gives
  // "truckpuzzle_.plist", just as it gives "truckcomplete.png" above.
  concatinateStr(files->partsPlist, levelName, "puzzle_", ".plist");
  concatinateStr(files->levelStem, levelName, "", "");
  return files;
}

void LevelConcatenator::concatinateStr(std::string& out, const std::string& a, const std::string& b,
                                       const std::string& c) {
  out = a + b + c;
}
