/*
 * Builds and copies the frame list and timing that a frame animation is played from. Frames and
 * delay pass through the checking setters, so the stored list holds no null and the delay is
 * finite and not negative.
 */
#include "engine/actions/Animation.h"

#include "engine/actions/ActionSupport.h"
#include "engine/base/Log.h"

namespace engine {

Animation* Animation::create() {
  auto* animation = new Animation();
  animation->autorelease();
  return animation;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
  Animation* animation = create();
  // Dropped frames also shorten the animation: three entries with one null at 0.1 s each last 0.2
  // s.
  for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
  animation->setDelayPerUnit(delayPerUnit);
  animation->setLoops(loops);
  return animation;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
  if (!frame) {
    warn("Animation", "a missing frame was left out");
    return;
  }
  frames_.emplace_back(frame);
}

void Animation::setDelayPerUnit(float seconds) {
  delayPerUnit_ = checkedDuration("Animation", seconds);
}

Animation* Animation::clone() const {
  Animation* copy = create();
  // The list is copied but the SpriteFrame objects are shared with the original.
  copy->frames_ = frames_;
  copy->delayPerUnit_ = delayPerUnit_;
  copy->loops_ = loops_;
  copy->restoreOriginalFrame_ = restoreOriginalFrame_;
  return copy;
}

}  // namespace engine
