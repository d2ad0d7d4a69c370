/*
 * Feeds lines of a play script to ScriptDriver and checks what each step does to the engine:
 * frames run, touches arrive in the journal, files appear in the output directory, settings and
 * random seeds change. runText and runFile take a whole script, runLine a single line with the
 * number to use in messages. A step that cannot be carried out is logged and counted in
 * failures(), and the script goes on with the next line. Steps the driver cannot do alone, such as
 * screenshots or going to the background, are passed to hooks set by the program.
 */
#include "engine/testing/ScriptDriver.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "TestingFixture.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/core/Device.h"
#include "engine/core/EventListenerAcceleration.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"

using engine::ScriptDriver;

namespace {

using Entries = std::vector<std::string>;

class ScriptDriverTest : public TestingFixture {
 protected:
  // The base runs first because outDir belongs to it; files that script steps name without a
  // folder then land there.
  void SetUp() override {
    TestingFixture::SetUp();
    script.setOutputDirectory(outDir);
  }
  // The reverse order of SetUp: some tests point the shared settings at a file in outDir, so they
  // let go of it before the base tears down.
  void TearDown() override {
    engine::Settings::resetForTesting();
    TestingFixture::TearDown();
  }
  ScriptDriver script;
};

TEST_F(ScriptDriverTest, WaitRunsFramesOfTheVirtualClock) {
  // 60 frames for one second and 30 for the half, 90 in all. The time is virtual, so the test does
  // not really wait.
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
  // Script finger numbers are not the ids the game sees: finger 5 joins while finger 0 is down and
  // gets id 1, the lowest one free. Once both are up, the drag gets id 0 again. Its 0.0333 s are
  // 1.998 frames, rounded to 2, so it moves in steps of 10,5.
  EXPECT_EQ(journal.entries,
            (Entries{"began 10,20 id 0", "ended 10,20 id 0", "began 100,100 id 0", "began 200,200 id 1",
                     "moved 210,190 id 1", "ended 100,100 id 0", "cancelled 210,190 id 1", "began 0,0 id 0",
                     "moved 10,5 id 0", "moved 20,10 id 0", "ended 20,10 id 0"}));
  EXPECT_EQ(script.failures(), 0);
}

TEST_F(ScriptDriverTest, TiltSendsOneSample) {
  // Without this the sample would be logged and dropped, and the list would stay empty.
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
  // A shot without a hook still counts as done, so a script written with screenshots also runs
  // where nothing is drawn; the log line is the one trace it leaves.
  EXPECT_TRUE(script.runLine("shot title.png", 1));
  EXPECT_TRUE(engine::LogCapture::contains("no renderer is built yet", "Script"));
  std::string shotPath;
  script.setShotHook([&](const std::string& path) {
    shotPath = path;
    return true;
  });
  script.runLine("shot title.png", 2);
  // The hook gets the full path, with the output directory already put in front of the name from
  // the script.
  EXPECT_EQ(shotPath, outDir + "/title.png");
}

TEST_F(ScriptDriverTest, DumpWritesTheSceneGraph) {
  engine::Node* node = engine::Node::create();
  scene->addChild(node, 2, 31);
  // 0.05 s at 60 frames per second is 3 frames, the number the dump must carry.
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
  // The comparison is exact on purpose: keys keep the order in which they were set, not the
  // alphabetical one, and each value keeps its type, so "1.0" stays a string while 12 is a number.
  EXPECT_EQ(read("store.json"), R"({"musicOn":false,"StarsCount":12,"app_version":"1.0"})");
}

TEST_F(ScriptDriverTest, LogWritesTheLinesSoFar) {
  engine::log("Puzzle", "piece placed");
  script.runLine("log run.log", 1);
  EXPECT_NE(read("run.log").find("[Puzzle] piece placed\n"), std::string::npos);
}

TEST_F(ScriptDriverTest, TapNodeTapsTheNodeTheTagPathLeadsTo) {
  engine::Node* panel = engine::Node::create();
  panel->setPosition({100, 100});
  scene->addChild(panel, 0, 800);
  engine::Node* key = engine::Node::create();
  key->setContentSize({40, 40});
  key->setPosition({10, 10});
  panel->addChild(key, 0, 801);
  // The full path and the last tag alone lead to the same node. Its middle is 100 + 10 + 20 = 130
  // on both axes: the panel's offset, the key's offset and half its size.
  script.runText("tapnode 800 801\ntapnode 801\n");
  EXPECT_EQ(journal.entries, (Entries{"began 130,130 id 0", "ended 130,130 id 0", "began 130,130 id 0",
                                      "ended 130,130 id 0"}));
  EXPECT_EQ(script.failures(), 0);
  // A hidden node cannot be tapped by a player, so the same path now fails and is counted,
  // although the node still exists.
  key->setVisible(false);
  EXPECT_FALSE(script.runLine("tapnode 800 801", 3));
  EXPECT_EQ(script.failures(), 1);
}

TEST_F(ScriptDriverTest, SeedFixesBothRandomSequences) {
  // Seeds through the script and then draws three numbers from each generator in turn, so even
  // places hold engine::random() and odd places std::rand().
  auto draws = [this](const char* line) {
    script.runLine(line, 1);
    std::vector<long> numbers;
    for (int i = 0; i < 3; ++i) {
      numbers.push_back(engine::random());
      numbers.push_back(std::rand());
    }
    return numbers;
  };
  std::vector<long> first = draws("seed 42");
  EXPECT_EQ(draws("seed 42"), first);
  EXPECT_NE(draws("seed 43"), first);
  // Each sequence on its own: lrand48's and rand's.
  script.runLine("seed 42", 2);
  // Reseeded and drawn alone, each generator must still begin with its number from the mixed run.
  // That holds only if neither consumes numbers of the other; first[0] is the first from
  // engine::random(), first[1] the first from std::rand().
  EXPECT_EQ(engine::random(), first[0]);
  script.runLine("seed 42", 3);
  EXPECT_EQ(std::rand(), first[1]);
  EXPECT_EQ(script.failures(), 0);
}

TEST_F(ScriptDriverTest, SettingStoresTextAtOnce) {
  auto* settings = engine::Settings::getInstance();
  settings->setStorePath(outDir + "/settings.plist");
  settings->setBoolForKey("musicOn", true);
  script.runText(
      "setting musicOn 0\n"
      "setting appStartTime_fullSceen 4102444800\n"
      "setting gameName Road   Mosaic\n"
      "setting expansion_directory\n");
  EXPECT_EQ(script.failures(), 0);
  // The default is true, so a lost entry would fail here just as an unchanged one would.
  EXPECT_FALSE(settings->getBoolForKey("musicOn", true));
  // The value is above 2147483647 and would not fit a signed 32-bit integer; read as a double it
  // comes back exactly.
  EXPECT_EQ(settings->getDoubleForKey("appStartTime_fullSceen"), 4102444800.0);
  // The line is split at blanks and the words joined again with one space, so the run of three
  // spaces does not survive.
  EXPECT_EQ(settings->getStringForKey("gameName"), "Road Mosaic");
  // A key without a value stores an empty string, which is not the same as no entry: the default
  // "unset" must not come back.
  EXPECT_EQ(settings->getStringForKey("expansion_directory", "unset"), "");
}

TEST_F(ScriptDriverTest, SoundsWritesTheRecording) {
  std::string error;
  // The contents are not real sound. The files just have to exist, since the playing is recorded
  // and not heard.
  ASSERT_TRUE(engine::DiskFile::writeAtomically(outDir + "/menu.ogg", "music", error));
  ASSERT_TRUE(engine::DiskFile::writeAtomically(outDir + "/btn.wav", "effect", error));
  engine::FileUtils::getInstance()->setAssetRoot(outDir);
  auto* audio = engine::AudioEngine::getInstance();
  // Set before the music starts, because the recording notes the volume in force at that moment.
  // This and the other numbers are sums of powers of two, so they pass from float to double
  // unchanged and can be compared exactly.
  audio->setBackgroundMusicVolume(0.25f);
  audio->playBackgroundMusic("menu.ogg", true);
  audio->playEffect("btn.wav", false, 1.5f, -0.5f, 0.75f);
  audio->stopBackgroundMusic();
  script.runLine("sounds sounds.json", 1);

  rapidjson::Document sounds;
  sounds.Parse(read("sounds.json").c_str());
  ASSERT_FALSE(sounds.HasParseError()) << read("sounds.json");
  EXPECT_FALSE(sounds["musicPlaying"].GetBool());
  EXPECT_EQ(sounds["musicVolume"].GetDouble(), 0.25);
  ASSERT_EQ(sounds["music"].Size(), 1u);
  EXPECT_STREQ(sounds["music"][0]["file"].GetString(), "menu.ogg");
  EXPECT_TRUE(sounds["music"][0]["loop"].GetBool());
  EXPECT_EQ(sounds["music"][0]["volume"].GetDouble(), 0.25);
  ASSERT_EQ(sounds["effects"].Size(), 1u);
  const auto& effect = sounds["effects"][0];
  EXPECT_STREQ(effect["file"].GetString(), "btn.wav");
  EXPECT_FALSE(effect["loop"].GetBool());
  EXPECT_EQ(effect["pitch"].GetDouble(), 1.5);
  EXPECT_EQ(effect["pan"].GetDouble(), -0.5);
  EXPECT_EQ(effect["gain"].GetDouble(), 0.75);
  EXPECT_EQ(effect["id"].GetInt(), 1);
  // One entry for each engine call above: the volume, the music, the effect and the stop, which
  // comes last.
  ASSERT_EQ(sounds["calls"].Size(), 4u);
  EXPECT_STREQ(sounds["calls"][3].GetString(), "stopMusic");
  EXPECT_EQ(script.failures(), 0);
}

// With another backend in place there is no recording to write. The step must fail with a log line
// and not leave a file that looks like a silent game.
TEST_F(ScriptDriverTest, SoundsFailsWhenTheSoundPlaysOnADevice) {
  // A device that plays and records nothing.
  class Device : public engine::AudioBackend {
   public:
    void playMusic(const std::string&, const std::string&, bool) override {}
    void stopMusic() override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void setMusicVolume(float) override {}
    void playEffect(unsigned, const std::string&, const std::string&, bool, float, float, float) override {}
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    void preloadEffect(const std::string&, const std::string&) override {}
    void unloadEffect(const std::string&, const std::string&) override {}
    void end() override {}
  };
  engine::AudioEngine::getInstance()->setBackend(std::make_unique<Device>());
  EXPECT_FALSE(script.runLine("sounds sounds.json", 1));
  EXPECT_TRUE(engine::LogCapture::contains("nothing is recorded", "SoundDump"));
  // The audio engine is shared, so the silent backend must not stay installed when the test ends.
  engine::AudioEngine::getInstance()->setBackend(nullptr);
}

struct BadLine {
  const char* name;
  const char* line;
  const char* logged;
};

class ScriptBadLines : public ScriptDriverTest, public ::testing::WithParamInterface<BadLine> {};

// The bad line stands between two good ones. The wait gives 6 frames and the tap its two events,
// so the totals show that the bad line ran no frames, sent no touch and did not stop the script.
TEST_P(ScriptBadLines, AreLoggedWithTheirNumberAndTheScriptGoesOn) {
  const BadLine& c = GetParam();
  script.runText(std::string("wait 0.1\n") + c.line + "\ntap 5 5\n");
  EXPECT_EQ(script.failures(), 1);
  EXPECT_TRUE(engine::LogCapture::contains(std::string("line 2: ") + c.logged, "Script"));
  EXPECT_EQ(journal.entries, (Entries{"began 5,5 id 0", "ended 5,5 id 0"}));
  EXPECT_EQ(director().getTotalFrames(), 6u);
}

// Most cases are refused for their wording: too few or too many values, words for numbers,
// fractions where whole numbers are needed, a negative wait. "tapnode 4242" is well formed and
// fails only when no such node is found, yet it counts the same way.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptBadLines,
    ::testing::Values(BadLine{"UnknownWord", "jump 3", "unknown step 'jump'"},
                      BadLine{"MissingNumber", "tap 5", "'tap' wants 2 numbers"},
                      BadLine{"NotANumber", "wait soon", "'wait' wants 1 numbers"},
                      BadLine{"ExtraNumber", "tilt 1 2 3 4", "'tilt' wants 3 numbers"},
                      BadLine{"NegativeWait", "wait -2", "'wait' wants 1 numbers"},
                      BadLine{"FractionalFinger", "down 0.5 1 1", "'down' wants 3"},
                      BadLine{"NoFileName", "dump", "'dump' wants one file name"},
                      BadLine{"TapNodeWithoutTag", "tapnode", "'tapnode' wants one or more"},
                      BadLine{"TapNodeWordTag", "tapnode 800 key", "'tapnode' wants one"},
                      BadLine{"TapNodeNoSuchNode", "tapnode 4242", "'tapnode' found no node"},
                      BadLine{"SeedFraction", "seed 1.5", "'seed' wants one whole number"},
                      BadLine{"SeedMissing", "seed", "'seed' wants one whole number"},
                      BadLine{"SettingWithoutKey", "setting", "'setting' wants a key"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptDriverTest, CommentsAndBlankLinesAreSkipped) {
  // The third line holds nothing but blanks and must count as empty, not as an unknown step. The 6
  // frames come from the last line.
  script.runText("# warm up\n\n   \nwait 0.1\n");
  EXPECT_EQ(script.failures(), 0);
  EXPECT_EQ(director().getTotalFrames(), 6u);
}

TEST_F(ScriptDriverTest, TouchesOutsideTheWindowAreDroppedNotFatal) {
  script.runText("tap -20 5000\ntap 5 5\n");
  // The second tap still begins with id 0, so the dropped touch has not used up an id.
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
  // 0.5 s gives 30 frames and the tap adds none; its two journal entries show that the last line
  // ran as well.
  EXPECT_EQ(director().getTotalFrames(), 30u);
  EXPECT_EQ(journal.entries.size(), 2u);
}

}  // namespace
