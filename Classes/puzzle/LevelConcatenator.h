#pragma once

#include <memory>
#include <string>

// The file and frame names of one level, all made from its level name L. The play screen keeps one
// for its whole life and lends it to the picture animation.
//
//   auto files = LevelConcatenator::InitLevelConcotinaror("truck");
//   files->levelsPlist = "trucks_levels.plist";
//   frames->addSpriteFramesWithFile(files->sheetPlist, files->sheetTexture);   // truck.plist, truck.png
class LevelConcatenator {
 public:
  // Every name but `levelsPlist`, which the creator sets.
  static std::unique_ptr<LevelConcatenator> InitLevelConcotinaror(const std::string& levelName);
  // out = a + b + c.
  static void concatinateStr(std::string& out, const std::string& a, const std::string& b,
                             const std::string& c);

  std::string levelsPlist;      // the category's levels plist
  std::string sheetPlist;       // L.plist: the level sheet
  std::string sheetTexture;     // L.png: its texture
  std::string completeFrame;    // Lcomplete.png: the finished picture
  std::string animPlist;        // Lanim.plist: the animation list
  std::string silhouetteFrame;  // Ltransp.png: the silhouette
  std::string partsPlist;       // Lpuzzle_.plist: the parts table
  std::string levelStem;        // L itself, the prefix of the part and animation frames
};
