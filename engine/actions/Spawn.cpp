/*
 * Runs a list of actions in parallel on one node. A finite spawn is driven by `update`, which
 * turns progress into a time; an endless one is driven by `step`, which uses the elapsed time for
 * its finite actions and the frame time for its endless ones. Both go through `runUntil`, which
 * marks finished actions so that they are neither updated nor stopped again.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"

namespace engine {

Spawn* Spawn::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
  auto* spawn = new Spawn();
  if (!spawn->initWithActions("Spawn", actions)) {
    // Plain delete is right here because the object has not yet been handed to the autorelease
    // pool.
    delete spawn;
    return nullptr;
  }
  float longest = 0;
  for (const auto& action : spawn->actions_) longest = std::max(longest, action->getDuration());
  spawn->finished_.assign(actions.size(), false);
  spawn->initWithDuration(longest);
  spawn->autorelease();
  return spawn;
}

void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // A spawn can be started again, for instance by Repeat; with old marks left in place `runUntil`
  // would skip its finite actions.
  std::fill(finished_.begin(), finished_.end(), false);
  for (const auto& action : actions_) action->startWithTarget(target);
}

void Spawn::step(float dt) {
  ActionInterval::step(dt);
  if (!isEndless(*this)) return;
  ContainerStep guard(this);
  runUntil(elapsed_);
  for (const auto& action : actions_) {
    // An action may stop the spawn from inside its own step, so this is checked before each one.
    if (guard.interrupted()) return;
    if (isEndless(*action)) action->step(dt);
  }
}

void Spawn::update(float progress) {
  if (isEndless(*this)) return;  // stepped by time instead
  runUntil(progress >= 1 ? duration_ : progress * duration_);
}

// Brings every finite action to its state at `time`; each is stopped once, when it finishes.
void Spawn::runUntil(float time) {
  ContainerStep guard(this);
  for (std::size_t i = 0; i < actions_.size() && !guard.interrupted(); ++i) {
    FiniteTimeAction* action = actions_[i].get();
    if (finished_[i] || isEndless(*action)) continue;
    float length = action->getDuration();
    // At time 1 a 2-second action gets 0.5, while a 0.5-second one gets 2, capped to 1, and
    // finishes. A zero length counts as finished at once, which avoids dividing by zero.
    float progress = length > 0 ? std::min(time / length, 1.0f) : 1.0f;
    action->update(progress);
    // Without a target the spawn was stopped during this update, and `stop` has already stopped
    // the action, as it was not yet marked finished.
    if (progress < 1 || !target_) continue;
    action->stop();
    finished_[i] = true;
  }
}

void Spawn::stop() {
  for (std::size_t i = 0; i < actions_.size(); ++i) {
    if (!finished_[i]) actions_[i]->stop();
  }
  ActionInterval::stop();
}

Spawn* Spawn::clone() const {
  return createWithVector(clonedActions());
}

Spawn* Spawn::reverse() const {
  auto reversed = reversedActions("Spawn");
  if (!reversed) return nullptr;
  for (FiniteTimeAction*& back : *reversed) {
    // For actions of 3 and 1 seconds the shorter gets a lead of 2, so both end at 3. An endless
    // spawn has no common end to line up with, so nothing is delayed.
    float lead = isEndless(*this) ? 0 : duration_ - back->getDuration();
    if (lead > 0) back = Sequence::create(DelayTime::create(lead), back);
  }
  return createWithVector(*reversed);
}

}  // namespace engine
