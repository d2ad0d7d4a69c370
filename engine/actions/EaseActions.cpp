/*
 * Forwards start and stop to an inner action and hands it progress bent by the subclass's curve.
 * Initialisation must succeed first, because the later calls use the inner action without a null
 * check.
 */
#include "engine/actions/EaseActions.h"

#include "engine/actions/ActionSupport.h"

namespace engine {

bool ActionEase::initWithAction(const char* easeName, ActionInterval* action) {
  // Bending needs a progress fraction, which an action without an end cannot supply.
  if (!action || isEndless(*action)) {
    logBadActionArgument(easeName, action ? "cannot ease an endless action" : "no action to ease");
    return false;
  }
  inner_ = action;
  return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  inner_->startWithTarget(target);
}

void ActionEase::update(float progress) {
  inner_->update(ease(progress));
}

void ActionEase::stop() {
  inner_->stop();
  ActionInterval::stop();
}

ActionInterval* ActionEase::reversedInner() const {
  ActionInterval* back = inner_->reverse();
  if (!back) logNoReverse("an eased action (its action)");
  return back;
}

}  // namespace engine
