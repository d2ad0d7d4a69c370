#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Value.h"
#include "engine/core/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/platform/Plist.h"
#include "engine/platform/Settings.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "shell/GameApplication.h"
#include "support/EngineTest.h"
#include "support/TemporaryFolder.h"

// A clean engine on the sample asset pack, with a fixture folder searched before it for the files a
// test writes itself, and the writable folder and the settings store in a fresh temporary folder.
class SamplePackTest : public testsupport::EngineTest {
 protected:
  struct FrameSize {
    std::string name;
    int width;
    int height;
  };

  void SetUp() override {
    EngineTest::SetUp();
    testsupport::resetEngineServices();
    auto* files = engine::FileUtils::getInstance();
    files->setAssetRoot(MOSSBERRY_ASSETS_DIR);
    files->setSearchPaths({fixture_ / "assets"});
    files->setSearchResolutionsOrder(GameApplication::resourceSearchOrder());
    files->setWritablePath(fixture_ / "writable");
    engine::Settings::getInstance()->setStorePath(fixture_ / "settings.plist");
  }
  void TearDown() override {
    engine::Director::resetForTesting();
    testsupport::resetEngineServices();
    EngineTest::TearDown();
  }

  engine::Settings* settings() { return engine::Settings::getInstance(); }

  // --- Fixture files (below the fixture's asset folder) ---------------------------------------
  void writeAsset(const std::string& relative, const engine::Value& plist) {
    fixture_.write("assets/" + relative, engine::Plist::serialize(plist));
  }
  void writePicture(const std::string& relative, int width, int height) {
    std::string path = fixture_ / ("assets/" + relative);
    fixture_.write("assets/" + relative, "");
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4), 200);
    ASSERT_TRUE(engine::Image::writePng(path, rgba, width, height)) << relative;
  }
  // A sprite sheet `stem`.plist with the texture `stem`.png holding the frames side by side.
  void writeSheet(const std::string& stem, const std::vector<FrameSize>& frames) {
    engine::ValueMap entries;
    int x = 0;
    int height = 1;
    for (const FrameSize& frame : frames) {
      entries.set(frame.name,
                  engine::ValueMap{{"x", x}, {"y", 0}, {"width", frame.width}, {"height", frame.height}});
      x += frame.width;
      height = std::max(height, frame.height);
    }
    writeAsset(stem + ".plist",
               engine::ValueMap{{"frames", entries}, {"metadata", engine::ValueMap{{"format", 0}}}});
    writePicture(stem + ".png", std::max(x, 1), height);
  }
  // A stored edition whose only photo is its logo, `width` x `height`: the screens show it as their
  // edition picture.
  void storeLogoEdition(int width = 60, int height = 40) {
    fixture_.write(
        "writable/BrandVersionInfo.plist",
        engine::Plist::serialize(engine::ValueMap{
            {"ResponseBrandKey", "k"},
            {"ResponseBrandType", "1"},
            {"Photos",
             engine::ValueMap{{"Photo_1", engine::ValueMap{{"Name", "logo.png"}, {"Type", "logo"}}}}}}));
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4), 90);
    ASSERT_TRUE(engine::Image::writePng(fixture_ / "writable/logo.png", rgba, width, height));
  }
  // A dictionary of numbered entries "01", "02", ... in order.
  static engine::ValueMap numbered(const std::vector<engine::ValueMap>& entries) {
    engine::ValueMap file;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      int number = static_cast<int>(i) + 1;
      file.set((number < 10 ? "0" : "") + std::to_string(number), entries[i]);
    }
    return file;
  }

  testsupport::TemporaryFolder fixture_;
};
