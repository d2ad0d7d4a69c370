/*
 * Maps an interval action's progress to a frame of an Animation and puts that frame on the target
 * sprite. Starting looks up the sprite and, if the animation asks for it, saves the current
 * picture; updates change the frame only when the index changes; stopping puts the saved picture
 * back.
 */
#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionSupport.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

// Progress is elapsed / duration in floats: without a little slack a frame boundary that falls
// exactly on a frame step would show up one step late.
constexpr float kFrameBoundarySlack = 1e-4f;

// What the sprite shows now, as a frame, so that it can be shown again.
SpriteFrame* currentPicture(Sprite* sprite) {
  if (SpriteFrame* frame = sprite->getSpriteFrame()) return frame;
  if (!sprite->getTexture()) return nullptr;
  // A sprite showing a bare texture has no frame to save, so one is built from its present texture
  // settings.
  return SpriteFrame::create(sprite->getTexture(), sprite->getTextureRect(), sprite->isTextureRectRotated(),
                             sprite->getUnflippedOffset(), sprite->getContentSize());
}

}  // namespace

Animate* Animate::create(Animation* animation) {
  if (!animation) {
    logBadActionArgument("Animate", "no animation");
    return nullptr;
  }
  auto* animate = new Animate();
  animate->animation_ = animation;
  animate->initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));
  animate->autorelease();
  return animate;
}

void Animate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  sprite_ = dynamic_cast<Sprite*>(target);
  if (!sprite_) warn("Animate", "the target is not a sprite: nothing to animate");
  originalFrame_ = sprite_ && animation_->getRestoreOriginalFrame() ? currentPicture(sprite_) : nullptr;
  // A restarted action has to set its first frame again, even if shownIndex_ still holds that
  // index.
  showing_ = false;
}

void Animate::update(float progress) {
  const auto& frames = animation_->getFrames();
  std::size_t total = frames.size() * animation_->getLoops();
  // An empty total must end here: the modulo below would divide by zero and total - 1 would wrap
  // around.
  if (!sprite_ || !target_ || total == 0) return;
  float position = std::clamp(progress, 0.0f, 1.0f) * static_cast<float>(total) + kFrameBoundarySlack;
  // With 4 frames and 1 loop, progress 0.5 gives position 2.0001 and step 2. Progress 1 gives
  // 4.0001, which is capped to step 3, the last frame.
  std::size_t step = std::min(static_cast<std::size_t>(position), total - 1);
  std::size_t index = step % frames.size();
  if (showing_ && index == shownIndex_) return;
  sprite_->setSpriteFrame(frames[index]);
  shownIndex_ = index;
  showing_ = true;
}

void Animate::stop() {
  // This has to come before the base stop, which clears target_.
  if (sprite_ && target_ && originalFrame_) sprite_->setSpriteFrame(originalFrame_);
  originalFrame_ = nullptr;
  sprite_ = nullptr;
  ActionInterval::stop();
}

Animate* Animate::clone() const {
  // The copy gets its own Animation, so later changes to one action's timing or frames do not
  // reach the other.
  return create(animation_->clone());
}

Animate* Animate::reverse() const {
  std::vector<SpriteFrame*> frames;
  for (auto it = animation_->getFrames().rbegin(); it != animation_->getFrames().rend(); ++it) {
    frames.push_back(it->get());
  }
  Animation* backwards =
      Animation::createWithSpriteFrames(frames, animation_->getDelayPerUnit(), animation_->getLoops());
  backwards->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
  return create(backwards);
}

}  // namespace engine
