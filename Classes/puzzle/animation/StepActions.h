#pragma once

#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "puzzle/animation/AnimationFrames.h"

namespace engine {
class SpriteFrame;
}

// The action of one step of a sprite entry in an animation list: a relative move or turn (eased,
// played back and forth, repeated), a scale, a fade, an endless frame animation, a waves grid effect,
// a pause, and the sequence that a "SequenceStop" makes of the steps collected since "SequenceStart".
// Each builder returns null, with a log line, for a step that lacks a key it needs.
//
//   StepActions steps(frames);
//   sprite->runAction(steps.CreateMoveAnimation(step));   // {"MoveX": 10, "MoveY": 0, "Duration": 1}
class StepActions {
 public:
  using ActionList = std::vector<engine::RefPtr<engine::FiniteTimeAction>>;

  // `frames` supply the sprite-sheet steps.
  explicit StepActions(AnimationFrames frames);

  // Null (logged) for an empty list.
  engine::FiniteTimeAction* CreateSequenceAnimation(const engine::ValueMap& stop, ActionList actions) const;
  // Null (logged) when FramesCount is below 1 or no frame is found; otherwise writes the first frame.
  engine::FiniteTimeAction* CreateSpriteSheetAnimation(engine::SpriteFrame*& firstFrame,
                                                       const engine::ValueMap& step,
                                                       const std::string& spriteName) const;
  engine::FiniteTimeAction* CreateMoveAnimation(const engine::ValueMap& step) const;
  engine::FiniteTimeAction* CreateRotateAnimation(const engine::ValueMap& step) const;
  engine::FiniteTimeAction* CreateScaleAnimation(const engine::ValueMap& step) const;
  engine::FiniteTimeAction* CreateFadeAnimation(const engine::ValueMap& step) const;
  engine::ActionInterval* CreateWavesEffect(const engine::ValueMap& step) const;
  // The "Delay" step of `spriteName`: a pause of its value in seconds.
  engine::FiniteTimeAction* CreateDelay(const engine::Value& seconds, const std::string& spriteName) const;

  // The first easing key of the step that is present wins; none: `action` itself.
  static engine::ActionInterval* CreateEasing(engine::ActionInterval* action, const engine::ValueMap& step);
  // To `sequence` while one is open, else to `parallel`; a null action is dropped.
  static void AddAnimation(ActionList& parallel, ActionList& sequence, bool inSequence,
                           engine::FiniteTimeAction* action);

 private:
  AnimationFrames frames;
};
