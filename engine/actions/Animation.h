#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

// A frame animation's data: sprite frames shown one after another, each for the same time, a number
// of times over. Animate plays it on a sprite.
//
//   auto* animation = Animation::createWithSpriteFrames(frames, 0.1f);   // 0.1 s per frame, once
//   car->runAction(RepeatForever::create(Animate::create(animation)));
class Animation : public Ref {
 public:
  static Animation* create();
  // Null entries (a frame that could not be found) are left out with a log line.
  static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit = 0,
                                           unsigned loops = 1);

  // --- Frames -----------------------------------------------------------------------------
  void addSpriteFrame(SpriteFrame* frame);
  const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }

  // --- Timing -----------------------------------------------------------------------------
  // Seconds each frame stays; a negative or non-finite time is taken as 0, with a log line.
  void setDelayPerUnit(float seconds);
  float getDelayPerUnit() const { return delayPerUnit_; }
  // One pass over the frames.
  float getDuration() const { return delayPerUnit_ * static_cast<float>(frames_.size()); }
  // Passes played by one Animate (0 plays nothing).
  void setLoops(unsigned loops) { loops_ = loops; }
  unsigned getLoops() const { return loops_; }

  // When set, the sprite shows the picture it had before the animation once the animation stops.
  void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
  bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }

  Animation* clone() const;

 private:
  Animation() = default;

  std::vector<RefPtr<SpriteFrame>> frames_;
  float delayPerUnit_ = 0;
  unsigned loops_ = 1;
  bool restoreOriginalFrame_ = false;
};

}  // namespace engine
