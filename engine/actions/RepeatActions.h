#pragma once

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Runs an action a number of times in a row; its duration is that many times the action's.
// Each round starts the action afresh from the node's state at that moment, so a repeated MoveBy
// travels on, and a repeated MoveTo stays at its goal. Repeating an endless action is endless.
//
//   tile->runAction(Repeat::create(Sequence::create(MoveBy::create(8, {-2 * w, 0}), jump), 100));
class Repeat : public ActionInterval {
 public:
  // Null (logged) for a null action. Zero times is done at once without running the action.
  static Repeat* create(FiniteTimeAction* action, unsigned times);

  FiniteTimeAction* getInnerAction() const { return inner_.get(); }
  unsigned getTimes() const { return times_; }

  void startWithTarget(Node* target) override;
  void step(float dt) override;
  void update(float progress) override;
  void stop() override;
  Repeat* clone() const override;
  // The reversed action repeated as often; null (logged) when the action has no reverse.
  Repeat* reverse() const override;

 protected:
  Repeat() = default;

 private:
  RefPtr<FiniteTimeAction> inner_;
  unsigned times_ = 1;
  unsigned completed_ = 0;  // rounds finished since the start
};

// Runs an action again and again for ever (it is never done; stop it, or its node, to end it).
// Time left over at the end of a round carries into the next, so the rhythm does not drift. An
// action that takes no time runs once per frame. One far shorter than a frame (more than
// kMostRoundsPerStep rounds due in one step) runs its last round only, with one log line: the
// rounds between could not be seen, and running them all could stall the frame for ever.
//
//   rays->runAction(RepeatForever::create(RotateBy::create(5, 360)));
class RepeatForever : public ActionInterval {
 public:
  // Null (logged) for a null action.
  static RepeatForever* create(FiniteTimeAction* action);
  static constexpr float kMostRoundsPerStep = 1000;

  FiniteTimeAction* getInnerAction() const { return inner_.get(); }

  void startWithTarget(Node* target) override;
  void step(float dt) override;
  void update(float) override {}  // driven by `step`
  void stop() override;
  RepeatForever* clone() const override;
  // The reversed action repeated for ever; null (logged) when the action has no reverse.
  RepeatForever* reverse() const override;

 protected:
  RepeatForever() = default;

 private:
  // Ends the current round and starts the next; false when the round stopped this action.
  bool finishRound();
  // More rounds are due than a step may run: all but the last are dropped.
  void skipRounds(float length);

  RefPtr<FiniteTimeAction> inner_;
  bool skippedRounds_ = false;  // logged once
};

}  // namespace engine
