#pragma once

#include <string>
#include <vector>

namespace assets {

// One logical sound name of the game and the file that music.plist maps it to.
struct SoundName {
  std::string name;  // what the code and the animation lists ask for ("btn", "carHorn")
  std::string file;  // a bare file name, found through the search order (it lies in "ogg/")
};

// Every sound of the pack: the names the game's screens use and those the animation lists use.
const std::vector<SoundName>& soundNames();
bool hasSound(const std::string& name);

}  // namespace assets
