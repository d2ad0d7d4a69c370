#pragma once

#include <functional>

#include "engine/scene/Action.h"

namespace engine {

// Calls a function once, as a step of a sequence. The function may stop the action, remove the
// node, or start other actions; nothing of the action is used after the call returns. Its reverse
// is the same call (a call has no direction), so sequences holding calls can be reversed.
//
//   runAction(Sequence::create(DelayTime::create(6), CallFunc::create([this] { isAnimating = 0; })));
class CallFunc : public ActionInstant {
 public:
  // Null (logged) for an empty function.
  static CallFunc* create(std::function<void()> function);

  void update(float progress) override;
  CallFunc* clone() const override;
  CallFunc* reverse() const override;

 protected:
  CallFunc() = default;

 private:
  std::function<void()> function_;
};

// Calls a function with the node the action runs on.
//
//   part->runAction(Sequence::create(MoveTo::create(1, start),
//                                    CallFuncN::create([this](Node* node) { partMoveFinished(node); })));
class CallFuncN : public ActionInstant {
 public:
  // Null (logged) for an empty function.
  static CallFuncN* create(std::function<void(Node*)> function);

  void update(float progress) override;
  CallFuncN* clone() const override;
  CallFuncN* reverse() const override;

 protected:
  CallFuncN() = default;

 private:
  std::function<void(Node*)> function_;
};

}  // namespace engine
