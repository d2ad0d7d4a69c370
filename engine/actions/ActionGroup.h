#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Action.h"

namespace engine {

// The common part of Sequence and Spawn: an ordered list of actions run on one node, kept alive by
// the group, copied and reversed one by one.
class ActionGroup : public ActionInterval {
 public:
  std::size_t getActionCount() const { return actions_.size(); }
  FiniteTimeAction* getActionAt(std::size_t index) const { return actions_.at(index).get(); }

 protected:
  ActionGroup() = default;
  // Keeps the actions; false (logged, with the group's name and the position) when one is null.
  bool initWithActions(const char* groupName, const std::vector<FiniteTimeAction*>& actions);
  std::vector<FiniteTimeAction*> clonedActions() const;
  // Each action's reverse, in the list's order; none (logged) when an action has no reverse.
  std::optional<std::vector<FiniteTimeAction*>> reversedActions(const char* groupName) const;

  std::vector<RefPtr<FiniteTimeAction>> actions_;
};

}  // namespace engine
