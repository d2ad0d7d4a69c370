#pragma once

#include "engine/scene/Action.h"

namespace engine {

// Waits for a duration and changes nothing: the pause in a sequence.
//
//   star->runAction(Sequence::create(DelayTime::create(2.5f), Show::create()));
class DelayTime : public ActionInterval {
 public:
  static DelayTime* create(float duration);

  void update(float) override {}
  DelayTime* clone() const override;
  // A wait of the same length.
  DelayTime* reverse() const override;

 protected:
  DelayTime() = default;
};

}  // namespace engine
