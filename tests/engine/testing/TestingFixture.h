/*
 * Brings up, after the base set-up, a running scene, a touch listener and then the test's output
 * folder. The listener's callbacks share one formatter, which turns a touch into a journal line
 * through number(), so tests can compare plain text. They hold a pointer to the fixture and so
 * must not fire once it is gone. Files written under outDir come back as text through read().
 */
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/platform/DiskFile.h"
#include "engine/scene/Node.h"
#include "support/EngineTest.h"

// A running scene with a full-window listener that writes every touch into the journal as
// "began 10,20 id 0" and so on, and a fresh output folder per test.
class TestingFixture : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    scene = runScene();
    auto* listener = engine::EventListenerTouchOneByOne::create();
    auto note = [this](const char* what, engine::Touch* touch) {
      engine::Vec2 p = touch->getLocation();
      journal.add(std::string(what) + " " + number(p.x) + "," + number(p.y) + " id " +
                  std::to_string(touch->getID()));
    };
    listener->onTouchBegan = [note](engine::Touch* t, engine::Event*) {
      note("began", t);
      // True claims the touch; a refused one would bring no moved or ended lines.
      return true;
    };
    listener->onTouchMoved = [note](engine::Touch* t, engine::Event*) { note("moved", t); };
    listener->onTouchEnded = [note](engine::Touch* t, engine::Event*) { note("ended", t); };
    listener->onTouchCancelled = [note](engine::Touch* t, engine::Event*) { note("cancelled", t); };
    director().getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    outDir = std::string(MOSSBERRY_BINARY_DIR) + "/test-output/testing/" + info->test_suite_name() + "." +
             info->name();
    // Only backslashes are replaced: the slashes in a parameterised test's name stay and make
    // nested folders.
    for (char& c : outDir) {
      if (c == '\\') c = '_';
    }
    std::string error;
    engine::DiskFile::makeDirectories(outDir, error);
  }

  // Rounds to hundredths and prints no trailing zeros: 10.004 gives 10 and 0.126 gives 0.13.
  static std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", std::round(value * 100) / 100);
    return text;
  }
  // The error text is dropped, so a test has only the returned text to go by.
  std::string read(const std::string& file) const {
    std::string text, error;
    engine::DiskFile::readText(outDir + "/" + file, text, error);
    return text;
  }

  engine::Scene* scene = nullptr;
  testsupport::Journal journal;
  std::string outDir;
};
