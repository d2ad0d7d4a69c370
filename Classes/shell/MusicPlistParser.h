#pragma once

#include <string>

// Turns a logical sound name ("btn", "levelDone") into its sound file through the asset
// "music.plist", section "Android". The file is read anew at every call.
//
//   audio.playEffect(MusicPlistParser::getTrackName("btn"));
class MusicPlistParser {
 public:
  // "" when the file, the section or the name is missing.
  static std::string getTrackName(const std::string& name);
};
