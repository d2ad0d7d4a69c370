/*
 * Stores a group's child actions once the whole list has passed the null check, and builds the
 * lists of copies or reverses from which a new group can be made.
 */
#include "engine/actions/ActionGroup.h"

#include <string>

#include "engine/actions/ActionSupport.h"

namespace engine {

bool ActionGroup::initWithActions(const char* groupName, const std::vector<FiniteTimeAction*>& actions) {
  if (!checkActionList(groupName, actions)) return false;
  actions_.assign(actions.begin(), actions.end());
  return true;
}

std::vector<FiniteTimeAction*> ActionGroup::clonedActions() const {
  std::vector<FiniteTimeAction*> copies;
  for (const auto& action : actions_) copies.push_back(action->clone());
  return copies;
}

std::optional<std::vector<FiniteTimeAction*>> ActionGroup::reversedActions(const char* groupName) const {
  std::vector<FiniteTimeAction*> reversed;
  for (const auto& action : actions_) {
    FiniteTimeAction* back = action->reverse();
    if (!back) {
      // One child without a reverse fails the whole group. The reverses made so far are
      // autoreleased, so dropping the list does not leak them.
      logNoReverse((std::string(groupName) + " (one of its actions)").c_str());
      return std::nullopt;
    }
    reversed.push_back(back);
  }
  return reversed;
}

}  // namespace engine
