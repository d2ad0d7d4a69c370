/*
 * Runs an inner action round after round, a set number of times or without end. A finite Repeat is
 * driven by progress: update turns overall progress into a count of rounds and feeds the inner
 * action its share. RepeatForever, and a Repeat around an endless action, are driven by time in
 * step instead. Each round is a startWithTarget, updates up to 1, then a stop.
 */
#include "engine/actions/RepeatActions.h"

#include <cmath>

#include "engine/actions/ActionSupport.h"
#include "engine/base/Log.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
  if (!action) {
    logBadActionArgument("Repeat", "no action to repeat");
    return nullptr;
  }
  auto* repeat = new Repeat();
  repeat->inner_ = action;
  repeat->times_ = times;
  float duration = isEndless(*action) ? kEndlessDuration : action->getDuration() * static_cast<float>(times);
  // Zero times wins over an endless inner action, so the repeat is not endless and ends without
  // starting a round.
  repeat->initWithDuration(times == 0 ? 0 : duration);
  repeat->autorelease();
  return repeat;
}

void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  completed_ = 0;
  if (times_ > 0) inner_->startWithTarget(target);
}

void Repeat::step(float dt) {
  ActionInterval::step(dt);
  if (isEndless(*this)) inner_->step(dt);
}

// With 3 times, progress 0.5 gives 1.5 rounds: the first is finished with update(1), the second
// restarted and set to 0.5. A long frame may finish several rounds in one call.
void Repeat::update(float progress) {
  if (isEndless(*this)) return;  // stepped instead
  ContainerStep guard(this);
  float rounds = progress >= 1 ? static_cast<float>(times_) : progress * static_cast<float>(times_);
  while (completed_ < times_ && rounds >= static_cast<float>(completed_ + 1)) {
    inner_->update(1);
    if (!target_) return;  // stopped from inside the round
    inner_->stop();
    ++completed_;
    if (completed_ < times_) inner_->startWithTarget(target_);
    if (guard.interrupted()) return;
  }
  if (completed_ < times_) inner_->update(rounds - static_cast<float>(completed_));
}

void Repeat::stop() {
  // After the last round update has already stopped the inner action, so it is not stopped twice.
  if (completed_ < times_) inner_->stop();
  ActionInterval::stop();
}

Repeat* Repeat::clone() const {
  return create(inner_->clone(), times_);
}

Repeat* Repeat::reverse() const {
  FiniteTimeAction* back = inner_->reverse();
  if (!back) {
    logNoReverse("Repeat (its action)");
    return nullptr;
  }
  return create(back, times_);
}

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
  if (!action) {
    logBadActionArgument("RepeatForever", "no action to repeat");
    return nullptr;
  }
  auto* repeat = new RepeatForever();
  repeat->inner_ = action;
  repeat->initWithDuration(kEndlessDuration);
  repeat->autorelease();
  return repeat;
}

void RepeatForever::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  inner_->startWithTarget(target);
}

// `elapsed_` here is the time into the current round: it is folded back at each round's end.
void RepeatForever::step(float dt) {
  ActionInterval::step(dt);
  if (isEndless(*inner_)) {
    inner_->step(dt);
    return;
  }
  ContainerStep guard(this);
  float length = inner_->getDuration();
  // A round without length cannot be divided by, so each step plays exactly one.
  if (length <= 0) {
    finishRound();
    return;
  }
  if (elapsed_ / length > kMostRoundsPerStep) skipRounds(length);
  // With length 0.5 and 1.2 s elapsed, two rounds finish and 0.2 s remains, so the new round is
  // set to 0.4.
  while (elapsed_ >= length) {
    elapsed_ -= length;
    if (!finishRound() || guard.interrupted()) return;
  }
  inner_->update(elapsed_ / length);
}

// Keeps the time into the round now due and one round to finish, so the loop below runs at most
// twice; below a float's precision `elapsed_ -= length` would not even lower the time.
void RepeatForever::skipRounds(float length) {
  if (!skippedRounds_) {
    warnf("Action", "RepeatForever: a round of %g s is far shorter than a frame; rounds are skipped",
          static_cast<double>(length));
    skippedRounds_ = true;
  }
  // With length 0.01 and 12.345 s elapsed this leaves about 0.015: one round to finish, then half
  // of the next.
  elapsed_ = std::fmod(elapsed_, length) + length;
}

bool RepeatForever::finishRound() {
  inner_->update(1);
  if (!target_) return false;  // stopped from inside the round
  // Stop comes before the restart so the next round begins from the state the finished one leaves
  // on the node.
  inner_->stop();
  inner_->startWithTarget(target_);
  return true;
}

void RepeatForever::stop() {
  inner_->stop();
  ActionInterval::stop();
}

RepeatForever* RepeatForever::clone() const {
  return create(inner_->clone());
}

RepeatForever* RepeatForever::reverse() const {
  FiniteTimeAction* back = inner_->reverse();
  if (!back) {
    logNoReverse("RepeatForever (its action)");
    return nullptr;
  }
  return create(back);
}

}  // namespace engine
