/*
 * Plays the way to the parental gate twice with the same seed: the first run only reads the
 * question, the second types an answer worked out from it. A script cannot react to what it sees,
 * so the test relies on both runs asking the same thing and checks that they do. The journal then
 * shows whether the host was asked for a store page, while the scene dumps show the gate closing
 * and the settings menu resuming.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "support/ProgramOutput.h"
#include "support/ProgramRun.h"
#include "support/SceneDumpNodes.h"
#include "support/TemporaryFolder.h"

namespace {

// A parent on the settings screen of the `mossberry` program with its Java host: the main menu's
// settings button, the rating button, the gate's question read from the scene dump, the answer
// typed on the gate's digit keys. The host writes every call it receives to a journal.
class GateScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The journal path lies in folder_, which exists before SetUp runs, and both runs of a test
    // are given the same path. setenv copies the text, so the temporary string may end with the
    // call.
    setenv("JAVA_TOOL_OPTIONS",
           ("-Dmossberry.host.network=false -Dmossberry.host.opener= -Dmossberry.host.journal=" +
            (folder_ / "journal.txt"))
               .c_str(),
           1);
  }
  void TearDown() override { unsetenv("JAVA_TOOL_OPTIONS"); }

  // From the start to the gate of the rating button, with its dump.
  static std::string toTheGate(const std::string& prefix) {
    // The seed comes first, before anything in the script can lead to a question; without it the
    // two runs could ask different sums. The prefix carries the folder as well as the run's name,
    // so "ask-" ends up in ask-gate.json and "answer-" in answer-gate.json.
    return "seed 2024\n"
           "wait 3.5\n"
           "tapnode 10 8\n"
           "wait 0.5\n"
           "dump " +
           prefix +
           "settings.json\n"
           "shot " +
           prefix +
           "settings.png\n"
           "tapnode 5 25\n"
           "wait 0.2\n"
           "dump " +
           prefix +
           "gate.json\n"
           "shot " +
           prefix + "gate.png\n";
  }

  // The name gives each run its own script, error file and data folder, so the second run does not
  // start from settings saved by the first. A failed ASSERT leaves only this method; answerTheGate
  // goes on to its own checks of the dump.
  void play(const std::string& name, const std::string& script) {
    const std::string file = folder_.write(name + ".txt", script);
    const int exitCode =
        testsupport::runProgram(MOSSBERRY_PROGRAM,
                                {"--headless", "--assets", MOSSBERRY_ASSETS_DIR, "--data",
                                 folder_ / (name + "-data"), "--clock", "1800000000", "--script", file},
                                folder_ / (name + "-stderr.txt"));
    ASSERT_EQ(exitCode, 0) << testsupport::fileText(folder_ / (name + "-stderr.txt"));
  }

  rapidjson::Document dump(const std::string& file) { return testsupport::readJsonFile(folder_ / file); }

  // The result points into the parsed dump, so the document must outlive it.
  static const rapidjson::Value* findKind(const rapidjson::Value& root, const std::string& kind) {
    return testsupport::firstNode(root, [&](const rapidjson::Value& n) {
      return n.HasMember("kind") && kind == n["kind"].GetString();
    });
  }
  // The settings screen's button menu (tag 5).
  static const rapidjson::Value* settingsMenu(const rapidjson::Value& screen) {
    // Looks at the direct children only; a menu with tag 5 deeper in the screen is not found.
    for (const auto& child : screen["children"].GetArray()) {
      if (std::string(child["kind"].GetString()) == "Menu" && child["tag"].GetInt() == 5) return &child;
    }
    return nullptr;
  }
  std::vector<std::string> storePagesAsked() {
    std::vector<std::string> calls;
    const std::string journal = testsupport::fileText(folder_ / "journal.txt");
    std::size_t start = 0;
    while (start < journal.size()) {
      std::size_t end = journal.find('\n', start);
      // A last line without a newline still counts. For "a\nb" the second search finds nothing,
      // end becomes 3, "b" is read, and start = 4 ends the loop.
      if (end == std::string::npos) end = journal.size();
      const std::string line = journal.substr(start, end - start);
      // rfind with position 0 can match only at the start of the line, so this is a prefix test.
      // The whole line is kept, arguments included, for the callers to compare.
      if (line.rfind("openMoreGameInMarket", 0) == 0) calls.push_back(line);
      start = end + 1;
    }
    return calls;
  }

  // Reads the question in a first run, then plays the same road again and types `answer(sum)`.
  void answerTheGate(const std::function<int(int)>& answer) {
    // Stops at the open gate without typing, so the journal must still hold no store page after
    // this run.
    play("ask", toTheGate(folder_ / "ask-"));
    rapidjson::Document asked = dump("ask-gate.json");
    ASSERT_TRUE(asked.IsObject() && asked.HasMember("scene"));
    const rapidjson::Value* screen = findKind(asked["scene"], "SettingsLayer");
    ASSERT_NE(screen, nullptr) << "the settings button opens the settings screen";
    const rapidjson::Value* gate = findKind(*screen, "SolveEquationWindow");
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE((*gate)["visibleInTree"].GetBool());
    const rapidjson::Value* menu = settingsMenu(*screen);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE((*menu)["paused"].GetBool()) << "the gate pauses the settings menu";
    const std::optional<int> sum = testsupport::gateQuestionSum(*gate);
    ASSERT_TRUE(sum.has_value());
    // The range guarantees two digits, which the typing below needs: it takes exactly the first
    // and the second character of the answer.
    ASSERT_GE(*sum, 11);
    ASSERT_LE(*sum, 18);
    EXPECT_EQ(storePagesAsked(), std::vector<std::string>{});

    const std::string typed = std::to_string(answer(*sum));
    // A digit key's tag is 80 followed by the digit. The answer 14 becomes "tapnode 500 801" and
    // "tapnode 500 804".
    play("answer", toTheGate(folder_ / "answer-") + "tapnode 500 80" + typed.substr(0, 1) +
                       "\ntapnode 500 80" + typed.substr(1, 1) + "\nwait 0.5\ndump " +
                       (folder_ / "answer-after.json") + "\nshot " + (folder_ / "answer-after.png") + "\n");
    rapidjson::Document again = dump("answer-gate.json");
    ASSERT_TRUE(again.IsObject() && again.HasMember("scene"));
    const rapidjson::Value* sameGate = findKind(again["scene"], "SolveEquationWindow");
    ASSERT_NE(sameGate, nullptr);
    // If the questions differed, the typed number would answer another sum and the outcome would
    // prove nothing.
    EXPECT_EQ(testsupport::gateQuestionSum(*sameGate), sum) << "both runs ask the same question";

    rapidjson::Document after = dump("answer-after.json");
    ASSERT_TRUE(after.IsObject() && after.HasMember("scene"));
    const rapidjson::Value* afterScreen = findKind(after["scene"], "SettingsLayer");
    ASSERT_NE(afterScreen, nullptr);
    // The answered gate is expected to stay in the tree, merely hidden, whether the answer was
    // right or wrong.
    EXPECT_FALSE((*findKind(*afterScreen, "SolveEquationWindow"))["visible"].GetBool());
    EXPECT_FALSE((*settingsMenu(*afterScreen))["paused"].GetBool()) << "the settings menu is back";
  }

  testsupport::TemporaryFolder folder_;
};

TEST_F(GateScriptTest, TheRightAnswerOpensTheGameStorePageOnce) {
  answerTheGate([](int sum) { return sum; });
  // Comparing the whole list checks the number of calls too: a second one would fail the test.
  EXPECT_EQ(storePagesAsked(), std::vector<std::string>{"openMoreGameInMarket\t6"});
}

TEST_F(GateScriptTest, AWrongAnswerReachesNoStorePage) {
  // Stays within 11 to 18, so a wrong answer also has two digits: 14 gives 15, and 18 gives 17.
  answerTheGate([](int sum) { return sum == 18 ? 17 : sum + 1; });
  EXPECT_EQ(storePagesAsked(), std::vector<std::string>{});
}

}  // namespace
