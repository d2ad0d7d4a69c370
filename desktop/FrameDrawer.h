#pragma once

#include <string>

#include "engine/platform/FrameBuffer.h"
#include "engine/render/SceneRenderer.h"

namespace engine {
class Scene;
}

// Draws the game's frames at the view's frame size, for the window and for screenshots.
//
//   FrameDrawer drawer;
//   const engine::FrameBuffer& frame = drawer.draw(scene);   // every frame, in the draw hook
//   drawer.shoot("/tmp/title.png");                          // the running scene, drawn now
class FrameDrawer {
 public:
  // Draws `scene` (black when null) into a frame sized like the view's frame.
  const engine::FrameBuffer& draw(engine::Scene* scene);
  const engine::FrameBuffer& frame() const { return frame_; }
  // Writes the last drawn frame as a PNG; false (with a log line) when it cannot.
  bool writePng(const std::string& path) const;
  // Draws the running scene and writes it.
  bool shoot(const std::string& path);

 private:
  engine::SceneRenderer renderer_;
  engine::FrameBuffer frame_;
};
