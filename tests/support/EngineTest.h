#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/core/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "engine/stage/Director.h"

namespace testsupport {

// Forgets every engine service's state (caches, sound recording, device, settings store, file
// lookup), for fixtures that point the services at their own files.
inline void resetEngineServices() {
  engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
  engine::TextureCache::getInstance()->removeAllTextures();
  engine::AudioEngine::resetForTesting();
  engine::Device::resetForTesting();
  engine::Settings::resetForTesting();
  engine::FileUtils::resetForTesting();
}

// A clean engine for every test: the Director is reset before and after, the log is cleared and
// kept quiet, and frames are run on the virtual clock.
class EngineTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  void SetUp() override {
    engine::LogCapture::setEcho(false);
    engine::Director::resetForTesting();
    engine::LogCapture::clear();
    objectsAtStart_ = engine::Ref::liveObjectCount();
  }
  void TearDown() override {
    engine::Director::resetForTesting();
    engine::LogCapture::setEcho(true);
  }

  engine::Director& director() { return *engine::Director::getInstance(); }
  void runFrames(int frames, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) director().mainLoop(dt);
  }
  void runFor(float seconds) { runFrames(static_cast<int>(seconds * 60 + 0.5f)); }
  // A fresh scene, running.
  engine::Scene* runScene() {
    engine::Scene* scene = engine::Scene::create();
    director().runWithScene(scene);
    return scene;
  }
  std::int64_t objectsAtStart() const { return objectsAtStart_; }

 private:
  std::int64_t objectsAtStart_ = 0;
};

// Collects what happened, in order, for tests that check sequences.
struct Journal {
  std::vector<std::string> entries;
  void add(std::string entry) { entries.push_back(std::move(entry)); }
  void clear() { entries.clear(); }
};

}  // namespace testsupport

namespace testsupport {

// A node of kind `Base` that writes its life cycle into a journal ("name enter", "name entry
// finished", "name exit", "name cleanup", "name released"), each line after the base call.
template <typename Base>
class JournalOf : public Base {
 public:
  static JournalOf* create(Journal& journal, std::string name) {
    auto* node = new JournalOf(journal, std::move(name));
    node->init();
    node->autorelease();
    return node;
  }
  ~JournalOf() override { journal_.add(name_ + " released"); }
  void onEnter() override {
    Base::onEnter();
    journal_.add(name_ + " enter");
  }
  void onEntryFinished() override {
    Base::onEntryFinished();
    journal_.add(name_ + " entry finished");
  }
  void onExit() override {
    Base::onExit();
    journal_.add(name_ + " exit");
  }
  void cleanup() override {
    Base::cleanup();
    journal_.add(name_ + " cleanup");
  }

 private:
  JournalOf(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
  Journal& journal_;
  std::string name_;
};

}  // namespace testsupport
