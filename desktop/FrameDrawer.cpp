/*
 * Renders a scene in software into one reused frame buffer and saves that buffer as a PNG. Drawing
 * and saving are separate steps, so a save writes whatever was drawn last.
 */
#include "FrameDrawer.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GLView.h"
#include "engine/platform/Image.h"
#include "engine/scene/Scene.h"
#include "engine/stage/Director.h"

const engine::FrameBuffer& FrameDrawer::draw(engine::Scene* scene) {
  auto* director = engine::Director::getInstance();
  engine::Size frameSize = director->getOpenGLView()->getFrameSize();
  // Rounded, not truncated, so a float size of 639.99 still gives 640 pixels.
  frame_.resize(static_cast<int>(std::lround(frameSize.width)),
                static_cast<int>(std::lround(frameSize.height)));
  if (scene) {
    renderer_.renderScreen(scene, frame_, director->getVisibleSize());
  } else {
    frame_.clear({0, 0, 0, 255});
  }
  return frame_;
}

bool FrameDrawer::writePng(const std::string& path) const {
  if (!engine::Image::writePng(path, frame_.toStraightRgba(), frame_.width(), frame_.height())) {
    engine::warnf("desktop", "cannot write the frame to %s", path.c_str());
    return false;
  }
  return true;
}

bool FrameDrawer::shoot(const std::string& path) {
  // With no running scene this still writes a picture, an all-black one.
  draw(engine::Director::getInstance()->getRunningScene());
  return writePng(path);
}
