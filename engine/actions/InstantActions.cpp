/*
 * Shows, hides, flips, places or removes a node in a single update. Progress is ignored, so the
 * full effect happens whenever update runs, and nothing happens without a target. Showing and
 * hiding reverse into each other and a flip into another flip, while placing and removing give
 * null, which code reversing them must check.
 */
#include "engine/actions/InstantActions.h"

#include "engine/actions/ActionSupport.h"
#include "engine/scene/Node.h"

namespace engine {

Show* Show::create() {
  auto* action = new Show();
  action->autorelease();
  return action;
}

void Show::update(float) {
  if (target_) target_->setVisible(true);
}

Show* Show::clone() const {
  return create();
}

// The earlier visibility is not remembered: showing a node that was already visible and then
// running the reverse leaves it hidden.
ActionInstant* Show::reverse() const {
  return Hide::create();
}

Hide* Hide::create() {
  auto* action = new Hide();
  action->autorelease();
  return action;
}

void Hide::update(float) {
  if (target_) target_->setVisible(false);
}

Hide* Hide::clone() const {
  return create();
}

ActionInstant* Hide::reverse() const {
  return Show::create();
}

ToggleVisibility* ToggleVisibility::create() {
  auto* action = new ToggleVisibility();
  action->autorelease();
  return action;
}

void ToggleVisibility::update(float) {
  // Reads the state when it runs, not when it is created, so two flips in a row restore whatever
  // was there.
  if (target_) target_->setVisible(!target_->isVisible());
}

ToggleVisibility* ToggleVisibility::clone() const {
  return create();
}

ToggleVisibility* ToggleVisibility::reverse() const {
  return create();
}

Place* Place::create(const Vec2& position) {
  auto* action = new Place();
  action->position_ = position;
  action->autorelease();
  return action;
}

void Place::update(float) {
  if (target_) target_->setPosition(position_);
}

Place* Place::clone() const {
  return create(position_);
}

// The position the node had before is not recorded, so there is nothing to go back to.
Place* Place::reverse() const {
  logNoReverse("Place");
  return nullptr;
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
  auto* action = new RemoveSelf();
  action->cleanup_ = cleanup;
  action->autorelease();
  return action;
}

void RemoveSelf::update(float) {
  // The removal may stop and release this action: nothing of it is touched afterwards.
  if (Node* node = target_) node->removeFromParent(cleanup_);
}

RemoveSelf* RemoveSelf::clone() const {
  return create(cleanup_);
}

// The former parent is not kept, so the node could not be put back.
RemoveSelf* RemoveSelf::reverse() const {
  logNoReverse("RemoveSelf");
  return nullptr;
}

}  // namespace engine
