/*
 * Runs the program as a separate process with a short script, then judges the run by what it left
 * in a temporary folder: JSON scene dumps, screenshots, a log and the host's journal. A test first
 * plays its script to the end and then parses the dumps, so the checks see saved states and not
 * live nodes. Nodes found in a dump are pointers into its parsed document, which has to outlive
 * them. Runs within one test share the folder, so a later run can replace files of an earlier one.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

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

using testsupport::nodesOfKind;

// `mossberry --open SCREEN` on the sample pack with the Java host, which writes every call it gets
// to a journal: the widget comes up, a script taps or drags it, and the dumps, screenshots, log and
// journal show what followed.
class WidgetsScriptTest : public ::testing::Test {
 protected:
  // A Java VM reads JAVA_TOOL_OPTIONS from its environment when it starts, so the variable has to
  // be set before `play` launches the program. The final 1 replaces a value that is already there;
  // without it an inherited setting would win and the journal would not land in this test's
  // folder.
  void SetUp() override {
    setenv("JAVA_TOOL_OPTIONS",
           ("-Dmossberry.host.network=false -Dmossberry.host.opener= -Dmossberry.host.journal=" +
            (folder_ / "journal.txt"))
               .c_str(),
           1);
  }
  // The variable belongs to the whole test process, so leaving it set would point later tests at
  // this fixture's journal path.
  void TearDown() override { unsetenv("JAVA_TOOL_OPTIONS"); }

  // Runs the script with the screen `screen` first; each "%/" in it stands for the run's folder.
  void play(const std::string& screen, std::string script) {
    // Each round replaces one mark and searches again from the start, so the loop ends only
    // because the inserted path holds no "%/" of its own.
    for (std::size_t at = script.find("%/"); at != std::string::npos; at = script.find("%/"))
      script.replace(at, 2, folder_ / "");
    const std::string file = folder_.write(screen + ".txt", script);
    const int exitCode =
        testsupport::runProgram(MOSSBERRY_PROGRAM,
                                {"--headless", "--assets", MOSSBERRY_ASSETS_DIR, "--data", folder_ / "data",
                                 "--clock", "1800000000", "--open", screen, "--script", file},
                                folder_ / "stderr.txt");
    // The program's error output was sent to a file, and a failed run prints it here so the cause
    // shows up in the test report.
    ASSERT_EQ(exitCode, 0) << testsupport::fileText(folder_ / "stderr.txt");
  }

  rapidjson::Document dump(const std::string& name) const {
    return testsupport::readJsonFile(folder_ / name);
  }
  // Returns whole lines in file order, without their newline. A last line with no newline still
  // counts: for "a\nb" the second search finds nothing, `end` becomes the text's size, "b" is
  // tested, and `start` then passes the end and stops the loop.
  std::vector<std::string> linesWith(const std::string& file, const std::string& fragment) const {
    std::vector<std::string> lines;
    const std::string text = testsupport::fileText(folder_ / file);
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(start, end - start);
      if (line.find(fragment) != std::string::npos) lines.push_back(line);
      start = end + 1;
    }
    return lines;
  }
  void expectScreenshot(const std::string& name) const {
    testsupport::expectPictureOfSize(folder_ / name, 852, 640);
  }
  // Zero or several nodes of the kind record a failure and give null, so a caller that goes on to
  // use the node asserts on it first. The pointer is valid as long as `document` is.
  static const rapidjson::Value* only(const rapidjson::Document& document, const std::string& kind) {
    std::vector<const rapidjson::Value*> nodes = nodesOfKind(document, kind);
    EXPECT_EQ(nodes.size(), 1u) << kind;
    return nodes.size() == 1 ? nodes.front() : nullptr;
  }
  // Looks at direct children alone and returns the first with the tag, or null. Binding by
  // reference matters, because the address handed back must be that of the document's own value.
  static const rapidjson::Value* childTagged(const rapidjson::Value& node, int tag) {
    for (const auto& child : node["children"].GetArray()) {
      if (child["tag"].GetInt() == tag) return &child;
    }
    return nullptr;
  }
  // With x 100 and width 50 this gives 125. Together with `centreY` it supplies the point where a
  // script taps or starts a drag.
  static float centreX(const rapidjson::Value& node) {
    return node["box"]["x"].GetFloat() + node["box"]["width"].GetFloat() / 2;
  }
  static float centreY(const rapidjson::Value& node) {
    return node["box"]["y"].GetFloat() + node["box"]["height"].GetFloat() / 2;
  }

  testsupport::TemporaryFolder folder_;
};

// Every `play` starts the program afresh, so the second run repeats the first script before adding
// its own tap. Across the two taps adState goes 1, 2, 1, and the child tagged 12 is hidden in
// state 2 and shown again afterwards.
TEST_F(WidgetsScriptTest, TheBannerAnimatesFlipsOnTheFirstTapAndOpensStorePageFourOnTheSecond) {
  // The banner hangs at the top centre, 130 points high. The first run taps it once.
  const std::string firstTap =
      "wait 2.7\nshot %/cycle.png\ndump %/cycle.json\n"
      "tap 426 575\nwait 0.6\nshot %/static.png\ndump %/static.json\n";
  play("banner", firstTap);
  rapidjson::Document cycle = dump("cycle.json");
  const rapidjson::Value* banner = only(cycle, "CustomAd");
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ((*banner)["adState"].GetInt(), 1);
  const rapidjson::Value* car1 = childTagged(*banner, 10);
  const rapidjson::Value* car2 = childTagged(*banner, 11);
  ASSERT_TRUE(car1 && car2);
  // Child positions are relative to the banner, so the middle is half its width and its own x
  // plays no part. In a banner 400 wide the cars would be expected at 55 and 345.
  const float middle = (*banner)["box"]["width"].GetFloat() / 2;
  EXPECT_NEAR((*car1)["position"]["x"].GetFloat(), middle - 55 - 90, 0.01) << "the cars have driven apart";
  EXPECT_NEAR((*car2)["position"]["x"].GetFloat(), middle + 55 + 90, 0.01);
  EXPECT_TRUE((*car1)["children"][0]["visibleInTree"].GetBool()) << "the stars blink";
  expectScreenshot("cycle.png");

  rapidjson::Document flipped = dump("static.json");
  banner = only(flipped, "CustomAd");
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ((*banner)["adState"].GetInt(), 2);
  EXPECT_FALSE(childTagged(*banner, 10)->operator[]("visible").GetBool());
  EXPECT_FALSE(childTagged(*banner, 12)->operator[]("visible").GetBool());
  EXPECT_EQ(linesWith("journal.txt", "openMoreGameInMarket"), std::vector<std::string>{})
      << "the first tap opens nothing";
  expectScreenshot("static.png");

  // Dropping the first run's journal makes sure that the lines counted below come from the second
  // run alone.
  std::filesystem::remove(folder_ / "journal.txt");
  play("banner", firstTap + "tap 426 575\nwait 0.6\nshot %/back.png\ndump %/back.json\n");
  rapidjson::Document back = dump("back.json");
  banner = only(back, "CustomAd");
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ((*banner)["adState"].GetInt(), 1);
  EXPECT_TRUE(childTagged(*banner, 12)->operator[]("visible").GetBool());
  // Comparing the full list checks the count as well as the text: one call, with the page number 4
  // after a tab.
  EXPECT_EQ(linesWith("journal.txt", "openMoreGameInMarket"),
            std::vector<std::string>{"openMoreGameInMarket\t4"});
  expectScreenshot("back.png");
}

TEST_F(WidgetsScriptTest, TheLoadingScreenShowsLoadingThenThePlayScreenOfTheFirstLevel) {
  // The first dump is taken before any wait, while the loading screen is still up; the half second
  // after it gives the play screen time to replace it.
  play("loading", "shot %/loading.png\ndump %/loading.json\nwait 0.5\nshot %/play.png\ndump %/play.json\n");

  rapidjson::Document loading = dump("loading.json");
  const rapidjson::Value* screen = only(loading, "LoadPuzzle");
  ASSERT_NE(screen, nullptr);
  const rapidjson::Value* text = only(loading, "Label");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string((*text)["text"].GetString()), "Loading...");
  expectScreenshot("loading.png");

  rapidjson::Document play = dump("play.json");
  EXPECT_EQ(nodesOfKind(play, "LoadPuzzle").size(), 0u);
  ASSERT_NE(only(play, "PuzzleStartLayer"), nullptr);
  const std::vector<const rapidjson::Value*> parts = nodesOfKind(play, "PuzzlePart");
  // An empty list would let the loop below pass without checking a single part.
  ASSERT_FALSE(parts.empty());
  for (const rapidjson::Value* part : parts)
    EXPECT_TRUE(std::string((*part)["frame"].GetString()).starts_with("car1"))
        << (*part)["frame"].GetString();
  expectScreenshot("play.png");
}

TEST_F(WidgetsScriptTest, TheBoxStripsShowFiveBoxesAcrossAndFiveUp) {
  play("boxstrip", "wait 0.2\nshot %/strips.png\ndump %/strips.json\n");

  rapidjson::Document strips = dump("strips.json");
  const std::vector<const rapidjson::Value*> layers = nodesOfKind(strips, "StarLayer");
  // Stops the test unless both layers exist, because they are indexed directly below: the first
  // runs across, the second up.
  ASSERT_EQ(layers.size(), 2u);
  // The sample pack's boxes are 66 x 62 points.
  const rapidjson::Value& across = (*layers[0])["children"][0]["box"];
  EXPECT_EQ(across["width"].GetFloat(), 5 * 66);
  EXPECT_EQ(across["height"].GetFloat(), 62);
  // Here y grows upwards, so y plus height is the top edge. A strip 62 high that hangs from 620
  // has its y at 558.
  EXPECT_EQ(across["y"].GetFloat() + across["height"].GetFloat(), 620) << "it hangs from the point";
  const rapidjson::Value& up = (*layers[1])["children"][0]["box"];
  EXPECT_EQ(up["width"].GetFloat(), 66);
  EXPECT_EQ(up["height"].GetFloat(), 5 * 62);
  EXPECT_EQ(up["x"].GetFloat(), 20) << "it stands right of the point";
  expectScreenshot("strips.png");
}

TEST_F(WidgetsScriptTest, ATapFiresTheControlButtonAndAVerticalDragScrollsWithoutFiring) {
  // Six moves of about 7 points: each more than the button's 5, and the finger stays on the button
  // inside the view, so only the drag keeps it from firing.
  constexpr float kDrag = 40;
  // This run only finds out where the button is and how far the view is scrolled at the start. The
  // second run builds its tap and drag from those numbers, so both must open the same screen and
  // let it settle for the same time.
  play("controlbutton", "wait 0.1\ndump %/start.json\n");
  rapidjson::Document start = dump("start.json");
  const rapidjson::Value* button = only(start, "CustomControlButton");
  ASSERT_NE(button, nullptr);
  const std::string x = std::to_string(centreX(*button));
  const std::string y = std::to_string(centreY(*button));
  const float offsetAtStart = (*only(start, "ScrollView"))["offsetY"].GetFloat();

  // The drag starts on the button's centre and ends 40 points higher. The log is written last, so
  // a firing caused by the drag would be in it too.
  play("controlbutton", "wait 0.1\nshot %/start.png\ntap " + x + " " + y + "\nwait 0.2\nshot %/tapped.png\n" +
                            "dump %/tapped.json\ndrag " + x + " " + y + " " + x + " " +
                            std::to_string(centreY(*button) + kDrag) +
                            " 0.1\nwait 0.2\nshot %/dragged.png\n" + "dump %/dragged.json\nlog %/log.txt\n");

  // Exactly one matching line is allowed, so a drag that fired the button would fail here as well
  // as in the "Tapped 1" check on the later dump.
  EXPECT_EQ(linesWith("log.txt", "the control button fired"),
            std::vector<std::string>{"[desktop] the control button fired: 1"});
  rapidjson::Document tapped = dump("tapped.json");
  EXPECT_EQ(std::string((*only(tapped, "CustomControlButton"))["text"].GetString()), "Tapped 1");
  EXPECT_EQ((*only(tapped, "ScrollView"))["offsetY"].GetFloat(), offsetAtStart) << "a tap does not scroll";

  rapidjson::Document dragged = dump("dragged.json");
  EXPECT_EQ(std::string((*only(dragged, "CustomControlButton"))["text"].GetString()), "Tapped 1");
  // The offset follows the finger one to one: from a start of 100, the 40 point drag must end
  // between 139 and 141.
  EXPECT_NEAR((*only(dragged, "ScrollView"))["offsetY"].GetFloat(), offsetAtStart + kDrag, 1)
      << "the column scrolls";
  expectScreenshot("start.png");
  expectScreenshot("tapped.png");
  expectScreenshot("dragged.png");
}

}  // namespace
