#pragma once

#include <cstddef>
#include <vector>

#include "engine/actions/ActionGroup.h"
#include "engine/actions/ActionSupport.h"

namespace engine {

// Runs actions one after the other; its duration is the sum of theirs.
//
// Each action starts when the one before it has finished (from the node's state at that moment),
// and actions that take no time (calls, show / hide, zero-length moves) run at the exact moment
// their turn comes. An endless action (RepeatForever) in the list runs for ever: what follows it is
// never reached, and the sequence itself is endless.
//
//   auto* move = MoveBy::create(0.25f, {0, h});
//   item->runAction(Sequence::create(move, CallFunc::create([this] { changeImage(); }), move->reverse()));
//
// A sequence of one action is that action; an empty sequence is done at once.
class Sequence : public ActionGroup {
 public:
  // Any number of actions; a literal trailing `nullptr` is accepted as an end marker.
  template <typename... Actions>
  static Sequence* create(Actions... actions) {
    return createWithVector(actionList(actions...));
  }
  // Null (logged) when an entry is null.
  static Sequence* createWithVector(const std::vector<FiniteTimeAction*>& actions);

  void startWithTarget(Node* target) override;
  void step(float dt) override;
  void update(float progress) override;
  void stop() override;
  Sequence* clone() const override;
  // The reversed actions in reverse order; null (logged) when one of them has no reverse.
  Sequence* reverse() const override;

 protected:
  Sequence() = default;

 private:
  void measure();
  void runUntil(float time);
  void stepEndless(float dt);
  float beginOf(std::size_t index) const { return index == 0 ? 0 : ends_[index - 1]; }

  std::vector<float> ends_;      // when each finite action ends, from the start of the sequence
  std::size_t finiteCount_ = 0;  // actions before the first endless one (all when none is)
  std::size_t current_ = 0;      // the action that runs now
  bool currentStarted_ = false;
};

}  // namespace engine
