#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

enum class ResolutionPolicy {
  // The design height is kept; the visible width follows the frame's aspect ratio.
  FixedHeight,
};

// The window the game is shown in: its frame size in pixels and the design resolution the game
// lays itself out in. With the fixed-height policy the game always sees `designHeight` points of
// height; the visible width is frame width x design height / frame height, the visible origin is
// (0, 0) and a frame pixel is `getScaleX()` design points wide.
//
//   auto* view = GLView::create("desktop");
//   view->setFrameSize(1280, 720);
//   view->setDesignResolutionSize(1024, 768, ResolutionPolicy::FixedHeight);   // 1280 x 768 visible
//   Director::getInstance()->setOpenGLView(view);
class GLView : public Ref {
 public:
  static GLView* create(const std::string& name);

  const std::string& getViewName() const { return name_; }

  // --- Sizes ------------------------------------------------------------------------------
  // The frame in pixels; a size below one pixel (or not a number) is ignored with a log line.
  void setFrameSize(float width, float height);
  const Size& getFrameSize() const { return frameSize_; }
  // `width` is only a hint under the fixed-height policy: the design width follows the frame.
  void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  const Size& getDesignResolutionSize() const { return designSize_; }
  ResolutionPolicy getResolutionPolicy() const { return policy_; }
  Size getVisibleSize() const { return designSize_; }
  Vec2 getVisibleOrigin() const { return {0, 0}; }

  // --- Conversions -------------------------------------------------------------------------
  // Frame pixels per design point.
  float getScaleX() const { return scale_; }
  float getScaleY() const { return scale_; }
  // A frame pixel position (y down) in design points, still y down.
  Vec2 frameToDesign(Vec2 framePoint) const;
  bool isInsideFrame(Vec2 framePoint) const;

 private:
  explicit GLView(std::string name);
  void updateDesignSize();

  std::string name_;
  Size frameSize_{480, 320};
  float designHeight_ = 320;
  Size designSize_{480, 320};
  ResolutionPolicy policy_ = ResolutionPolicy::FixedHeight;
  float scale_ = 1;
};

}  // namespace engine
