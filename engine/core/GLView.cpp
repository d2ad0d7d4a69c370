/*
 * Derives one scale factor from the frame height and the design height and converts frame
 * positions with it. Both size setters reject unusable lengths and then recompute the scale and
 * the design width, so the cached values follow the last accepted input.
 */
#include "engine/core/GLView.h"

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
}  // namespace

// Both lengths are checked before either is stored, so one bad value leaves the whole previous
// frame in place.
void GLView::setFrameSize(float width, float height) {
  if (!isUsableLength(width) || !isUsableLength(height)) {
    warnf("GLView", "frame size %gx%g ignored, keeping %gx%g", width, height, frameSize_.width,
          frameSize_.height);
    return;
  }
  frameSize_ = Size(width, height);
  updateDesignSize();
}

void GLView::setDesignResolutionSize(float, float height, ResolutionPolicy policy) {
  if (!isUsableLength(height)) {
    warnf("GLView", "design height %g ignored, keeping %g", height, designHeight_);
  } else {
    designHeight_ = height;
  }
  // The policy is applied even when the height was refused.
  policy_ = policy;
  updateDesignSize();
}

// Must run after each change of `frameSize_` or `designHeight_`. A 960x640 frame with design
// height 320 gives scale 2 and a design width of 480.
void GLView::updateDesignSize() {
  scale_ = frameSize_.height / designHeight_;
  designSize_ = Size(frameSize_.width / scale_, designHeight_);
}

Vec2 GLView::frameToDesign(Vec2 framePoint) const {
  return framePoint / scale_;
}

// All four edges count as inside; a NaN coordinate fails its comparisons and counts as outside.
bool GLView::isInsideFrame(Vec2 p) const {
  return p.x >= 0 && p.y >= 0 && p.x <= frameSize_.width && p.y <= frameSize_.height;
}

}  // namespace engine
