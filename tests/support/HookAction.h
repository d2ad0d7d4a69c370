#pragma once

#include <functional>

#include "engine/scene/Action.h"

namespace testsupport {

// A timed action that hands every progress value to a callback: lets a test see when and how the
// action manager steps an action.
class HookAction : public engine::ActionInterval {
 public:
  using Hook = std::function<void(float progress)>;

  static HookAction* create(float duration, Hook hook) {
    auto* action = new HookAction(std::move(hook));
    action->initWithDuration(duration);
    action->autorelease();
    return action;
  }
  HookAction* clone() const override { return create(duration_, hook_); }
  void update(float progress) override {
    if (hook_) hook_(progress);
  }

 private:
  explicit HookAction(Hook hook) : hook_(std::move(hook)) {}
  Hook hook_;
};

}  // namespace testsupport
