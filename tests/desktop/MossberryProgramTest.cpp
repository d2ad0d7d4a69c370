/*
 * Runs the built program as a child process and judges it from outside, by its exit code, its
 * standard error and the files it leaves. A test writes a small script into its own temporary
 * folder, passes it with --script and, once the child has ended, reads what script lines such as
 * settings, log, dump and shot wrote. The exit code is checked before those files, which mean
 * little after a failed run. The table of failing runs at the end uses the same fixture and
 * expects a nonzero code with a reason.
 */
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "desktop/ChildProcess.h"
#include "edition/BrandSpriteController.h"
#include "engine/platform/Image.h"
#include "engine/platform/Plist.h"
#include "shell/CaseName.h"
#include "support/PlistDocument.h"
#include "support/ProgramOutput.h"
#include "support/SceneDumpNodes.h"
#include "support/TemporaryFolder.h"

namespace {

using shelltest::PrintTo;

// What is known of a run once the wait is over. exitCode stays -1 when the program did not end in
// time, which matches no code expected here, so the caller's own check fails too.
struct ProgramRun {
  int exitCode = -1;
  std::string errors;  // standard error
  pid_t pid = -1;
};

// Runs the program with `arguments` and waits for it to end.
class MossberryProgramTest : public ::testing::Test {
 protected:
  // `options` change the test's own environment and working directory for the program.
  ProgramRun mossberry(const std::vector<std::string>& arguments, const ChildOptions& options = {}) {
    std::vector<std::string> all = {MOSSBERRY_PROGRAM};
    all.insert(all.end(), arguments.begin(), arguments.end());
    ChildProcess child(all, folder_ / "stderr.txt", options);
    ProgramRun run;
    run.pid = child.pid();
    std::optional<int> code = child.waitFor(std::chrono::minutes(2));
    // The ASSERT macros return without a value, which a function returning ProgramRun cannot do,
    // so the failure is added by hand and the run goes back with -1.
    if (!code) ADD_FAILURE() << "the program did not end";
    run.exitCode = code.value_or(-1);
    run.errors = folder_.read("stderr.txt");
    return run;
  }

  // A small asset folder: two categories, one of them the cars.
  std::string writeFixtureAssets() {
    // The levels plists named through this helper are not written, so a run on these assets sees a
    // menu whose categories have names but no levels files.
    auto category = [](const std::string& levels) {
      return "<dict><key>submenu_src</key><string>" + levels + "</string></dict>";
    };
    folder_.write("assets/menu.plist",
                  testsupport::plistDocument("<dict><key>01</key>" + category("cars_levels.plist") +
                                             "<key>02</key>" + category("fish_levels.plist") + "</dict>"));
    return folder_ / "assets";
  }

  // Every script goes to the same file, so a later call replaces the earlier text. A test with
  // several scripts must let one run end before it writes the next.
  std::string writeScript(const std::string& text) { return folder_.write("script.txt", text); }

  rapidjson::Document readJson(const std::string& relative) {
    return testsupport::readJsonFile(folder_ / relative);
  }

  // googletest makes a new fixture for each test, so no test sees another's data folder or output
  // files.
  testsupport::TemporaryFolder folder_;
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
  // rapidjson may be indexed by name only when the document is an object, so this has to stop the
  // test rather than merely note a failure.
  ASSERT_TRUE(settings.IsObject());
  EXPECT_EQ(settings["StarsCount"].GetInt(), 0);
  EXPECT_STREQ(settings["gameName"].GetString(), "RoadMosaic");
  // A fresh start fills in settings for each category under keys formed by adding a suffix to its
  // levels plist's name: cars_levels.plist with 1 added is cars_levels.plist1. The levels files
  // need not exist for that.
  EXPECT_EQ(settings["cars_levels.plist1"].GetInt(), 3);
  EXPECT_TRUE(settings["fish_levels.pliststars"].GetBool());
  EXPECT_STREQ(settings["app_version"].GetString(), "2.0.1");
  EXPECT_TRUE(std::filesystem::exists(folder_ / "data/settings.plist"));

