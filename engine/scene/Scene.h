#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace engine {

// The root of what is on screen: the Director runs one scene at a time. A scene is window-sized
// and its lower-left corner sits at its position whatever its anchor.
//
// Making a scene starts a new screen: when the window changed shape since the running screen was
// laid out, the view takes the new shape now (GLView::takeWindowFrame). So make the scene first and
// then the screen it holds: a screen made before its scene is laid out in the old shape.
//
//   auto* scene = Scene::create();
//   scene->addChild(TitleLayer::create());
//   Director::getInstance()->replaceScene(scene);
//   Director::getInstance()->replaceScene(Scene::createWith([] { return TitleLayer::create(); }));
class Scene : public Node {
 public:
  static Scene* create();
  // A new scene holding the screen `makeScreen` makes once the scene exists (nothing when it makes
  // none), so that the screen is laid out in the scene's shape.
  static Scene* createWith(const std::function<Node*()>& makeScreen);

  const char* kindName() const override { return "Scene"; }

 protected:
  Scene() = default;
  bool init() override;
};

}  // namespace engine
