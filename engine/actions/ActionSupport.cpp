/*
 * Shared argument checks and log lines for the actions, plus the guard a container holds while it
 * steps its children.
 */
#include "engine/actions/ActionSupport.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

float checkedDuration(const char* actionName, float duration) {
  // Infinity is refused here as well, so an endless duration cannot be set through this check.
  if (std::isfinite(duration) && duration >= 0) return duration;
  warnf("Action", "%s: duration %g is not valid, using 0", actionName, static_cast<double>(duration));
  return 0;
}

void logBadActionArgument(const char* actionName, const char* what) {
  warnf("Action", "%s: %s", actionName, what);
}

void logNoReverse(const char* actionName) {
  warnf("Action", "%s has no reverse", actionName);
}

ContainerStep::ContainerStep(Action* container)
    : container_(container), wasRunning_(container->getTarget() && container->getTarget()->isRunning()) {}

bool ContainerStep::interrupted() const {
  Node* target = container_->getTarget();
  // A node that was not running at the start cannot leave the stage, so for it only a cleared
  // target interrupts.
  return !target || (wasRunning_ && !target->isRunning());
}

bool checkActionList(const char* actionName, const std::vector<FiniteTimeAction*>& actions) {
  for (std::size_t i = 0; i < actions.size(); ++i) {
    if (actions[i]) continue;
    // Positions are logged from 1: a null at index 1 of three reads "2 of 3".
    warnf("Action", "%s: action %zu of %zu is null", actionName, i + 1, actions.size());
    return false;
  }
  return true;
}

}  // namespace engine
