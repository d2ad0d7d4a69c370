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
// (0, 0) and a design point is `getScaleX()` x `getScaleY()` frame pixels.
//
// A window that changes shape while a screen runs does not change that screen's design size: the
// screen was laid out in it, and laying it out again is not in its power. It keeps its design size
// and is drawn into the largest frame of its own shape that fits the window's (the window shows it
// between black bands); the next screen, whose scene is made after the change, is laid out in the
// window's new shape (Scene::create takes it with takeWindowFrame).
//
//   auto* view = GLView::create("desktop");
//   view->setFrameSize(1280, 720);
//   view->setDesignResolutionSize(1024, 768, ResolutionPolicy::FixedHeight);   // 1365.3 x 768 visible
//   Director::getInstance()->setOpenGLView(view);
//   view->resizeWindowFrame(960, 720);   // still 1365.3 x 768 visible, drawn into 960 x 540 pixels
//   view->takeWindowFrame();             // the next screen: 1024 x 768 visible in 960 x 720 pixels
class GLView : public Ref {
 public:
  static GLView* create(const std::string& name);

  const std::string& getViewName() const { return name_; }

  // --- Sizes ------------------------------------------------------------------------------
  // The frame in pixels, the window's whole frame: the design size follows it. A size below one
  // pixel (or not a number) is ignored with a log line, here and in resizeWindowFrame.
  void setFrameSize(float width, float height);
  // The frame the game is drawn into, in pixels: the window's frame, or the part of it that the
  // running screen's design size fills after a resize.
  const Size& getFrameSize() const { return frameSize_; }
  // The window's frame is now `width` x `height` pixels: the design size stays, the frame becomes
  // the largest one of its shape inside the window's (whole pixels when the window's are).
  void resizeWindowFrame(float width, float height);
  const Size& getWindowFrameSize() const { return windowFrameSize_; }
  // A new screen is laid out: the frame becomes the window's and the design size follows it.
  void takeWindowFrame();
  // `width` is only a hint under the fixed-height policy: the design width follows the window's frame.
  void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  const Size& getDesignResolutionSize() const { return designSize_; }
  ResolutionPolicy getResolutionPolicy() const { return policy_; }
  Size getVisibleSize() const { return designSize_; }
  Vec2 getVisibleOrigin() const { return {0, 0}; }

  // --- Conversions -------------------------------------------------------------------------
  // Frame pixels per design point, across and up (the same unless a resize rounded the frame).
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  // A frame pixel position (y down) in design points, still y down.
  Vec2 frameToDesign(Vec2 framePoint) const;
  bool isInsideFrame(Vec2 framePoint) const;

 private:
  explicit GLView(std::string name);
  // Lays the design size out anew for the window's frame.
  void updateDesignSize();

  std::string name_;
  Size frameSize_{480, 320};
  Size windowFrameSize_{480, 320};
  float designHeight_ = 320;
  Size designSize_{480, 320};
  ResolutionPolicy policy_ = ResolutionPolicy::FixedHeight;
  float scaleX_ = 1;
  float scaleY_ = 1;
};

}  // namespace engine
