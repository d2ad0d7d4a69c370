/*
 * Creates the screens and effects that the play screen hands over to, so that their headers are
 * needed here and not there. The panel and the balloon layer are returned without a parent, while
 * the picture animation is attached to the play screen at once.
 */
#include "puzzle/PlayScreenLinks.h"

#include <exception>

#include "edition/BrandDetailsLayer.h"
#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "puzzle/BalloonLayer.h"
#include "puzzle/CustomAnimation.h"
#include "puzzle/HelloWorld.h"
#include "puzzle/LevelConcatenator.h"
#include "puzzle/PuzzleStartLayer.h"

// A broken animation list must not end the game or keep the balloons away: the error is logged and
// whatever was already set up goes on running.
void PlayScreenLinks::runPictureAnimation(PuzzleStartLayer* screen, LevelConcatenator* levelFiles) {
  if (!screen || !levelFiles) return;
  CustomAnimation* animation = CustomAnimation::create();
  // Attached before it runs, so the animation stays on the screen even when the call below throws
  // halfway.
  screen->addChild(animation, 0);
  try {
    animation->_runAnimation(levelFiles, screen);
  } catch (const std::exception& error) {
    engine::logf("PlayScreenLinks", "the picture animation of %s stops: %s", levelFiles->levelStem.c_str(),
                 error.what());
  }
}

engine::Layer* PlayScreenLinks::createBalloonLayer(int starsCount) {
  BalloonLayer* balloons = BalloonLayer::create();
  // Set before the caller adds the layer, so the count is already there when the layer enters the
  // stage.
  if (balloons) balloons->starsCount = starsCount;
  return balloons;
}

engine::Layer* PlayScreenLinks::createEditionDetailsPanel(PuzzleStartLayer* screen) {
  return BrandDetailsLayer::getSLayer(screen, SceneNamePuzzleStartLayer);
}

engine::Scene* PlayScreenLinks::createMainMenuScene(int category, int level) {
  engine::Scene* scene = engine::Scene::create();
  // Without a menu the scene is still returned, just empty.
  if (HelloWorld* menu = HelloWorld::createWithOffset(category, level)) scene->addChild(menu);
  return scene;
}
