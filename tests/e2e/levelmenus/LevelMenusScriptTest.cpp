/*
 * Starts the program directly on a named screen, taps through it by script, and checks in the
 * scene dumps which screen each tap led to. Each test writes one script, runs it once through
 * runOpen() and reads the dumps only after the program has ended. Screens are recognised by the
 * kind of their nodes: exactly one node of the expected kind, and in places none of the screen
 * left behind.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/platform/Image.h"
#include "support/ProgramOutput.h"
#include "support/ProgramRun.h"
#include "support/SceneDumpNodes.h"
#include "support/TemporaryFolder.h"

namespace {

using testsupport::centreItem;
using testsupport::nodesOfKind;

// `mossberry --open SCREEN` on the sample pack: the screen comes up whole, a script taps it, and the
// scene dumps and screenshots show where the taps led.
class LevelMenusScriptTest : public ::testing::Test {
 protected:
  // Returns the exit code unchecked, because one test expects a refusal. The entries of `more` go
  // after the fixed arguments, which lets a test add a switch such as --sample-edition.
  int runOpen(const std::string& screen, const std::string& script, std::vector<std::string> more = {}) {
    const std::string file = folder_.write("script.txt", script);
    std::vector<std::string> arguments = {
        "--headless",     "--no-host", "--assets", MOSSBERRY_ASSETS_DIR, "--data",
        folder_ / "data", "--open",    screen,     "--script",           file};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return testsupport::runProgram(MOSSBERRY_PROGRAM, arguments, folder_ / "stderr.txt");
  }
  std::string errors() const { return testsupport::fileText(folder_ / "stderr.txt"); }

  rapidjson::Document readDump(const std::string& name) const {
    return testsupport::readJsonFile(folder_ / name);
  }

  // The scripts depend on this size: "tap 426 320" hits the middle of an 852 by 640 picture, where
  // the centre item stands.
  void expectScreenshot(const std::string& name) const {
    testsupport::expectPictureOfSize(folder_ / name, 852, 640);
  }

  testsupport::TemporaryFolder folder_;
};

TEST_F(LevelMenusScriptTest, TheLevelMenuOpensAfterItsOffsetAndATapPlaysTheCentreLevel) {
  // One run covers both screens: the level menu is dumped before the tap and the play screen half
  // a second after it. Each dump has its own file name, so the later one does not replace the
  // earlier.
  const std::string script = "wait 0.5\nshot " + (folder_ / "levelmenu.png") + "\ndump " +
                             (folder_ / "levelmenu.json") + "\ntap 426 320\nwait 0.5\nshot " +
                             (folder_ / "play.png") + "\ndump " + (folder_ / "play.json") + "\n";
  ASSERT_EQ(runOpen("levelmenu", script), 0) << errors();

  rapidjson::Document menu = readDump("levelmenu.json");
  // The ASSERTs guard what follows: centre is dereferenced below, and going on without the menu
  // would only hide the first failure.
  ASSERT_EQ(nodesOfKind(menu, "PuzzleScene").size(), 1u);
  EXPECT_EQ(nodesOfKind(menu, "LoadScreen").size(), 0u);
  const rapidjson::Value* centre = centreItem(menu);
  ASSERT_NE(centre, nullptr);
  // The menu is opened after the first level: the second stands in the middle.
  EXPECT_EQ((*centre)["levelNumber"].GetInt(), 2);
  // Taken from the menu dump as the expected name, so the play screen is checked against the level
  // that was really in the middle, not against a fixed one.
  const std::string level = (*centre)["levelName"].GetString();
  EXPECT_GE(nodesOfKind(menu, "CMenuButton").size(), 3u);  // back and the two arrows
  expectScreenshot("levelmenu.png");

  rapidjson::Document play = readDump("play.json");
  ASSERT_EQ(nodesOfKind(play, "PuzzleStartLayer").size(), 1u);
  std::vector<const rapidjson::Value*> parts = nodesOfKind(play, "PuzzlePart");
  // With no parts the loop below would pass without checking anything.
  ASSERT_FALSE(parts.empty());
  for (const rapidjson::Value* part : parts)
    EXPECT_TRUE(std::string((*part)["frame"].GetString()).starts_with(level)) << (*part)["frame"].GetString();
  expectScreenshot("play.png");
}

TEST_F(LevelMenusScriptTest, WithAnEditionItsPictureOpensTheDetailsPanelOverThePausedLevelMenu) {
  const std::string script = "wait 0.5\ntapnode 12 999\nwait 0.5\nshot " + (folder_ / "panel.png") +
                             "\ndump " + (folder_ / "panel.json") + "\n";
  // The edition has to be switched on here; the script taps its item, tag 999, on the level menu.
  ASSERT_EQ(runOpen("levelmenu", script, {"--sample-edition"}), 0) << errors();
  rapidjson::Document panel = readDump("panel.json");
  ASSERT_EQ(nodesOfKind(panel, "BrandDetailsLayer").size(), 1u);
  std::vector<const rapidjson::Value*> menus = nodesOfKind(panel, "PuzzleScene");
  // The level menu must still be in the tree beneath the panel, and paused, so opening the panel
  // may not replace it.
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_TRUE((*menus[0])["paused"].GetBool());
  expectScreenshot("panel.png");
}

TEST_F(LevelMenusScriptTest, ThePickerOpensTheLevelMenuOfAGroupWhoseBackButtonLeadsToTheMainMenu) {
  // Three screens in a single run: the picker, the level menu of the group in its middle, then the
  // main menu by way of that level menu's back button. A failure in an early step therefore shows
  // in the later dumps too.
  const std::string script = "wait 0.5\nshot " + (folder_ / "picker.png") + "\ndump " +
                             (folder_ / "picker.json") + "\ntap 426 320\nwait 0.5\nshot " +
                             (folder_ / "group.png") + "\ndump " + (folder_ / "group.json") +
                             "\ntapnode 11 6\nwait 0.5\ndump " + (folder_ / "main.json") + "\n";
  ASSERT_EQ(runOpen("picker", script), 0) << errors();

  rapidjson::Document picker = readDump("picker.json");
  ASSERT_EQ(nodesOfKind(picker, "GroupScene").size(), 1u);
  EXPECT_GE(nodesOfKind(picker, "CustomMenuItem").size(), 2u);
  EXPECT_NE(centreItem(picker), nullptr);
  expectScreenshot("picker.png");

  // The first group starts at the first level.
  rapidjson::Document group = readDump("group.json");
  ASSERT_EQ(nodesOfKind(group, "PuzzleScene").size(), 1u);
  const rapidjson::Value* centre = centreItem(group);
  ASSERT_NE(centre, nullptr);
  // The number is 1 here but 2 in the test that opens the level menu directly, since a group
  // chosen in the picker starts at its first level.
  EXPECT_EQ((*centre)["levelNumber"].GetInt(), 1);
  expectScreenshot("group.png");

  rapidjson::Document main = readDump("main.json");
  EXPECT_EQ(nodesOfKind(main, "HelloWorld").size(), 1u);
}

TEST_F(LevelMenusScriptTest, ThePickersBackButtonOpensTheMainMenu) {
  ASSERT_EQ(runOpen("picker", "wait 0.5\ntapnode 6\nwait 0.5\ndump " + (folder_ / "main.json") + "\n"), 0)
      << errors();
  rapidjson::Document main = readDump("main.json");
  EXPECT_EQ(nodesOfKind(main, "HelloWorld").size(), 1u);
  // The picker must be gone from the tree, not just covered by the main menu.
  EXPECT_EQ(nodesOfKind(main, "GroupScene").size(), 0u);
}

TEST_F(LevelMenusScriptTest, AnUnknownScreenIsRefusedWithTheListOfScreens) {
  // Code 2 sets the refusal apart from a normal end, which is 0. The script is valid, so the
  // screen's name is the only thing wrong.
  EXPECT_EQ(runOpen("nowhere", "wait 0.1\n"), 2);
  EXPECT_NE(errors().find("\"nowhere\""), std::string::npos) << errors();
  // The names are matched as one piece of text, so their order and separator in the message count:
  // a new screen listed between the two would need a change here.
  EXPECT_NE(errors().find("levelmenu, picker"), std::string::npos) << errors();
}

}  // namespace
