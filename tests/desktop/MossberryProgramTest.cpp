#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/platform/Plist.h"
#include "shell/CaseName.h"
#include "shell/TemporaryFolder.h"

extern char** environ;

namespace {

using shelltest::PrintTo;

struct ProgramRun {
  int exitCode = -1;
  std::string errors;  // standard error
};

// Runs the program with `arguments` and waits for it to end.
class MossberryProgramTest : public ::testing::Test {
 protected:
  ProgramRun mossberry(const std::vector<std::string>& arguments) {
    std::vector<std::string> all = {MOSSBERRY_PROGRAM};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);

    std::string errorsFile = folder_ / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    ProgramRun run;
    int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
      ADD_FAILURE() << "cannot start " << argv[0];
      return run;
    }
    int status = 0;
    waitpid(child, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.errors = folder_.read("stderr.txt");
    return run;
  }

  // A small asset folder: two categories, one of them the cars.
  std::string writeFixtureAssets() {
    auto category = [](const std::string& levels) {
      return "<dict><key>submenu_src</key><string>" + levels + "</string></dict>";
    };
    folder_.write("assets/menu.plist",
                  plistDocument("<dict><key>01</key>" + category("cars_levels.plist") + "<key>02</key>" +
                                category("fish_levels.plist") + "</dict>"));
    return folder_ / "assets";
  }

  std::string writeScript(const std::string& text) { return folder_.write("script.txt", text); }

  rapidjson::Document readJson(const std::string& relative) {
    rapidjson::Document document;
    document.Parse(folder_.read(relative).c_str());
    EXPECT_FALSE(document.HasParseError()) << relative;
    return document;
  }

  TemporaryFolder folder_;
};

TEST_F(MossberryProgramTest, AHeadlessScriptRunsTheGameAndWritesItsSettings) {
  std::string script = writeScript(
      "wait 1\nbackground\nwait 0.5\nforeground\nwait 0.5\n"
      "settings " +
      (folder_ / "settings.json") + "\nlog " + (folder_ / "log.txt") + "\n");
  ProgramRun run = mossberry({"--headless", "--no-host", "--assets", writeFixtureAssets(), "--data",
                              folder_ / "data", "--script", script, "--setting", "app_version=2.0.1"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  rapidjson::Document settings = readJson("settings.json");
  ASSERT_TRUE(settings.IsObject());
  EXPECT_EQ(settings["StarsCount"].GetInt(), 0);
  EXPECT_STREQ(settings["gameName"].GetString(), "RoadMosaic");
  EXPECT_EQ(settings["cars_levels.plist1"].GetInt(), 3);
  EXPECT_TRUE(settings["fish_levels.pliststars"].GetBool());
  EXPECT_STREQ(settings["app_version"].GetString(), "2.0.1");
  EXPECT_TRUE(std::filesystem::exists(folder_ / "data/settings.plist"));

  std::string log = folder_.read("log.txt");
  EXPECT_NE(log.find("[main]"), std::string::npos) << log;
  EXPECT_NE(log.find("applicationDidEnterBackground"), std::string::npos) << log;
  EXPECT_NE(log.find("applicationWillEnterForeground"), std::string::npos) << log;
}

TEST_F(MossberryProgramTest, TheWindowSizeSetsTheVisibleWidth) {
  std::string script = writeScript("wait 0.1\ndump " + (folder_ / "scene.json") + "\n");
  ProgramRun run = mossberry({"--headless", "--no-host", "--assets", writeFixtureAssets(), "--data",
                              folder_ / "data", "--size", "1280x720", "--script", script});
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  rapidjson::Document dump = readJson("scene.json");
  ASSERT_TRUE(dump.IsObject() && dump["scene"].IsObject());
  EXPECT_NEAR(dump["scene"]["box"]["width"].GetDouble(), 1280.0 * 640 / 720, 0.01);
  EXPECT_NEAR(dump["scene"]["box"]["height"].GetDouble(), 640, 0.01);
}

TEST_F(MossberryProgramTest, TheGameStartsOnTheSampleAssets) {
  std::string menuFile = (std::filesystem::path(MOSSBERRY_ASSETS_DIR) / "menu.plist").string();
  if (!std::filesystem::exists(menuFile)) GTEST_SKIP() << "the sample assets have no menu.plist yet";
  std::string script = writeScript("wait 2\nsettings " + (folder_ / "settings.json") + "\n");
  ProgramRun run = mossberry({"--headless", "--no-host", "--data", folder_ / "data", "--script", script});
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  rapidjson::Document settings = readJson("settings.json");
  ASSERT_TRUE(settings.IsObject());
  EXPECT_EQ(settings["StarsCount"].GetInt(), 0);
  // Every category of the sample menu was seeded under its levels plist's name.
  engine::ValueMap menu = engine::Plist::readMap(menuFile);
  ASSERT_FALSE(menu.empty());
  for (const auto& [key, category] : menu) {
    std::string levels = category.asValueMap().at("submenu_src").asString();
    EXPECT_TRUE(settings.HasMember((levels + "1").c_str())) << key << " " << levels;
  }
}

TEST_F(MossberryProgramTest, WithTheHostTheJavaVmRunsTheHostJar) {
  std::string script = writeScript("wait 0.1\nlog " + (folder_ / "log.txt") + "\n");
  ProgramRun run = mossberry(
      {"--headless", "--assets", writeFixtureAssets(), "--data", folder_ / "data", "--script", script});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  std::string log = folder_.read("log.txt");
  EXPECT_NE(log.find("mossberry-host.jar"), std::string::npos) << log;
}

struct FailingRun {
  const char* name;
  std::vector<std::string> arguments;
  const char* script;  // written to script.txt and passed with --script when not null
  int exitCode;
  const char* says;
};

class MossberryFailureTest : public MossberryProgramTest, public ::testing::WithParamInterface<FailingRun> {};

TEST_P(MossberryFailureTest, ARunThatCannotGoAsAskedEndsNonZeroAndSaysWhy) {
  std::vector<std::string> arguments = GetParam().arguments;
  arguments.insert(arguments.end(),
                   {"--no-host", "--assets", writeFixtureAssets(), "--data", folder_ / "data"});
  if (GetParam().script) arguments.insert(arguments.end(), {"--script", writeScript(GetParam().script)});
  ProgramRun run = mossberry(arguments);
  EXPECT_EQ(run.exitCode, GetParam().exitCode);
  EXPECT_NE(run.errors.find(GetParam().says), std::string::npos) << run.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, MossberryFailureTest,
    ::testing::Values(FailingRun{"NoWindowYet", {}, nullptr, 1, "no window"},
                      FailingRun{"UnknownOption", {"--headless", "--fullscreen"}, nullptr, 2, "--fullscreen"},
                      FailingRun{"MissingScript",
                                 {"--headless", "--script", "/nonexistent/script.txt"},
                                 nullptr,
                                 1,
                                 "/nonexistent/script.txt"},
                      FailingRun{"UnknownScriptLine", {"--headless"}, "wait 0.1\njump 3\n", 1, "failed"}),
    shelltest::CaseName());

}  // namespace
