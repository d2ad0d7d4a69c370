#pragma once

#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/scene/Action.h"
#include "engine/scene/Node.h"
#include "support/EngineTest.h"

namespace actionstest {

// A node outside any scene whose actions the test drives by hand, through `update(progress)` for
// exact states or `step(dt)` for the frame clock.
class HandDrivenTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    node_ = engine::Node::create();
  }
  void TearDown() override {
    running_ = nullptr;
    node_ = nullptr;
    EngineTest::TearDown();
  }

  // Starts `action` on the node, keeping it alive for the test.
  template <typename A>
  A* start(A* action) {
    running_ = action;
    stepped_ = false;
    action->startWithTarget(node_.get());
    return action;
  }
  // Steps the started action as the frame loop does (its first step is time zero) until `seconds`
  // more of its time have passed, in steps of `dt`.
  void advance(float seconds, float dt = kFrame) {
    if (!stepped_) running_->step(dt);
    stepped_ = true;
    for (int i = static_cast<int>(seconds / dt + 0.5f); i > 0; --i) running_->step(dt);
  }

  engine::Node& node() { return *node_; }

  engine::RefPtr<engine::Node> node_;
  engine::RefPtr<engine::Action> running_;
  bool stepped_ = false;
};

}  // namespace actionstest
