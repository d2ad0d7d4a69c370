#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

// The screens `mossberry --open NAME` can start the game on in place of the logo screen, so that a
// screen no road of the game reaches yet can be seen and scripted. Each row names a screen and makes
// its first scene once the game has started (settings, host and search paths are ready); the
// records the screens are opened with come from the asset pack's catalogue.
//
//   if (const ScreenOpener* opener = ScreenOpeners::find("levelmenu")) scene = opener->open();
struct ScreenOpener {
  std::string name;
  std::string description;  // a few words for --help
  std::function<engine::Scene*()> open;
};

class ScreenOpeners {
 public:
  // Every row, in --help order. A new screen is one more row in ScreenOpeners.cpp.
  static const std::vector<ScreenOpener>& all();
  // The row called `name`; null when there is none.
  static const ScreenOpener* find(const std::string& name);
  // The names, separated by ", ".
  static std::string names();
};
