#pragma once

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Action.h"

namespace engine {

// Helpers shared by the concrete actions: argument checks (so every factory treats bad input
// alike) and interpolation.

// A usable duration: negative, infinite or not-a-number becomes 0, with one log line naming the action.
float checkedDuration(const char* actionName, float duration);

// Logs that a factory refused its arguments; factories then return null.
void logBadActionArgument(const char* actionName, const char* what);

// `from` at progress 0, exactly `to` at progress 1 and beyond, linear between.
inline float interpolate(float from, float to, float progress) {
  return progress >= 1 ? to : from + (to - from) * progress;
}

// Logs that an action has no reverse; its `reverse()` then returns null.
void logNoReverse(const char* actionName);

// --- Endless actions ---------------------------------------------------------------------
// An endless action (a RepeatForever, or a sequence, spawn or repeat holding one) reports an
// infinite duration; it is never done and containers step it instead of sizing it.
inline constexpr float kEndlessDuration = std::numeric_limits<float>::infinity();
inline bool isEndless(const FiniteTimeAction& action) {
  return std::isinf(action.getDuration());
}

// --- Containers -------------------------------------------------------------------------
// Held by a container (sequence, repeat) while it runs its actions within one step. It keeps the
// container alive, since an action may remove the node and with it the container, and tells the
// container to stop early once it was stopped or its node left the stage during the step (an
// action removed it): the rest then waits, and never runs if the node was cleaned up.
class ContainerStep {
 public:
  explicit ContainerStep(Action* container);
  bool interrupted() const;

 private:
  RefPtr<Action> container_;
  bool wasRunning_;
};

// --- Action lists for the variadic factories (Sequence, Spawn) --------------------------
// A literal `nullptr` is taken as an end marker and skipped; a null action pointer is kept, so the
// factory can refuse it.
inline void appendAction(std::vector<FiniteTimeAction*>& list, FiniteTimeAction* action) {
  list.push_back(action);
}
inline void appendAction(std::vector<FiniteTimeAction*>&, std::nullptr_t) {}

template <typename... Actions>
std::vector<FiniteTimeAction*> actionList(Actions... actions) {
  std::vector<FiniteTimeAction*> list;
  (appendAction(list, actions), ...);
  return list;
}

// False (with one log line naming the action and the position) when any entry is null.
bool checkActionList(const char* actionName, const std::vector<FiniteTimeAction*>& actions);

}  // namespace engine
