#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"
#include "support/EngineTest.h"
#include "support/PlistDocument.h"
#include "support/TemporaryFolder.h"

// A clean engine whose assets, writable folder and settings store live in a fresh temporary folder,
// with the wall clock frozen at `kNow`.
class ShellTest : public testsupport::EngineTest {
 public:
  static constexpr std::int64_t kNow = 1'800'000'000;

 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::FileUtils::resetForTesting();
    engine::Settings::resetForTesting();
    engine::Clock::set(kNow);
    std::filesystem::create_directories(folder_ / "assets");
    files()->setAssetRoot(folder_ / "assets");
    files()->setWritablePath(folder_ / "writable");
    settings()->setStorePath(storePath());
    engine::LogCapture::clear();
  }
  void TearDown() override {
    engine::Settings::resetForTesting();
    engine::FileUtils::resetForTesting();
    engine::Clock::useSystem();
    EngineTest::TearDown();
  }

  engine::FileUtils* files() { return engine::FileUtils::getInstance(); }
  engine::Settings* settings() { return engine::Settings::getInstance(); }
  std::string storePath() const { return folder_ / "settings.plist"; }

  // What a new run of the app would find: only what was flushed to the store file.
  engine::ValueMap storedSettings() {
    engine::Settings::resetForTesting();
    settings()->setStorePath(storePath());
    return settings()->allValues();
  }

  // Writes an asset file below the asset root.
  std::string writeAsset(const std::string& relative, const std::string& text) {
    return folder_.write("assets/" + relative, text);
  }
  // A property-list dictionary of string values, in the order given.
  static std::string stringDictionary(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string body = "<dict>\n";
    for (const auto& [key, value] : entries) body += "<key>" + key + "</key><string>" + value + "</string>\n";
    return body + "</dict>";
  }

  testsupport::TemporaryFolder folder_;
};