  std::string log = folder_.read("log.txt");
  EXPECT_NE(log.find("[main]"), std::string::npos) << log;
  EXPECT_NE(log.find("applicationDidEnterBackground"), std::string::npos) << log;
  EXPECT_NE(log.find("applicationWillEnterForeground"), std::string::npos) << log;
}

// The console shows only what went wrong; --verbose adds every debug line, the game's and the
// program's own, which the `log` script line keeps either way.
TEST_F(MossberryProgramTest, TheConsoleIsQuietUnlessVerbose) {
  std::string script = writeScript("wait 1\nbackground\nforeground\nlog " + (folder_ / "log.txt") + "\n");
  std::vector<std::string> arguments = {"--headless", "--no-host",      "--assets", writeFixtureAssets(),
                                        "--data",     folder_ / "data", "--script", script};
  ProgramRun quiet = mossberry(arguments);
  ASSERT_EQ(quiet.exitCode, 0) << quiet.errors;
  const std::string debugLines[] = {"[GameApplication] applicationDidEnterBackground", "[main] native start"};
  for (const std::string& line : debugLines) {
    EXPECT_NE(folder_.read("log.txt").find(line), std::string::npos) << line;
    EXPECT_EQ(quiet.errors.find(line), std::string::npos) << quiet.errors;
  }
  // The fixture assets have no Default.jpg, so even the quiet run has a real complaint to print.
  // This shows that quiet hides the debug lines and not the errors.
  EXPECT_NE(quiet.errors.find("[FileUtils] cannot find \"Default.jpg\""), std::string::npos) << quiet.errors;

  arguments.push_back("--verbose");
  ProgramRun verbose = mossberry(arguments);
  ASSERT_EQ(verbose.exitCode, 0) << verbose.errors;
  for (const std::string& line : debugLines) EXPECT_NE(verbose.errors.find(line), std::string::npos) << line;
}

// The Java host's stand-in lines for what a desktop cannot do (here the main menu's banner) follow
// --verbose too: a plain run of the sample pack, where nothing goes wrong, prints nothing at all.
TEST_F(MossberryProgramTest, TheHostsStandInLinesAppearOnlyWhenVerbose) {
  // The wait has to be long enough to reach the main menu, whose banner line is looked for in the
  // verbose run. --no-host is left out below because that line comes from the Java host.
  std::string script = writeScript("wait 4\n");
  std::vector<std::string> arguments = {
      "--headless", "--assets", MOSSBERRY_ASSETS_DIR, "--data", folder_ / "data", "--script", script};
  ProgramRun quiet = mossberry(arguments);
  ASSERT_EQ(quiet.exitCode, 0) << quiet.errors;
  EXPECT_EQ(quiet.errors, "");

  // The second run has to begin like the first, with no settings saved by an earlier start.
  std::filesystem::remove_all(folder_ / "data");
  arguments.push_back("--verbose");
  ProgramRun verbose = mossberry(arguments);
  ASSERT_EQ(verbose.exitCode, 0) << verbose.errors;
  EXPECT_NE(verbose.errors.find("Puzzle: banner shown (no ads on the desktop)"), std::string::npos)
      << verbose.errors;
  EXPECT_NE(verbose.errors.find("[main] native start"), std::string::npos) << verbose.errors;
}

TEST_F(MossberryProgramTest, TheClockStartsWhereTheCommandLineSaysAndMovesWithTheFrames) {
  // 2100-01-01: past the 32-bit end of Unix time.
  constexpr std::int64_t kStart = 4102444800;
  // The wait is longer than a minute, which tells the first start apart from the time of writing:
  // 4102444800 / 60 = 68374080 is expected, while a note taken after the 90 seconds would read
  // 68374081.
  std::string script = writeScript("wait 90\nsettings " + (folder_ / "settings.json") + "\n");
  ProgramRun run = mossberry({"--headless", "--no-host", "--assets", writeFixtureAssets(), "--data",
                              folder_ / "data", "--clock", std::to_string(kStart), "--script", script});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  rapidjson::Document settings = readJson("settings.json");
  ASSERT_TRUE(settings.IsObject());
  // The first start notes its minute.
  EXPECT_EQ(settings["firstAppStrart"].GetInt64(), kStart / 60);
}

// The seed fixes the random choices and --clock the time. Each run has a data folder of its own,
// data0 and data1, because settings saved by the first would otherwise be there when the second
// starts.
TEST_F(MossberryProgramTest, TwoRunsOfOneScriptOnOneClockAndSeedGiveTheSameDump) {
  std::string menuFile = (std::filesystem::path(MOSSBERRY_ASSETS_DIR) / "menu.plist").string();
  ASSERT_TRUE(std::filesystem::exists(menuFile)) << "the generated sample pack has no menu.plist";
  std::string dumps[2];
  for (int i = 0; i < 2; ++i) {
    std::string name = "scene" + std::to_string(i) + ".json";
    std::string script = writeScript("seed 7\nwait 3\ndump " + (folder_ / name) + "\n");
    ProgramRun run = mossberry({"--headless", "--no-host", "--data", folder_ / ("data" + std::to_string(i)),
                                "--clock", "1767225600", "--script", script});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    dumps[i] = folder_.read(name);
  }
  EXPECT_FALSE(dumps[0].empty());
  EXPECT_EQ(dumps[0], dumps[1]);
}

TEST_F(MossberryProgramTest, TheWindowSizeSetsTheVisibleWidth) {
  std::string script = writeScript("wait 0.1\ndump " + (folder_ / "scene.json") + "\n");
  ProgramRun run = mossberry({"--headless", "--no-host", "--assets", writeFixtureAssets(), "--data",
                              folder_ / "data", "--size", "1280x720", "--script", script});
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  rapidjson::Document dump = readJson("scene.json");
  ASSERT_TRUE(dump.IsObject() && dump["scene"].IsObject());
  // The scene is 640 units high whatever the window, and its width follows from the window's
  // shape: 1280 * 640 / 720 = 1137.78 units. 16:9 lies between 4:3 and 21:9, so no bands take
  // anything away.
  EXPECT_NEAR(dump["scene"]["box"]["width"].GetDouble(), 1280.0 * 640 / 720, 0.01);
  EXPECT_NEAR(dump["scene"]["box"]["height"].GetDouble(), 640, 0.01);
}

TEST_F(MossberryProgramTest, TheGameStartsOnTheSampleAssets) {
  std::string menuFile = (std::filesystem::path(MOSSBERRY_ASSETS_DIR) / "menu.plist").string();
  // No --assets is passed below, so the run depends on the generated pack. If the pack was not
  // built, the test stops here with a clear message instead of a puzzling one later.
  ASSERT_TRUE(std::filesystem::exists(menuFile)) << "the generated sample pack has no menu.plist";
  std::string script = writeScript("wait 2\nsettings " + (folder_ / "settings.json") + "\n");
  ProgramRun run = mossberry({"--headless", "--no-host", "--data", folder_ / "data", "--script", script});
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  rapidjson::Document settings = readJson("settings.json");
  ASSERT_TRUE(settings.IsObject());
  EXPECT_EQ(settings["StarsCount"].GetInt(), 0);
  // Every category of the sample menu was seeded under its levels plist's name.
  engine::ValueMap menu = engine::Plist::readMap(menuFile);
  // With an empty menu the loop below would check nothing and pass.
  ASSERT_FALSE(menu.empty());
  for (const auto& [key, category] : menu) {
    std::string levels = category.asValueMap().at("submenu_src").asString();
    EXPECT_TRUE(settings.HasMember((levels + "1").c_str())) << key << " " << levels;
  }
}

// The demo of scripts/play finishes its picture on the sample pack, pops every balloon and comes
// back to the main menu, which shows the next picture in its middle.
TEST_F(MossberryProgramTest, TheDemoSolvesItsPictureAndReturnsToTheMainMenu) {
  std::ifstream demoFile(std::string(MOSSBERRY_SOURCE_DIR) + "/desktop/demo.script");
  // Reading through stream buffer iterators keeps spaces and newlines as they are, and the {} is
  // the end-of-stream iterator. More lines are appended directly to this text, so demo.script has
  // to end with a newline.
  std::string demo((std::istreambuf_iterator<char>(demoFile)), {});
  ASSERT_FALSE(demo.empty());
  // The demo as it stands, and then what it left behind.
  std::string script = folder_.write("demo.script", demo + "dump " + (folder_ / "end.json") + "\nsounds " +
                                                        (folder_ / "sounds.json") + "\n");
  std::filesystem::create_directories(folder_ / "out");
  // The demo's screenshots land in the working directory.
  std::string command = "cd '" + (folder_ / "out") + "' && exec '" + MOSSBERRY_PROGRAM +
                        "' --headless --no-host --data '" + (folder_ / "data") + "' --script '" + script +
                        "'";
  // The cd gives the program its working directory, and exec replaces the shell with the program,
  // so the exit code and the time limit apply to the program itself. The single quotes keep paths
  // with spaces whole.
  ChildProcess child({"/bin/sh", "-c", command}, folder_ / "stderr.txt");
  std::optional<int> code = child.waitFor(std::chrono::minutes(2));
  ASSERT_EQ(code, std::optional<int>(0)) << folder_.read("stderr.txt");
  for (const char* shot : {"1-logo.png", "2-main-menu.png", "3-play-screen.png", "4-first-part-placed.png",
                           "5-one-part-left.png", "6-finished-picture.png", "7-balloons.png",
                           "8-balloons-popping.png", "9-main-menu-next-picture.png"})
    EXPECT_TRUE(std::filesystem::exists(folder_ / ("out/" + std::string(shot)))) << shot;
  EXPECT_EQ(engine::Plist::readMap(folder_ / "data/settings.plist").at("StarsCount").asInt(), 1);

  rapidjson::Document sounds = readJson("sounds.json");
  ASSERT_TRUE(sounds.IsObject());
  int pops = 0;
  // Each comparison adds 0 or 1. The name is turned into a std::string because == on two C strings
  // would compare addresses.
  for (const rapidjson::Value& effect : sounds["effects"].GetArray())
    pops += std::string(effect["file"].GetString()) == "balloon_pop.wav";
  EXPECT_EQ(pops, 10) << "every balloon is popped";

  rapidjson::Document end = readJson("end.json");
  ASSERT_TRUE(end.IsObject());
  const std::vector<const rapidjson::Value*> menus = testsupport::nodesOfKind(end, "HelloWorld");
  const std::vector<const rapidjson::Value*> plays = testsupport::nodesOfKind(end, "PuzzleStartLayer");
  const std::vector<const rapidjson::Value*> items = testsupport::nodesOfKind(end, "CustomMenuItem");
  EXPECT_EQ(menus.size(), 1u) << "the main menu is on stage";
  EXPECT_TRUE(plays.empty()) << "the play screen stayed after the balloons";
  // The picture after the finished one sits in the middle of the screen, as the menu put it.
  const rapidjson::Value* middle = nullptr;
  // An item counts as the middle one when the centre of its box is within one unit of 426, half
  // the default width of 852. A box at x 326 with width 200, for example, has its centre at 326 +
  // 100 = 426.
  for (const rapidjson::Value* item : items) {
    const rapidjson::Value& box = (*item)["box"];
    if (std::abs(box["x"].GetDouble() + box["width"].GetDouble() / 2 - 426) < 1) middle = item;
  }
  ASSERT_NE(middle, nullptr) << "no picture in the middle: the menu was dragged";
  EXPECT_STREQ((*middle)["levelName"].GetString(), "truck1");
}

TEST_F(MossberryProgramTest, WithTheHostTheJavaVmRunsTheHostJar) {
  std::string script = writeScript("wait 0.1\nlog " + (folder_ / "log.txt") + "\n");
  ProgramRun run = mossberry(
      {"--headless", "--assets", writeFixtureAssets(), "--data", folder_ / "data", "--script", script});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  std::string log = folder_.read("log.txt");
  EXPECT_NE(log.find("mossberry-host.jar"), std::string::npos) << log;
}

// A data folder named relative to the working directory while the Java VM starts beside the game:
// every run saves its settings and shows the sample edition it stored, and no VM leaves a perf-data
// file. (Runs that went wrong lost their settings only now and then, hence several runs.)
TEST_F(MossberryProgramTest, ARelativeDataFolderWithTheHostKeepsTheSettingsAndTheEditionInEveryRun) {
  constexpr int kRuns = 8;
  std::filesystem::create_directories(folder_ / "work");
  const std::string script = writeScript("wait 0.5\ndump " + (folder_ / "logo.json") + "\n");
  // The Java VM puts its perf-data file in a folder named after the user, so the name is looked up
  // from the effective user id. getpwuid returns null for an id without an entry.
  const passwd* user = getpwuid(geteuid());
  ASSERT_NE(user, nullptr);
  for (int i = 1; i <= kRuns; ++i) {
    // Each run gets a folder not used before, so that what is found there afterwards was stored by
    // this very run.
    const std::string data = "data" + std::to_string(i);
    // The data folder is a bare name, to be resolved against the child's working directory and not
    // the test's own. The files are therefore looked for under work/ below.
    ProgramRun run = mossberry({"--headless", "--data", data, "--sample-edition", "--script", script},
                               {.workingDirectory = folder_ / "work"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors.find("not saved"), std::string::npos) << run.errors;
    EXPECT_TRUE(std::filesystem::exists(folder_ / ("work/" + data + "/settings.plist"))) << i;
    EXPECT_TRUE(std::filesystem::exists(folder_ / ("work/" + data + "/files/BrandVersionInfo.plist"))) << i;
    rapidjson::Document logo = readJson("logo.json");
    const std::vector<const rapidjson::Value*> sprites = testsupport::nodesOfKind(logo, "Sprite");
    EXPECT_TRUE(std::any_of(sprites.begin(), sprites.end(),
                            [](const rapidjson::Value* sprite) {
                              return (*sprite)["tag"].GetInt() == BrandSpriteController::kBrandSpriteTag;
                            }))
        << "run " << i << ": the logo screen shows no edition picture";
    // The HotSpot VM names this file after its process id, which is why ProgramRun keeps the pid.
    const std::string perfData =
        "/tmp/hsperfdata_" + std::string(user->pw_name) + "/" + std::to_string(run.pid);
    EXPECT_FALSE(std::filesystem::exists(perfData)) << perfData;
  }
}

TEST_F(MossberryProgramTest, AShotLineWritesThePictureAtTheWindowSize) {
  std::string script = writeScript("wait 0.2\nshot " + (folder_ / "title.png") + "\n");
  ProgramRun run = mossberry({"--headless", "--no-host", "--assets", writeFixtureAssets(), "--data",
                              folder_ / "data", "--size", "320x200", "--script", script});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  std::optional<engine::Image> picture = testsupport::readPicture(folder_ / "title.png");
  ASSERT_TRUE(picture);
  // 320 x 200 is 16:10, inside the range that is filled, so the picture has the full window size
  // and (160, 100) below is its middle.
  EXPECT_EQ(picture->width(), 320);
  EXPECT_EQ(picture->height(), 200);
  // An empty scene is black and opaque.
  EXPECT_EQ(picture->straightPixel(160, 100), (engine::Color4B{0, 0, 0, 255}));
}

// An upright window gets a 4:3 frame: 640 x 480 pixels, 853 design points across.
TEST_F(MossberryProgramTest, AnUprightWindowIsLetterboxedToFourToThree) {
  std::string script =
      writeScript("wait 0.5\ndump " + (folder_ / "scene.json") + "\nshot " + (folder_ / "shot.png") + "\n");
  ProgramRun run = mossberry({"--headless", "--no-host", "--assets", writeFixtureAssets(), "--data",
                              folder_ / "data", "--size", "640x960", "--script", script});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  rapidjson::Document dump = readJson("scene.json");
  // Only the 4:3 frame counts: it is 640 * 3 / 4 = 480 pixels high, so the scene is 640 * 640 /
  // 480 = 853.33 units wide. The picture below likewise holds the frame without the bands, 640 x
  // 480 and not 640 x 960.
  EXPECT_NEAR(dump["scene"]["box"]["width"].GetDouble(), 640.0 * 640 / 480, 0.01);
  EXPECT_NEAR(dump["scene"]["box"]["height"].GetDouble(), 640, 0.01);
  std::optional<engine::Image> shot = testsupport::readPicture(folder_ / "shot.png");
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width(), 640);
  EXPECT_EQ(shot->height(), 480);
}

TEST_F(MossberryProgramTest, ShotEveryWritesAPictureEveryIntervalOfGameTime) {
  std::string script = writeScript("wait 1\n");
  ProgramRun run =
      mossberry({"--headless", "--no-host", "--assets", writeFixtureAssets(), "--data", folder_ / "data",
                 "--size", "400x300", "--shot-every", "0.25", folder_ / "shots", "--script", script});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder_ / "shots"))
    names.push_back(entry.path().filename().string());
  // directory_iterator gives the files in no fixed order. With zero-padded numbers, sorting by
  // name also sorts by number.
  std::sort(names.begin(), names.end());
  // One second holds four steps of 0.25, so exactly four pictures are expected, numbered from 1.
  // An additional one, such as a shot at time zero, would fail here.
  ASSERT_EQ(names, (std::vector<std::string>{"shot-00001.png", "shot-00002.png", "shot-00003.png",
                                             "shot-00004.png"}));
  for (const std::string& name : names) {
    std::optional<engine::Image> picture = testsupport::readPicture(folder_ / ("shots/" + name));
    ASSERT_TRUE(picture) << name;
    EXPECT_EQ(picture->width(), 400) << name;
    EXPECT_EQ(picture->height(), 300) << name;
  }
}

