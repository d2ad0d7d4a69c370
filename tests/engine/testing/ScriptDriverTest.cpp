#include "engine/testing/ScriptDriver.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "TestingFixture.h"
#include "engine/core/Device.h"
#include "engine/core/EventListenerAcceleration.h"
#include "engine/platform/Settings.h"

using engine::ScriptDriver;

namespace {

using Entries = std::vector<std::string>;

class ScriptDriverTest : public TestingFixture {
 protected:
  void SetUp() override {
    TestingFixture::SetUp();
    script.setOutputDirectory(outDir);
  }
  void TearDown() override {
    engine::Settings::resetForTesting();
    TestingFixture::TearDown();
  }
  ScriptDriver script;
};

TEST_F(ScriptDriverTest, WaitRunsFramesOfTheVirtualClock) {
  script.runText("wait 1\nwait 0.5\n");
  EXPECT_EQ(director().getTotalFrames(), 90u);
  EXPECT_EQ(script.failures(), 0);
}

TEST_F(ScriptDriverTest, FingerStepsReachTheGameInDesignPoints) {
  script.runText(
      "tap 10 20\n"
      "down 0 100 100\n"
      "down 5 200 200\n"
      "move 5 210 190\n"
      "up 0 100 100\n"
      "cancel 5 210 190\n"
      "drag 0 0 20 10 0.0333\n");
  EXPECT_EQ(journal.entries,
            (Entries{"began 10,20 id 0", "ended 10,20 id 0", "began 100,100 id 0", "began 200,200 id 1",
                     "moved 210,190 id 1", "ended 100,100 id 0", "cancelled 210,190 id 1", "began 0,0 id 0",
                     "moved 10,5 id 0", "moved 20,10 id 0", "ended 20,10 id 0"}));
  EXPECT_EQ(script.failures(), 0);
}

TEST_F(ScriptDriverTest, TiltSendsOneSample) {
  engine::Device::setAccelerometerEnabled(true);
  std::vector<double> xs;
  director().getEventDispatcher()->addEventListenerWithFixedPriority(
      engine::EventListenerAcceleration::create(
          [&](const engine::Acceleration& a, engine::Event*) { xs.push_back(a.x); }),
      1);
  script.runText("tilt 0.25 0 -1\n");
  EXPECT_EQ(xs, std::vector<double>{0.25});
}

TEST_F(ScriptDriverTest, BackgroundAndForegroundCallTheProgramsHooks) {
  script.runText("background\nforeground\n");  // no hooks yet: logged, harmless
  EXPECT_EQ(engine::LogCapture::count("hook is set", "Script"), 2u);
  Entries calls;
  script.setBackgroundHook([&] { calls.push_back("background"); });
  script.setForegroundHook([&] { calls.push_back("foreground"); });
  script.runText("background\nforeground\n");
  EXPECT_EQ(calls, (Entries{"background", "foreground"}));
}

TEST_F(ScriptDriverTest, ShotGoesToTheRendererHookOrIsLogged) {
  EXPECT_TRUE(script.runLine("shot title.png", 1));
  EXPECT_TRUE(engine::LogCapture::contains("no renderer is built yet", "Script"));
  std::string shotPath;
  script.setShotHook([&](const std::string& path) {
    shotPath = path;
    return true;
  });
  script.runLine("shot title.png", 2);
  EXPECT_EQ(shotPath, outDir + "/title.png");
}

TEST_F(ScriptDriverTest, DumpWritesTheSceneGraph) {
  engine::Node* node = engine::Node::create();
  scene->addChild(node, 2, 31);
  script.runText("wait 0.05\ndump scene.json\n");
  rapidjson::Document dump;
  dump.Parse(read("scene.json").c_str());
  ASSERT_FALSE(dump.HasParseError());
  EXPECT_EQ(dump["frame"].GetInt(), 3);
  EXPECT_STREQ(dump["scene"]["kind"].GetString(), "Scene");
  EXPECT_EQ(dump["scene"]["children"][0]["tag"].GetInt(), 31);
}

TEST_F(ScriptDriverTest, SettingsWritesTheStore) {
  auto* settings = engine::Settings::getInstance();
  settings->setStorePath(outDir + "/settings.plist");
  settings->setBoolForKey("musicOn", false);
  settings->setIntegerForKey("StarsCount", 12);
  settings->setStringForKey("app_version", "1.0");
  script.runLine("settings store.json", 1);
  EXPECT_EQ(read("store.json"), R"({"musicOn":false,"StarsCount":12,"app_version":"1.0"})");
}

TEST_F(ScriptDriverTest, LogWritesTheLinesSoFar) {
  engine::log("Puzzle", "piece placed");
  script.runLine("log run.log", 1);
  EXPECT_NE(read("run.log").find("[Puzzle] piece placed\n"), std::string::npos);
}

struct BadLine {
  const char* name;
  const char* line;
  const char* logged;
};

class ScriptBadLines : public ScriptDriverTest, public ::testing::WithParamInterface<BadLine> {};

TEST_P(ScriptBadLines, AreLoggedWithTheirNumberAndTheScriptGoesOn) {
  const BadLine& c = GetParam();
  script.runText(std::string("wait 0.1\n") + c.line + "\ntap 5 5\n");
  EXPECT_EQ(script.failures(), 1);
  EXPECT_TRUE(engine::LogCapture::contains(std::string("line 2: ") + c.logged, "Script"));
  EXPECT_EQ(journal.entries, (Entries{"began 5,5 id 0", "ended 5,5 id 0"}));
  EXPECT_EQ(director().getTotalFrames(), 6u);
}

INSTANTIATE_TEST_SUITE_P(Lines, ScriptBadLines,
                         ::testing::Values(BadLine{"UnknownWord", "jump 3", "unknown step 'jump'"},
                                           BadLine{"MissingNumber", "tap 5", "'tap' wants 2 numbers"},
                                           BadLine{"NotANumber", "wait soon", "'wait' wants 1 numbers"},
                                           BadLine{"ExtraNumber", "tilt 1 2 3 4", "'tilt' wants 3 numbers"},
                                           BadLine{"NegativeWait", "wait -2", "'wait' wants 1 numbers"},
                                           BadLine{"FractionalFinger", "down 0.5 1 1", "'down' wants 3"},
                                           BadLine{"NoFileName", "dump", "'dump' wants one file name"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptDriverTest, CommentsAndBlankLinesAreSkipped) {
  script.runText("# warm up\n\n   \nwait 0.1\n");
  EXPECT_EQ(script.failures(), 0);
  EXPECT_EQ(director().getTotalFrames(), 6u);
}

TEST_F(ScriptDriverTest, TouchesOutsideTheWindowAreDroppedNotFatal) {
  script.runText("tap -20 5000\ntap 5 5\n");
  EXPECT_EQ(journal.entries, (Entries{"began 5,5 id 0", "ended 5,5 id 0"}));
}

TEST_F(ScriptDriverTest, AMissingScriptFileFails) {
  EXPECT_FALSE(script.runFile(outDir + "/nothing.txt"));
  EXPECT_TRUE(engine::LogCapture::contains("cannot read the script", "Script"));
}

TEST_F(ScriptDriverTest, RunFileRunsEveryLine) {
  std::string error;
  ASSERT_TRUE(engine::DiskFile::writeAtomically(outDir + "/play.txt", "wait 0.5\ntap 1 1\n", error));
  EXPECT_TRUE(script.runFile(outDir + "/play.txt"));
  EXPECT_EQ(director().getTotalFrames(), 30u);
  EXPECT_EQ(journal.entries.size(), 2u);
}

}  // namespace
