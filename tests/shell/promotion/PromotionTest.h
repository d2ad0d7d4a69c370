#pragma once

#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/testing/GameDriver.h"
#include "shell/HostJournal.h"
#include "support/SamplePackTest.h"

// A clean engine on the sample pack and an empty host journal; `show` runs a screen in a scene.
class PromotionTest : public SamplePackTest {
 protected:
  using Lines = std::vector<std::string>;

  void SetUp() override {
    SamplePackTest::SetUp();
    shelltest::clearHostJournal();
  }
  void TearDown() override {
    shelltest::clearHostJournal();
    SamplePackTest::TearDown();
  }
  template <typename Screen>
  Screen* show(Screen* screen) {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(screen);
    director().runWithScene(scene);
    driver.runFrames(1);
    return screen;
  }
  static Lines storePages() { return shelltest::hostCallsOf("openMoreGameInMarket"); }

  engine::GameDriver driver;
};
