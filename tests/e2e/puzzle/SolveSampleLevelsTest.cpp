/*
 * Plays through the sample pack in-process, with a simulated finger instead of a script. The
 * fixture points the engine's file and settings singletons at the pack and a temporary folder. The
 * test then builds a screen for each level record, runs it in a scene and hands it to the solver,
 * which alternates drags with running time until the screen reports itself done. The star count
 * and the captured log are shared between levels, so both are put back to a known state on each
 * pass.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "engine/testing/GameDriver.h"
#include "puzzle/PuzzleStartLayer.h"
#include "shell/GameApplication.h"
#include "shell/MusicPlistParser.h"
#include "support/EngineTest.h"
#include "support/MainMenuLevels.h"
#include "support/TemporaryFolder.h"

namespace {

// Every level of the sample pack, played the way a child plays it: each part dragged from where it
// rests onto a free place that takes it.
class SolveSampleLevels : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    testsupport::resetEngineServices();
    auto* files = engine::FileUtils::getInstance();
    files->setAssetRoot(MOSSBERRY_ASSETS_DIR);
    files->setSearchResolutionsOrder(GameApplication::resourceSearchOrder());
    files->setWritablePath(data_.path());
    // Star counts written during play land in the test's own folder.
    engine::Settings::getInstance()->setStorePath(data_ / "settings.plist");
  }
  void TearDown() override {
    engine::Director::resetForTesting();
    testsupport::resetEngineServices();
    EngineTest::TearDown();
  }

  // Places belong to parts, so the result is the part whose place is free, which may be another
  // than the one dragged. The first match in the screen's order wins; null means that none accepts
  // it.
  static PuzzlePart* freePlaceFor(PuzzleStartLayer* screen, const PuzzlePart& part) {
    for (const auto& owner : screen->getParts()) {
      if (owner->acceptsPart(part)) return owner.get();
    }
    return nullptr;
  }

  // Drags every part onto a place; false when some part could not be placed.
  bool solve(PuzzleStartLayer* screen, std::string& why) {
    // A drag may fail to place its part, so up to three rounds go over the parts, and later rounds
    // retry only those not yet placed.
    for (int round = 0; round < 3 && !screen->checkIsPuzzleDone(); ++round) {
      for (const auto& part : screen->getParts()) {
        if (part->getState() == PartStatePlaced) continue;
        PuzzlePart* owner = freePlaceFor(screen, *part);
        if (!owner) {
          why = "part " + part->getPartId() + " has no free place";
          return false;
        }
        // One move straight onto the place, so that no other place catches it on the way.
        driver_.drag(part->getPosition(), owner->getTargetPlace(), engine::GameDriver::kFrame);
        // Time must pass here before the next part's state and the free places are read.
        driver_.runFor(1.1f);
      }
    }
    if (!screen->checkIsPuzzleDone()) why = "some parts were never placed";
    return screen->checkIsPuzzleDone();
  }

  testsupport::TemporaryFolder data_;
  engine::GameDriver driver_;
};

TEST_F(SolveSampleLevels, EveryLevelOfEveryCategoryCanBeFinished) {
  ASSERT_TRUE(std::filesystem::exists(std::string(MOSSBERRY_ASSETS_DIR) + "/menu.plist"))
      << "the generated sample pack has no menu.plist";
  int solved = 0;
  std::vector<SceneParametrs> levels = testsupport::mainMenuLevels();
  ASSERT_FALSE(levels.empty());
  for (SceneParametrs& level : levels) {
    SceneParametrs* record = &level;
    // Starting from zero makes the expected count exactly 1 for each level, however many were
    // solved before.
    engine::Settings::getInstance()->setIntegerForKey("StarsCount", 0);
    PuzzleStartLayer* screen = PuzzleStartLayer::PuzzleCreator(record);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(screen);
    director().runWithScene(scene);
    driver_.runFrames(1);
    ASSERT_GT(screen->getPartCount(), 0) << record->levelName;
    std::string why;
    EXPECT_TRUE(solve(screen, why)) << record->levelName << ": " << why;
    driver_.runFor(1);
    EXPECT_EQ(engine::Settings::getInstance()->getIntegerForKey("StarsCount", 0), 1) << record->levelName;
    // The pack holds every picture the screen asks for.
    for (const char* missing : {"no sprite frame", "no background picture", "no hint hand picture",
                                "no back button", "no prize box picture", "no parts", "has no scale"}) {
      EXPECT_FALSE(engine::LogCapture::contains(missing)) << record->levelName << ": " << missing;
    }
    // Otherwise a message logged by this level would also fail the next one.
    engine::LogCapture::clear();
    ++solved;
    engine::Director::resetForTesting();
  }
  EXPECT_GE(solved, 4);
}

}  // namespace
