#include "engine/actions/CallFuncActions.h"

#include "engine/actions/ActionSupport.h"
#include "engine/base/RefPtr.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
  if (!function) {
    logBadActionArgument("CallFunc", "no function to call");
    return nullptr;
  }
  auto* action = new CallFunc();
  action->function_ = std::move(function);
  action->autorelease();
  return action;
}

void CallFunc::update(float) {
  // The call may remove the node and with it this action: keep the action (and so the function
  // being run) alive until it returns.
  RefPtr<CallFunc> keepAlive(this);
  function_();
}

CallFunc* CallFunc::clone() const {
  return create(function_);
}

CallFunc* CallFunc::reverse() const {
  return clone();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
  if (!function) {
    logBadActionArgument("CallFuncN", "no function to call");
    return nullptr;
  }
  auto* action = new CallFuncN();
  action->function_ = std::move(function);
  action->autorelease();
  return action;
}

void CallFuncN::update(float) {
  RefPtr<CallFuncN> keepAlive(this);  // see CallFunc::update
  function_(target_);
}

CallFuncN* CallFuncN::clone() const {
  return create(function_);
}

CallFuncN* CallFuncN::reverse() const {
  return clone();
}

}  // namespace engine
