#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/RefPtr.h"

namespace engine {

class Action;
class Node;

// Steps every running action once per frame. There is one instance (Services::actionManager), which
// the Director steps each frame; nodes reach it through `runAction`, `stopAction`, `pause` and the
// like. It sits with the nodes (engine/scene/): it keeps a node alive while that node's actions
// step. The actions themselves (moves, fades, sequences...) are in engine/actions/.
//
//   director->getActionManager()->addAction(FadeOut::create(1), sprite, false);
//
// Running actions are retained; a finished action gets `stop()` and is released. Actions are
// stepped target by target in the order the targets first got an action, each target's actions in
// the order they were added. Actions (and targets) added or removed while the manager is stepping
// are handled safely: an action added during a step waits for the next frame, a removed one gets
// no further step. Removing an action does not call its `stop()`. Targets are not retained; a node
// removes its actions when it is destroyed, and the manager keeps a target alive while stepping it.
class ActionManager {
 public:
  ActionManager();
  ~ActionManager();
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;

  // --- Adding and removing ---------------------------------------------------------------
  // Starts `action` on `target`; `paused` applies when the target has no actions yet.
  void addAction(Action* action, Node* target, bool paused);
  void removeAllActions();
  void removeAllActionsFromTarget(Node* target);
  void removeAction(Action* action);
  void removeActionByTag(int tag, Node* target);

  // --- Queries ----------------------------------------------------------------------------
  Action* getActionByTag(int tag, const Node* target) const;
  std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
  std::size_t getNumberOfRunningActions() const;

  // --- Pausing ----------------------------------------------------------------------------
  void pauseTarget(Node* target);
  void resumeTarget(Node* target);
  bool isTargetPaused(const Node* target) const;

  // Steps every action of every unpaused target by `dt` seconds.
  void update(float dt);

 private:
  struct Slot {
    RefPtr<Action> action;  // null once removed during a step
    bool addedWhileStepping = false;
  };
  struct Element {
    Node* target = nullptr;
    bool paused = false;
    std::vector<Slot> slots;
  };

  static std::size_t liveSlots(const Element& element);
  Element* find(const Node* target) const;
  void detachSlot(Element& element, std::size_t index);
  void compact();

  std::vector<std::unique_ptr<Element>> elements_;
  std::unordered_map<const Node*, Element*> byTarget_;
  bool stepping_ = false;
};

}  // namespace engine
