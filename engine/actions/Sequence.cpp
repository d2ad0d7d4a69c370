#include "engine/actions/Sequence.h"

#include "engine/actions/ActionSupport.h"

namespace engine {

Sequence* Sequence::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
  auto* sequence = new Sequence();
  if (!sequence->initWithActions("Sequence", actions)) {
    delete sequence;
    return nullptr;
  }
  sequence->measure();
  sequence->autorelease();
  return sequence;
}

// Finds when each action ends and where the first endless one stands.
void Sequence::measure() {
  float total = 0;
  finiteCount_ = actions_.size();
  for (std::size_t i = 0; i < actions_.size(); ++i) {
    if (isEndless(*actions_[i])) {
      finiteCount_ = i;
      break;
    }
    total += actions_[i]->getDuration();
    ends_.push_back(total);
  }
  initWithDuration(finiteCount_ < actions_.size() ? kEndlessDuration : total);
}

void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  current_ = 0;
  currentStarted_ = false;
}

void Sequence::step(float dt) {
  ActionInterval::step(dt);
  if (isEndless(*this)) stepEndless(dt);
}

void Sequence::update(float progress) {
  if (isEndless(*this)) return;  // stepped by time instead, see stepEndless
  runUntil(progress >= 1 ? duration_ : progress * duration_);
}

// Finishes every finite action that ends by `time` and brings the one running at `time` to its
// state then.
void Sequence::runUntil(float time) {
  ContainerStep guard(this);
  while (current_ < finiteCount_) {
    FiniteTimeAction* action = actions_[current_].get();
    if (!currentStarted_) {
      action->startWithTarget(target_);
      currentStarted_ = true;
    }
    float begin = beginOf(current_);
    float end = ends_[current_];
    if (time < end) {
      action->update(time > begin ? (time - begin) / (end - begin) : 0);
      return;
    }
    action->update(1);
    if (!target_) return;  // the sequence was stopped from inside the action
    action->stop();
    ++current_;
    currentStarted_ = false;
    if (guard.interrupted()) return;
  }
}

// The finite actions run by the sequence's clock; once the endless one is reached it is stepped
// with the frame time for ever.
void Sequence::stepEndless(float dt) {
  ContainerStep guard(this);
  runUntil(elapsed_);
  if (current_ < finiteCount_ || guard.interrupted()) return;
  FiniteTimeAction* endless = actions_[finiteCount_].get();
  if (!currentStarted_) {
    endless->startWithTarget(target_);
    currentStarted_ = true;
  }
  endless->step(dt);
}

void Sequence::stop() {
  if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
  currentStarted_ = false;
  ActionInterval::stop();
}

Sequence* Sequence::clone() const {
  return createWithVector(clonedActions());
}

Sequence* Sequence::reverse() const {
  auto reversed = reversedActions("Sequence");
  if (!reversed) return nullptr;
  return createWithVector({reversed->rbegin(), reversed->rend()});
}

}  // namespace engine
