#include "engine/scene/ActionManager.h"

#include <algorithm>

#include "engine/base/Guarded.h"
#include "engine/base/Log.h"
#include "engine/scene/Action.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() = default;

ActionManager::Element* ActionManager::find(const Node* target) const {
  auto it = byTarget_.find(target);
  return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (!action || !target) {
    warn("ActionManager", "addAction ignored: null action or target");
    return;
  }
  Element* element = find(target);
  if (!element) {
    elements_.push_back(std::make_unique<Element>());
    element = elements_.back().get();
    element->target = target;
    element->paused = paused;
    byTarget_[target] = element;
  }
  for (const Slot& slot : element->slots) {
    if (slot.action.get() == action) {
      warn("ActionManager", "addAction ignored: the action already runs on this target");
      return;
    }
  }
  element->slots.push_back({RefPtr<Action>(action), stepping_});
  action->startWithTarget(target);
}

void ActionManager::detachSlot(Element& element, std::size_t index) {
  // While stepping, slots only empty out; the vectors shrink in compact() once the step is over.
  if (stepping_) {
    element.slots[index].action = nullptr;
  } else {
    element.slots.erase(element.slots.begin() + static_cast<std::ptrdiff_t>(index));
  }
}

void ActionManager::removeAllActions() {
  for (auto& element : elements_) {
    for (Slot& slot : element->slots) slot.action = nullptr;
  }
  compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  Element* element = find(target);
  if (!element) return;
  for (Slot& slot : element->slots) slot.action = nullptr;
  // The target may be on its way out (a node removes its actions as it is destroyed): forget it now,
  // even while stepping, so the step never touches it again.
  byTarget_.erase(target);
  element->target = nullptr;
  compact();
}

void ActionManager::removeAction(Action* action) {
  if (!action) return;
  for (auto& element : elements_) {
    auto& slots = element->slots;
    for (std::size_t i = 0; i < slots.size(); ++i) {
      if (slots[i].action.get() == action) {
        detachSlot(*element, i);
        compact();
        return;
      }
    }
  }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  Element* element = find(target);
  if (!element) return;
  for (std::size_t i = 0; i < element->slots.size(); ++i) {
    const Slot& slot = element->slots[i];
    if (slot.action && slot.action->getTag() == tag) {
      detachSlot(*element, i);
      compact();
      return;
    }
  }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  Element* element = find(target);
  if (!element) return nullptr;
  for (const Slot& slot : element->slots) {
    if (slot.action && slot.action->getTag() == tag) return slot.action.get();
  }
  return nullptr;
}

std::size_t ActionManager::liveSlots(const Element& element) {
  return static_cast<std::size_t>(std::count_if(element.slots.begin(), element.slots.end(),
                                                [](const Slot& s) { return bool(s.action); }));
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
  Element* element = find(target);
  return element ? liveSlots(*element) : 0;
}

std::size_t ActionManager::getNumberOfRunningActions() const {
  std::size_t total = 0;
  for (const auto& element : elements_) total += liveSlots(*element);
  return total;
}

void ActionManager::pauseTarget(Node* target) {
  if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  if (Element* element = find(target)) element->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
  Element* element = find(target);
  return element && element->paused;
}

void ActionManager::update(float dt) {
  stepping_ = true;
  // Targets added during the step are appended; the index loop reaches them, but their slots are
  // all marked as added while stepping and wait for the next frame.
  for (std::size_t e = 0; e < elements_.size(); ++e) {
    Element* element = elements_[e].get();
    if (!element->target || element->paused || element->slots.empty()) continue;
    // An action may remove its own node from the tree; keep the node alive until its step is over.
    RefPtr<Node> keepTarget(element->target);
    for (std::size_t i = 0; i < element->slots.size(); ++i) {
      if (element->paused || !element->target) break;  // an action paused or dropped its own target
      if (element->slots[i].addedWhileStepping) continue;
      RefPtr<Action> action = element->slots[i].action;
      if (!action) continue;
      callGuarded("ActionManager", "action", [&] { action->step(dt); });
      if (action->isDone() && element->slots[i].action == action) {
        element->slots[i].action = nullptr;
        callGuarded("ActionManager", "action stop", [&] { action->stop(); });
      }
    }
  }
  stepping_ = false;
  for (auto& element : elements_) {
    for (Slot& slot : element->slots) slot.addedWhileStepping = false;
  }
  compact();
}

void ActionManager::compact() {
  if (stepping_) return;
  for (auto& element : elements_) {
    std::erase_if(element->slots, [](const Slot& slot) { return !slot.action; });
  }
  std::erase_if(elements_, [this](const std::unique_ptr<Element>& element) {
    if (element->target && !element->slots.empty()) return false;
    if (element->target) byTarget_.erase(element->target);
    return true;
  });
}

}  // namespace engine
