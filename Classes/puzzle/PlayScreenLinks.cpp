#include "puzzle/PlayScreenLinks.h"

#include "edition/BrandDetailsLayer.h"
#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "puzzle/BalloonLayer.h"
#include "puzzle/HelloWorld.h"
#include "puzzle/PuzzleStartLayer.h"

void PlayScreenLinks::runPictureAnimation(PuzzleStartLayer*, LevelConcatenator*) {}

engine::Layer* PlayScreenLinks::createBalloonLayer(int starsCount) {
  BalloonLayer* balloons = BalloonLayer::create();
  if (balloons) balloons->starsCount = starsCount;
  return balloons;
}

engine::Layer* PlayScreenLinks::createEditionDetailsPanel(PuzzleStartLayer* screen) {
  return BrandDetailsLayer::getSLayer(screen, SceneNamePuzzleStartLayer);
}

engine::Scene* PlayScreenLinks::createMainMenuScene(int category, int level) {
  engine::Scene* scene = engine::Scene::create();
  if (HelloWorld* menu = HelloWorld::createWithOffset(category, level)) scene->addChild(menu);
  return scene;
}
