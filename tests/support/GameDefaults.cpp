// Linked into every test program: before any test runs, the engine is given the game's data folder
// name and design size, as the desktop program gives them, so that tests see the game's screen.
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "shell/GameIdentity.h"

namespace {

const bool kGameDefaultsGiven = [] {
  engine::FileUtils::setDataFolderName(GameIdentity::kDataFolderName);
  engine::Director::setDefaultViewSize(engine::Size(GameIdentity::kDesignWidth, GameIdentity::kDesignHeight));
  return true;
}();

}  // namespace
