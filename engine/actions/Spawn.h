#pragma once

#include <cstddef>
#include <vector>

#include "engine/actions/ActionGroup.h"
#include "engine/actions/ActionSupport.h"

namespace engine {

// Runs actions side by side, all starting together; its duration is the longest of theirs. A
// shorter action simply finishes early. With an endless action among them the spawn is endless:
// the others still run their course beside it.
//
//   rays->runAction(Spawn::create(FadeTo::create(3, 255), RepeatForever::create(RotateBy::create(5, 360))));
class Spawn : public ActionGroup {
 public:
  // Any number of actions; a literal trailing `nullptr` is accepted as an end marker.
  template <typename... Actions>
  static Spawn* create(Actions... actions) {
    return createWithVector(actionList(actions...));
  }
  // Null (logged) when an entry is null.
  static Spawn* createWithVector(const std::vector<FiniteTimeAction*>& actions);

  void startWithTarget(Node* target) override;
  void step(float dt) override;
  void update(float progress) override;
  void stop() override;
  Spawn* clone() const override;
  // Each action reversed, the shorter ones delayed so that all end together (as the originals
  // started together); null (logged) when one of them has no reverse.
  Spawn* reverse() const override;

 protected:
  Spawn() = default;

 private:
  void runUntil(float time);

  std::vector<bool> finished_;
};

}  // namespace engine
