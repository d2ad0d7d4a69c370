#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

// Something a node does over time: move, fade, wait, call back... An action is run on a node
// (`node->runAction(action)`), which hands it to the ActionManager; the manager steps it every frame
// until it is done, then calls `stop()` and lets it go. This is the base every action derives from;
// the actions themselves are in engine/actions/.
//
//   auto* move = MoveBy::create(1.0f, {100, 0});
//   hand->runAction(Sequence::create(move, move->reverse(), nullptr));
//
// Life of an action: `startWithTarget` (when it is added), then `step(dt)` once per frame while it
// is not done, `stop()` when it finishes. `update(progress)` is where a concrete action changes its
// target, with progress on 0..1. An action object runs on one node at a time; to run it elsewhere,
// `clone()` it. `clone()` and `reverse()` return new autoreleased actions (`reverse()` null when the
// action has no reverse).
class Action : public Ref {
 public:
  static constexpr int kInvalidTag = -1;

  // --- Running ---------------------------------------------------------------------------
  virtual void startWithTarget(Node* target);
  // Called once the action is done (or by a container that ends it early); forgets the target.
  virtual void stop();
  virtual bool isDone() const { return true; }
  // Advances by the frame's time (seconds).
  virtual void step(float dt);
  // Applies the state at `progress` (0..1).
  virtual void update(float progress);

  // --- Copies -----------------------------------------------------------------------------
  virtual Action* clone() const = 0;
  virtual Action* reverse() const { return nullptr; }

  // --- Identity ---------------------------------------------------------------------------
  // The node the action currently drives (null once stopped).
  Node* getTarget() const { return target_; }
  void setTarget(Node* target) { target_ = target; }
  // The node it was started on (kept after stop).
  Node* getOriginalTarget() const { return originalTarget_; }
  void setOriginalTarget(Node* target) { originalTarget_ = target; }
  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }

 protected:
  Action() = default;

  Node* target_ = nullptr;  // not retained: the action manager runs actions only for live nodes
  Node* originalTarget_ = nullptr;
  int tag_ = kInvalidTag;
};

// An action with a known length in seconds.
class FiniteTimeAction : public Action {
 public:
  float getDuration() const { return duration_; }
  void setDuration(float duration) { duration_ = duration; }

  FiniteTimeAction* clone() const override = 0;
  FiniteTimeAction* reverse() const override { return nullptr; }

 protected:
  FiniteTimeAction() = default;

  float duration_ = 0;
};

// An action spread over its duration: `step` adds the frame time and calls `update` with the
// fraction elapsed. The first step after `startWithTarget` counts as time zero (it calls
// `update(0)`), so an action started during a frame is not advanced by time that passed before it
// started; a one-second action run before a frame is done after 61 frames of 1/60 s.
class ActionInterval : public FiniteTimeAction {
 public:
  bool initWithDuration(float duration);
  float getElapsed() const { return elapsed_; }

  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override { return elapsed_ >= duration_; }

  ActionInterval* clone() const override = 0;
  ActionInterval* reverse() const override { return nullptr; }

 protected:
  ActionInterval() = default;

  float elapsed_ = 0;
  bool firstTick_ = true;
};

// An action that happens at once: its first step calls `update(1)` and it is done.
class ActionInstant : public FiniteTimeAction {
 public:
  bool isDone() const override { return true; }
  void step(float dt) override;

  ActionInstant* clone() const override = 0;
  ActionInstant* reverse() const override { return nullptr; }

 protected:
  ActionInstant() = default;
};

}  // namespace engine
