#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/base/StringFormat.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "puzzle/PuzzleStartLayer.h"
#include "shell/GameApplication.h"
#include "support/EngineTest.h"
#include "support/MainMenuLevels.h"
#include "support/ProgramRun.h"
#include "support/TemporaryFolder.h"

namespace {

// The `mossberry` program solves the first level of the sample pack from a script: a tap on the
// main menu opens the level, each part is dragged onto its place, and the settings dump shows the
// finished picture counted.
class MossberryScriptTest : public testsupport::EngineTest {
 protected:
  void TearDown() override {
    engine::Director::resetForTesting();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::FileUtils::resetForTesting();
    engine::Settings::resetForTesting();
    EngineTest::TearDown();
  }

  // One drag line per part, from its start place straight onto its own place.
  std::string dragLines() {
    auto* files = engine::FileUtils::getInstance();
    files->setAssetRoot(MOSSBERRY_ASSETS_DIR);
    files->setSearchResolutionsOrder(GameApplication::resourceSearchOrder());
    // The screen built here keeps its files in the test's folder, as the program run keeps its own.
    files->setWritablePath(folder_ / "built");
    engine::Settings::getInstance()->setStorePath(folder_ / "built/settings.plist");
    std::optional<SceneParametrs> record = testsupport::mainMenuLevel(0, 1);
    if (!record) return {};
    engine::RefPtr<PuzzleStartLayer> screen(PuzzleStartLayer::PuzzleCreator(&*record));
    std::string lines;
    for (const auto& part : screen->getParts()) {
      lines +=
          engine::formatString("drag %g %g %g %g 0.016\nwait 1.2\n", part->getStartPlace().x,
                               part->getStartPlace().y, part->getTargetPlace().x, part->getTargetPlace().y);
    }
    return lines;
  }

  testsupport::TemporaryFolder folder_;
};

TEST_F(MossberryScriptTest, AScriptedChildSolvesTheFirstLevel) {
  ASSERT_TRUE(std::filesystem::exists(std::string(MOSSBERRY_ASSETS_DIR) + "/menu.plist"))
      << "the generated sample pack has no menu.plist";
  std::string drags = dragLines();
  ASSERT_FALSE(drags.empty());
  std::string script = "settings " + (folder_ / "before.json") + "\nwait 3.5\ntap 426 320\nwait 0.5\n" +
                       drags + "wait 1\nsettings " + (folder_ / "after.json") + "\ndump " +
                       (folder_ / "scene.json") + "\n";
  std::string scriptFile = folder_.write("solve.txt", script);
  int exitCode = testsupport::runProgram(MOSSBERRY_PROGRAM,
                                         {"--headless", "--no-host", "--assets", MOSSBERRY_ASSETS_DIR,
                                          "--data", folder_ / "data", "--script", scriptFile},
                                         folder_ / "stderr.txt");
  ASSERT_EQ(exitCode, 0) << testsupport::fileText(folder_ / "stderr.txt");

  for (auto [file, stars] : {std::pair{"before.json", 0}, std::pair{"after.json", 1}}) {
    rapidjson::Document settings;
    settings.Parse(testsupport::fileText(folder_ / file).c_str());
    ASSERT_FALSE(settings.HasParseError()) << file;
    ASSERT_TRUE(settings.HasMember("StarsCount")) << file;
    EXPECT_EQ(settings["StarsCount"].GetInt(), stars) << file;
  }
  // The finished picture is on the screen.
  EXPECT_NE(testsupport::fileText(folder_ / "scene.json").find("complete.png"), std::string::npos);
}

}  // namespace
