// Linked into every test program: before any test runs, the engine is given the game's data folder
// name and design size, and the software renderer for render textures, as the desktop program gives
// them, so that tests see the game's screen.
#include "engine/platform/FileUtils.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Services.h"
#include "engine/stage/Director.h"
#include "shell/GameIdentity.h"

namespace {

const bool kGameDefaultsGiven = [] {
  engine::FileUtils::setDataFolderName(GameIdentity::kDataFolderName);
  engine::Director::setDefaultViewSize(engine::Size(GameIdentity::kDesignWidth, GameIdentity::kDesignHeight));
  engine::Services::setNodeDrawer(&engine::SceneRenderer::drawIntoPicture);
  return true;
}();

}  // namespace
