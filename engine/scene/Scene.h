#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of what is on screen: the Director runs one scene at a time. A scene is window-sized
// and its lower-left corner sits at its position whatever its anchor.
//
//   auto* scene = Scene::create();
//   scene->addChild(TitleLayer::create());
//   Director::getInstance()->replaceScene(scene);
class Scene : public Node {
 public:
  static Scene* create();

  const char* kindName() const override { return "Scene"; }

 protected:
  Scene() = default;
  bool init() override;
};

}  // namespace engine
