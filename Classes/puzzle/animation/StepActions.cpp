/*
 * Translates the step dictionaries of a sprite into engine actions. The methods that need certain
 * keys check them through AnimationEntry and return null when one is missing, and AddAnimation
 * ignores null, so a broken step drops out without stopping the others. Moves and turns are eased
 * and then passed to reverseAndRepeat, which also finishes a collected sequence; scales, fades and
 * frame animations use neither.
 */
#include "puzzle/animation/StepActions.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/RepeatActions.h"
#include "engine/actions/RotateActions.h"
#include "engine/actions/ScaleActions.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Waves.h"
#include "engine/base/Log.h"
#include "puzzle/animation/AnimationBounds.h"
#include "puzzle/animation/AnimationEntry.h"

namespace {

constexpr const char* kTag = AnimationEntry::kLogTag;

// "IsReverse" plays the action and then its reverse; "RepeatCount" above 0 plays it that many times.
engine::FiniteTimeAction* reverseAndRepeat(engine::FiniteTimeAction* action, const AnimationEntry& step) {
  // The reverse is joined on before the repeat is applied, so a repeat covers the way there and
  // back: a 2 s move with "IsReverse" and a "RepeatCount" of 3 lasts 3 x (2 + 2) = 12 s.
  if (const engine::Value* reverse = step.find("IsReverse"); reverse && AnimationEntry::toBool(*reverse)) {
    if (engine::FiniteTimeAction* back = action->reverse()) {
      action = engine::Sequence::create(action, back);
    } else {
      engine::log(kTag, "a step without a reverse plays forward only");
    }
  }
  const int repeat = step.count("RepeatCount", AnimationBounds::kRepeats);
  // A count of 0 leaves the action unwrapped, so it still plays once.
  if (repeat > 0) action = engine::Repeat::create(action, static_cast<unsigned>(repeat));
  return action;
}

}  // namespace

StepActions::StepActions(AnimationFrames levelFrames) : frames(std::move(levelFrames)) {}

void StepActions::AddAnimation(ActionList& parallel, ActionList& sequence, bool inSequence,
                               engine::FiniteTimeAction* action) {
  // Lets callers pass on the result of a Create method unchecked.
  if (!action) return;
  (inSequence ? sequence : parallel).emplace_back(action);
}

engine::FiniteTimeAction* StepActions::CreateSequenceAnimation(const engine::ValueMap& stop,
                                                               ActionList actions) const {
  // A sequence needs at least one action; the list is empty when nothing was collected or when
  // each step in it was dropped.
  if (actions.empty()) {
    engine::log(kTag, "an empty sequence: skipped");
    return nullptr;
  }
  std::vector<engine::FiniteTimeAction*> list;
  for (const auto& action : actions) list.push_back(action.get());
  // The keys of the stop entry apply to the sequence as a whole: steps of 1 s and 2 s with a
  // "RepeatCount" of 2 play for 6 s.
  return reverseAndRepeat(engine::Sequence::createWithVector(list), AnimationEntry(stop, "a sequence"));
}

engine::FiniteTimeAction* StepActions::CreateSpriteSheetAnimation(engine::SpriteFrame*& firstFrame,
                                                                  const engine::ValueMap& step,
                                                                  const std::string& spriteName) const {
  const AnimationEntry sheet(step, "the frames of " + spriteName);
  if (!sheet.hasKeys({"FramesCount", "Duration"})) return nullptr;
  const int frameCount = sheet.count("FramesCount", AnimationBounds::kFrames);
  if (frameCount < 1) {
    engine::logf(kTag, "the frames of %s: a count of %d, skipped", spriteName.c_str(), frameCount);
    return nullptr;
  }
  std::vector<engine::SpriteFrame*> found = frames.numbered(spriteName, frameCount);
  if (found.empty()) return nullptr;
  // Written only once frames are found, so a skipped step leaves the caller's earlier frame in
  // place, and of two good sheets the later one wins.
  firstFrame = found.front();
  return AnimationFrames::endlessFrames(found, sheet.seconds("Duration"));
}

