#include "engine/scene/Scene.h"

#include "engine/core/Director.h"
#include "engine/core/GLView.h"

namespace engine {

Scene* Scene::create() {
  auto* scene = new Scene();
  return finishCreate(scene, scene->init());
}

Scene* Scene::createWith(const std::function<Node*()>& makeScreen) {
  Scene* scene = create();
  if (Node* screen = makeScreen ? makeScreen() : nullptr) scene->addChild(screen);
  return scene;
}

bool Scene::init() {
  // A new scene is the next screen: after a window resize it is the first to take the new shape
  // (the running screen keeps the one it was laid out in).
  Director::getInstance()->getOpenGLView()->takeWindowFrame();
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(Director::getInstance()->getWinSize());
  return true;
}

}  // namespace engine
