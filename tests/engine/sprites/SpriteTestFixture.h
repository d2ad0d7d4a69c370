#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "TestPictures.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "support/EngineTest.h"
#include "support/TemporaryFolder.h"

// A clean engine (see EngineTest), empty caches and an asset root of its own for every test;
// pictures and sheets are written into it.
class SpriteTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    resetCaches();
    engine::FileUtils::getInstance()->setAssetRoot(assets_.path());
    engine::LogCapture::clear();
  }
  void TearDown() override {
    resetCaches();
    EngineTest::TearDown();
  }

  static void resetCaches() {
    engine::TextureCache::getInstance()->resetForTesting();
    engine::MainThreadQueue::instance().clear();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::AutoreleasePool::current().drain();
    engine::FileUtils::resetForTesting();
  }

  // A picture of one straight colour; returns its full path.
  std::string putPicture(const std::string& name, int width, int height,
                         engine::Color4B color = {10, 20, 30, 255}) {
    return assets_.write(name, test_pictures::asText(test_pictures::solidPng(width, height, color.r, color.g,
                                                                             color.b, color.a)));
  }
  std::string putSheet(const std::string& name, const engine::ValueMap& sheet) {
    return assets_.write(name, engine::Plist::serialize(engine::Value(sheet)));
  }

  testsupport::TemporaryFolder assets_;
};