engine::FiniteTimeAction* StepActions::CreateMoveAnimation(const engine::ValueMap& step) const {
  const AnimationEntry move(step, "a move");
  if (!move.hasKeys({"MoveX", "MoveY", "Duration"})) return nullptr;
  engine::ActionInterval* by =
      engine::MoveBy::create(move.seconds("Duration"), {move.number("MoveX"), move.number("MoveY")});
  // The easing goes on first, so the eased move is what gets reversed and repeated. The move is
  // relative: a "MoveX" of 10 repeated 3 times ends 30 further on, while with "IsReverse" the
  // sprite ends where it began.
  return reverseAndRepeat(CreateEasing(by, step), move);
}

engine::FiniteTimeAction* StepActions::CreateRotateAnimation(const engine::ValueMap& step) const {
  const AnimationEntry turn(step, "a turn");
  if (!turn.hasKeys({"Angle", "Duration"})) return nullptr;
  engine::ActionInterval* by = engine::RotateBy::create(turn.seconds("Duration"), turn.number("Angle"));
  // Turns add up in the same way: 90 degrees repeated 4 times make a full turn.
  return reverseAndRepeat(CreateEasing(by, step), turn);
}

engine::FiniteTimeAction* StepActions::CreateScaleAnimation(const engine::ValueMap& step) const {
  const AnimationEntry scale(step, "a scale");
  if (!scale.hasKeys({"ScaleFactor", "Duration"})) return nullptr;
  // The factor is the scale to arrive at, not a multiplier of the current one: 0.5 ends at half
  // size from whatever scale the sprite has.
  return engine::ScaleTo::create(scale.seconds("Duration"), scale.number("ScaleFactor"));
}

engine::FiniteTimeAction* StepActions::CreateFadeAnimation(const engine::ValueMap& step) const {
  const AnimationEntry fade(step, "a fade");
  if (!fade.hasKeys({"Opacity", "Duration"})) return nullptr;
  // The cast keeps only the low eight bits, so the list has to give an opacity from 0 (invisible)
  // to 255 (opaque).
  return engine::FadeTo::create(fade.seconds("Duration"), static_cast<std::uint8_t>(fade.integer("Opacity")));
}

engine::ActionInterval* StepActions::CreateWavesEffect(const engine::ValueMap& step) const {
  const AnimationEntry waves(step, "a waves effect");
  if (!waves.hasKeys({"Duration", "WavesCount", "Amplitude"})) return nullptr;
  // A negative count is raised to 0 before the cast, since -1 as unsigned would ask for billions
  // of waves.
  return engine::Waves::create(waves.seconds("Duration"), engine::Size(16, 12),
                               static_cast<unsigned>(std::max(0, waves.integer("WavesCount"))),
                               waves.number("Amplitude"), true, false);
}

engine::FiniteTimeAction* StepActions::CreateDelay(const engine::Value& seconds,
                                                   const std::string& spriteName) const {
  // The step's value is the number itself and not a dictionary, so there are no keys to check; the
  // pause is limited like the other durations.
  const float pause = AnimationBounds::bounded(AnimationEntry::toFloat(seconds), AnimationBounds::kSeconds,
                                               "sprite " + spriteName, "Delay");
  return engine::DelayTime::create(pause);
}

engine::ActionInterval* StepActions::CreateEasing(engine::ActionInterval* action,
                                                  const engine::ValueMap& step) {
  using Entry = AnimationEntry;
  // The first key found in this order wins: a step with both "EaseIn" and "EaseSineIn" gets only
  // the former. These first three take their rate from the key's value.
  if (const engine::Value* rate = step.find("EaseIn"))
    return engine::EaseIn::create(action, Entry::toFloat(*rate));
  if (const engine::Value* rate = step.find("EaseOut"))
    return engine::EaseOut::create(action, Entry::toFloat(*rate));
  if (const engine::Value* rate = step.find("EaseInOut"))
    return engine::EaseInOut::create(action, Entry::toFloat(*rate));
  // From here on only the presence of the key counts, so even a false value turns the easing on.
  if (step.contains("EaseExponentialIn")) return engine::EaseExponentialIn::create(action);
  if (step.contains("EaseExponentialInOut")) return engine::EaseExponentialInOut::create(action);
  if (step.contains("EaseSineIn")) return engine::EaseSineIn::create(action);
  if (step.contains("EaseSineOut")) return engine::EaseSineOut::create(action);
  if (step.contains("EaseSineInOut")) return engine::EaseSineInOut::create(action);
  // Without an easing key the action comes back as it was and runs at an even pace.
  return action;
}
