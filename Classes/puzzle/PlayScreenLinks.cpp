#include "puzzle/PlayScreenLinks.h"

#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "puzzle/MainMenuStandIn.h"

void PlayScreenLinks::runPictureAnimation(PuzzleStartLayer*, LevelConcatenator*) {}

engine::Layer* PlayScreenLinks::createBalloonLayer(int starsCount) {
  engine::logf("PlayScreenLinks", "balloon reward for %d stars: not in the game yet", starsCount);
  return nullptr;
}

engine::Layer* PlayScreenLinks::createEditionDetailsPanel(PuzzleStartLayer*) {
  return nullptr;
}

engine::Scene* PlayScreenLinks::createMainMenuScene(int category, int level) {
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(MainMenuStandIn::createWithOffset(category, level));
  return scene;
}
