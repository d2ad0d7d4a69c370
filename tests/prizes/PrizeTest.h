#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"
#include "engine/scene/Scene.h"
#include "engine/testing/GameDriver.h"
#include "prizes/CarModelClass.h"
#include "prizes/PrizeDraw.h"
#include "support/SamplePackTest.h"
#include "support/TemporaryFolder.h"

// The prize cars on the sample pack, the clock fixed at kNow, the random sequence seeded, and a
// model list of the test's choosing when it asks for one.
class PrizeTest : public SamplePackTest {
 protected:
  static constexpr std::int64_t kNow = 1700000000;

  void SetUp() override {
    SamplePackTest::SetUp();
    engine::Clock::set(kNow);
    engine::seedRandom(7);
  }
  void TearDown() override {
    engine::Clock::useSystem();
    SamplePackTest::TearDown();
  }

  // The model list holds only these models (the sample pack's sheets stay).
  void useModels(const std::vector<std::string>& models) {
    engine::ValueMap list;
    for (const std::string& model : models) list.set(model, model);
    writeAsset("hd/Parts/carsList.plist", list);
  }

  static engine::ValueMap storedPrizes(const std::string& model) {
    return engine::Plist::readMap(PrizeDraw::prizeFilePath(model));
  }
  static bool prizeFileExists(const std::string& model) {
    return engine::FileUtils::getInstance()->isFileExist(PrizeDraw::prizeFilePath(model));
  }

 public:
  // Every variant of the model, stored (won at kNow - 100 + i).
  static std::vector<PrizeDraw::Variant> everyVariant(const std::string& model) {
    PrizeDraw::PartCounts parts = PrizeDraw::countParts(model);
    std::vector<PrizeDraw::Variant> all;
    PrizeDraw::Variant v;
    for (v.body = 0; v.body < parts.body; ++v.body)
      for (v.hood = 0; v.hood < std::max(parts.hood, 1); ++v.hood)
        for (v.door = 0; v.door < parts.door; ++v.door)
          for (v.wheel = 1; v.wheel < parts.wheel; ++v.wheel) all.push_back(v);
    return all;
  }
  static void storeEveryVariant(const std::string& model) {
    engine::ValueMap stored;
    int i = 0;
    for (const PrizeDraw::Variant& v : everyVariant(model))
      stored.set(v.code(), PrizeDraw::entryFor(model, v, 1, 1, kNow - 100 + i++));
    ASSERT_TRUE(PrizeDraw::writePrizeFile(model, stored));
  }

 protected:
  // A source that hands out the numbers in turn, then 0s.
  static PrizeDraw::NumberSource script(std::vector<long> numbers) {
    auto queue = std::make_shared<std::vector<long>>(std::move(numbers));
    auto at = std::make_shared<std::size_t>(0);
    return [queue, at] { return *at < queue->size() ? (*queue)[(*at)++] : 0L; };
  }

  static engine::Scene* scene() { return engine::GameDriver::scene(); }

  engine::GameDriver driver;
};
