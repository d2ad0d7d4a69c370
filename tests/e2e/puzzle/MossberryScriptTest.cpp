#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/base/StringFormat.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "puzzle/PuzzleStartLayer.h"
#include "shell/GameApplication.h"
#include "support/EngineTest.h"
#include "support/MainMenuLevels.h"
#include "support/TemporaryFolder.h"

extern char** environ;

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
    EngineTest::TearDown();
  }

  // One drag line per part, from its start place straight onto its own place.
  static std::string dragLines() {
    auto* files = engine::FileUtils::getInstance();
    files->setAssetRoot(MOSSBERRY_ASSETS_DIR);
    files->setSearchResolutionsOrder(GameApplication::resourceSearchOrder());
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

  int mossberry(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), MOSSBERRY_PROGRAM);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, (folder_ / "stderr.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  testsupport::TemporaryFolder folder_;
};

TEST_F(MossberryScriptTest, AScriptedChildSolvesTheFirstLevel) {
  if (!std::filesystem::exists(std::string(MOSSBERRY_ASSETS_DIR) + "/menu.plist")) {
    GTEST_SKIP() << "the sample assets have no menu.plist yet";
  }
  std::string drags = dragLines();
  ASSERT_FALSE(drags.empty());
  std::string script = "settings " + (folder_ / "before.json") + "\nwait 3.5\ntap 426 320\nwait 0.5\n" +
                       drags + "wait 1\nsettings " + (folder_ / "after.json") + "\ndump " +
                       (folder_ / "scene.json") + "\n";
  std::string scriptFile = folder_.write("solve.txt", script);
  int exitCode = mossberry({"--headless", "--no-host", "--assets", MOSSBERRY_ASSETS_DIR, "--data",
                            folder_ / "data", "--script", scriptFile});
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
