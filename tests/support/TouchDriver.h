#pragma once

#include "engine/base/Geometry.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/GLView.h"
#include "engine/stage/Director.h"

namespace testsupport {

// Injects one finger through the dispatcher's platform entry points, taking positions in design
// points (y up) as the game sees them.
//
//   TouchDriver finger;
//   finger.down(100, 200);
//   finger.move(100, 260);
//   finger.up(100, 260);
class TouchDriver {
 public:
  explicit TouchDriver(int id = 0) : id_(id) {}

  void down(float x, float y) { dispatcher()->handleTouchesBegin({input(x, y)}); }
  void move(float x, float y) { dispatcher()->handleTouchesMove({input(x, y)}); }
  void up(float x, float y) { dispatcher()->handleTouchesEnd({input(x, y)}); }
  void cancel(float x, float y) { dispatcher()->handleTouchesCancel({input(x, y)}); }
  void tap(float x, float y) {
    down(x, y);
    up(x, y);
  }

 private:
  static engine::EventDispatcher* dispatcher() {
    return engine::Director::getInstance()->getEventDispatcher();
  }
  engine::TouchInput input(float x, float y) const {
    const engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    const float scale = view->getScaleX();
    return {id_, x * scale, (view->getVisibleSize().height - y) * scale};
  }

  int id_;
};

}  // namespace testsupport
