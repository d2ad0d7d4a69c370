#pragma once

#include "engine/scene/Action.h"

namespace engine {

// Blinks a node a number of times over a duration by switching its visibility: each blink is
// hidden for its first half and shown for its second. When the blink ends (or is stopped) the node
// gets back the visibility it had at the start. Its reverse is the same blink.
//
//   star->runAction(Blink::create(1.5f, 3));
class Blink : public ActionInterval {
 public:
  // Null (logged) when `blinks` is 0.
  static Blink* create(float duration, unsigned blinks);

  unsigned getBlinks() const { return blinks_; }

  void startWithTarget(Node* target) override;
  void update(float progress) override;
  void stop() override;
  Blink* clone() const override;
  Blink* reverse() const override;

 protected:
  Blink() = default;

 private:
  unsigned blinks_ = 1;
  bool originalVisible_ = true;
};

}  // namespace engine
