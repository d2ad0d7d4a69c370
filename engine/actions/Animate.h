#pragma once

#include <cstddef>

#include "engine/actions/Animation.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Action.h"

namespace engine {

class Sprite;

// Plays an Animation on a sprite: over delay x frames x loops seconds it shows each frame in turn,
// starting with the first frame at once. At the end the sprite keeps the last frame, or gets its
// original picture back when the animation asks for that. On a node that is not a sprite it does
// nothing (logged). Its reverse plays the frames backwards.
//
//   auto* animation = Animation::createWithSpriteFrames(frames, 0.75f / frames.size());
//   piece->runAction(Animate::create(animation));      // once, in 0.75 s
class Animate : public ActionInterval {
 public:
  // Null (logged) for a null animation.
  static Animate* create(Animation* animation);

  Animation* getAnimation() const { return animation_.get(); }

  void startWithTarget(Node* target) override;
  void update(float progress) override;
  void stop() override;
  Animate* clone() const override;
  Animate* reverse() const override;

 protected:
  Animate() = default;

 private:
  RefPtr<Animation> animation_;
  Sprite* sprite_ = nullptr;  // the target as a sprite; not retained, like the target
  RefPtr<SpriteFrame> originalFrame_;
  std::size_t shownIndex_ = 0;
  bool showing_ = false;  // shownIndex_ is on screen
};

}  // namespace engine
