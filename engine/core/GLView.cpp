/*
 * Converts between window pixels and the design points the game is laid out in. updateDesignSize
 * derives the design size from the window's frame, while resizeWindowFrame holds the design size
 * and fits the frame to it. Both set the scales that frameToDesign divides by.
 */
#include "engine/core/GLView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

GLView* GLView::create(const std::string& name) {
  auto* view = new GLView(name);
  view->autorelease();
  return view;
}

GLView::GLView(std::string name) : name_(std::move(name)) {
  updateDesignSize();
}

namespace {
bool isUsableLength(float pixels) {
  return std::isfinite(pixels) && pixels >= 1;
}

// False, with a log line naming the `frame` kept, for a side below one pixel or not a number.
bool isUsableFrame(const char* frame, float width, float height, const Size& kept) {
  if (isUsableLength(width) && isUsableLength(height)) return true;
  warnf("GLView", "%s %gx%g ignored, keeping %gx%g", frame, width, height, kept.width, kept.height);
  return false;
}
}  // namespace

void GLView::setFrameSize(float width, float height) {
  if (!isUsableFrame("frame size", width, height, frameSize_)) return;
  windowFrameSize_ = Size(width, height);
  updateDesignSize();
}

// A 480 x 320 design in a 500 x 500 window fits at 1.0417, giving a 500 x 333 frame. The rounding
// leaves scaleY_ at 1.0406, hence separate scales. The size check also keeps the clamp bounds
// valid, as neither side is below 1.
void GLView::resizeWindowFrame(float width, float height) {
  if (!isUsableFrame("window frame", width, height, windowFrameSize_)) return;
  windowFrameSize_ = Size(width, height);
  // The side that limits the fit is the window's own; the other is rounded, never past the window.
  const float fit = std::min(width / designSize_.width, height / designSize_.height);
  frameSize_ = Size(std::clamp(std::round(designSize_.width * fit), 1.0f, width),
                    std::clamp(std::round(designSize_.height * fit), 1.0f, height));
  scaleX_ = frameSize_.width / designSize_.width;
  scaleY_ = frameSize_.height / designSize_.height;
}

void GLView::takeWindowFrame() {
  updateDesignSize();
}

void GLView::setDesignResolutionSize(float, float height, ResolutionPolicy policy) {
  if (!isUsableLength(height)) {
    warnf("GLView", "design height %g ignored, keeping %g", height, designHeight_);
  } else {
    designHeight_ = height;
  }
  // Applied even when the height was refused.
  policy_ = policy;
  updateDesignSize();
}

// Discards any fitted frame. A 1280 x 720 window with design height 768 gives scale 0.9375 and
// width 1365.3.
void GLView::updateDesignSize() {
  frameSize_ = windowFrameSize_;
  scaleX_ = scaleY_ = frameSize_.height / designHeight_;
  designSize_ = Size(frameSize_.width / scaleX_, designHeight_);
}

Vec2 GLView::frameToDesign(Vec2 framePoint) const {
  return {framePoint.x / scaleX_, framePoint.y / scaleY_};
}

// The far edges count as inside, so a position clamped to the frame passes too.
bool GLView::isInsideFrame(Vec2 p) const {
  return p.x >= 0 && p.y >= 0 && p.x <= frameSize_.width && p.y <= frameSize_.height;
}

}  // namespace engine