// One run that must fail. exitCode tells two kinds apart: 2 for an option that is refused before
// anything starts, 1 for a run that could not be begun or finished.
struct FailingRun {
  const char* name;
  std::vector<std::string> arguments;
  const char* script;  // written to script.txt and passed with --script when not null
  int exitCode;
  const char* says;
  std::vector<std::string> environment = {};  // changes, as ChildProcess takes them
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from MossberryProgramTest.
class MossberryFailureTest : public MossberryProgramTest, public ::testing::WithParamInterface<FailingRun> {};

// The case's own arguments come last, so that its --assets or --data is the one that counts.
TEST_P(MossberryFailureTest, ARunThatCannotGoAsAskedEndsNonZeroAndSaysWhy) {
  std::vector<std::string> arguments = {"--no-host", "--assets", writeFixtureAssets(), "--data",
                                        folder_ / "data"};
  arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
  // With a null script no --script is added here, which lets MissingScript name a file of its own
  // in its arguments.
  if (GetParam().script) arguments.insert(arguments.end(), {"--script", writeScript(GetParam().script)});
  ProgramRun run = mossberry(arguments, {.environment = GetParam().environment});
  EXPECT_EQ(run.exitCode, GetParam().exitCode);
  EXPECT_NE(run.errors.find(GetParam().says), std::string::npos) << run.errors;
  if (run.exitCode == 2) {
    // An option that cannot work: one line before anything starts, and no usage text.
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_TRUE(run.errors.ends_with("; see mossberry --help\n")) << run.errors;
  }
}

// /dev/null exists but is no folder, so it serves both as a wrong asset path and as a parent under
// which no folder can be made. NoWindowSize lacks --headless, yet its size is refused before a
// window is tried. The cases with a script have valid options and fail over a script line, hence
// 1. NoDisplayForTheWindow changes the child's environment so that its result does not depend on
// the machine having a display.
INSTANTIATE_TEST_SUITE_P(
    Runs, MossberryFailureTest,
    ::testing::Values(
        FailingRun{"NoDisplayForTheWindow",
                   {},
                   nullptr,
                   1,
                   "no window can be opened",
                   {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11"}},
        FailingRun{"UnknownOption", {"--headless", "--fullscreen"}, nullptr, 2, "--fullscreen"},
        FailingRun{"NoWindowSize", {"--size", "0x0"}, nullptr, 2, "--size wants WIDTHxHEIGHT"},
        FailingRun{"MissingAssetFolder",
                   {"--headless", "--assets", "/nonexistent"},
                   nullptr,
                   2,
                   "--assets \"/nonexistent\": no such folder"},
        FailingRun{"AssetFolderIsAFile", {"--headless", "--assets", "/dev/null"}, nullptr, 2, "not a folder"},
        FailingRun{"DataFolderCannotBeMade",
                   {"--headless", "--data", "/dev/null/data"},
                   nullptr,
                   2,
                   "--data \"/dev/null/data\": cannot create"},
        // Nobody, root included, can make a file in /proc.
        FailingRun{"DataFolderCannotBeWritten",
                   {"--headless", "--data", "/proc"},
                   nullptr,
                   2,
                   "--data \"/proc\": cannot write in /proc"},
        FailingRun{"MissingScript",
                   {"--headless", "--script", "/nonexistent/script.txt"},
                   nullptr,
                   1,
                   "/nonexistent/script.txt"},
        FailingRun{"UnknownScriptLine", {"--headless"}, "wait 0.1\njump 3\n", 1, "failed"},
        FailingRun{"ShotIntoAMissingFolder", {"--headless"}, "shot /nonexistent/a.png\n", 1, "failed"}),
    shelltest::CaseName());

}  // namespace
