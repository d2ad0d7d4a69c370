#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/Image.h"
#include "shell/AdDownloader.h"
#include "support/FakeContentServer.h"
#include "support/ProgramOutput.h"
#include "support/ProgramRun.h"
#include "support/SceneDumpNodes.h"
#include "support/TemporaryFolder.h"

namespace {

constexpr const char* kListPath = "/content/ads/AdsList_test.json";
constexpr const char* kClock = "1800000000";

std::string png(int width, int height, std::uint8_t red) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4), 255);
  for (std::size_t i = 0; i < rgba.size(); i += 4) rgba[i] = red;
  const std::vector<std::uint8_t> file = engine::Image::encodePng(rgba, width, height);
  return {file.begin(), file.end()};
}

// A start of `mossberry` with the real Java host against a content server on loopback: the feed
// fetches two promotions at the logo screen, the main menu shows them by turns and a promotion's
// link reaches the host only through the parents' gate.
class PromotionScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.serve(kListPath, "\xEF\xBB\xBF[\n" + ad("red.png", "https://promo.test/red") + ",\n" +
                                 ad("blue.png", "https://promo.test/blue") + "\n]\n");
    server_.serve("/img/red.png", png(400, 300, 250));
    server_.serve("/img/blue.png", png(400, 300, 10));
  }

  std::string ad(const std::string& picture, const std::string& link) const {
    return R"({"OS": "android", "imgUrl": ")" + server_.url("/img/" + picture) + R"(", "actionUrl": ")" +
           link + R"(", "from": "", "to": "", "lang": ["en"]})";
  }

  // Runs the script with the host writing its calls to the journal; the program's exit code.
  int run(const std::string& script) {
    const std::string options =
        "-Dmossberry.host.network=true -Dmossberry.host.opener= -Dmossberry.host.journal=" +
        (folder_ / "journal.txt");
    std::filesystem::remove_all(folder_ / "data");
    std::filesystem::remove(folder_ / "journal.txt");
    setenv("JAVA_TOOL_OPTIONS", options.c_str(), 1);
    // The Java VM uses SIGSEGV on purpose.
    setenv("ASAN_OPTIONS", "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0", 1);
    const int code = testsupport::runProgram(
        MOSSBERRY_PROGRAM,
        {"--headless", "--assets", MOSSBERRY_ASSETS_DIR, "--data", folder_ / "data", "--clock", kClock,
         "--content-server", server_.root(), "--script", folder_.write("run.txt", script)},
        folder_ / "stderr.txt");
    unsetenv("JAVA_TOOL_OPTIONS");
    unsetenv("ASAN_OPTIONS");
    return code;
  }

  rapidjson::Document readDump(const std::string& name) const {
    return testsupport::readJsonFile(folder_ / name);
  }
  // The picture file the promotional item shows, as the dump names it.
  std::string promotionPicture(const std::string& dumpName) const {
    rapidjson::Document dump = readDump(dumpName);
    const rapidjson::Value* item =
        testsupport::firstNode(dump["scene"], [](const rapidjson::Value& n) { return hasTag(n, 25); });
    if (!item) return "no promotional item";
    const rapidjson::Value* picture =
        testsupport::firstNode(*item, [](const rapidjson::Value& n) { return n.HasMember("texture"); });
    return picture ? (*picture)["texture"].GetString() : "";
  }
  static bool hasTag(const rapidjson::Value& node, int tag) {
    return node.HasMember("tag") && node["tag"].GetInt() == tag;
  }
  // The gate's question ("7 + 6 = ") from a dump, and its sum.
  int gateSum(const std::string& dumpName) const {
    return testsupport::gateQuestionSum(readDump(dumpName)["scene"]).value_or(-1);
  }
  // The links the host was asked to open, one journal line each.
  std::vector<std::string> linksOpened() const {
    std::vector<std::string> lines;
    std::string text = testsupport::fileText(folder_ / "journal.txt");
    for (std::size_t start = 0; start < text.size();) {
      const std::size_t end = std::min(text.find('\n', start), text.size());
      if (text.compare(start, 7, "openUrl") == 0) lines.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    return lines;
  }

  // The main menu after the logo screen, turned until the promotion sits in the middle, and tapped.
  std::string toThePromotion() const {
    return "wait 3.6\n"
           "dump " +
           (folder_ / "menu.json") +
           "\n"
           "shot " +
           (folder_ / "menu.png") +
           "\n"
           "wait 30\n"
           "dump " +
           (folder_ / "changed.json") +
           "\n"
           "drag 150 320 770 320 3\nwait 2\n"  // two items to the right: the promotion in the middle
           "shot " +
           (folder_ / "promotion.png") +
           "\n"
           "tapnode 11 25\nwait 0.5\n"
           "dump " +
           (folder_ / "gate.json") +
           "\n"
           "shot " +
           (folder_ / "gate.png") + "\n";
  }

  FakeContentServer server_;
  testsupport::TemporaryFolder folder_;
};

TEST_F(PromotionScriptTest, ThePromotionsTakeTurnsAndTheirLinkOpensOnlyBehindTheGate) {
  ASSERT_EQ(run(toThePromotion()), 0) << testsupport::fileText(folder_ / "stderr.txt");
  const std::string first = promotionPicture("menu.json");
  const std::string second = promotionPicture("changed.json");
  EXPECT_TRUE(first.ends_with("red.png") || first.ends_with("blue.png")) << first;
  EXPECT_TRUE(second.ends_with("red.png") || second.ends_with("blue.png")) << second;
  EXPECT_NE(first, second);
  const int sum = gateSum("gate.json");
  ASSERT_GE(sum, 11) << "the gate did not open";
  EXPECT_TRUE(linksOpened().empty());

  // The same start again (same clock, same draws, so the same question), answered wrongly and rightly.
  auto keys = [](int answer) {
    return "tapnode 790 " + std::to_string(800 + answer / 10) + "\ntapnode 790 " +
           std::to_string(800 + answer % 10) + "\nwait 0.5\n";
  };
  ASSERT_EQ(run(toThePromotion() + keys(sum == 18 ? 17 : sum + 1)), 0);
  EXPECT_TRUE(linksOpened().empty());
  // Then a prize box (the row's middle one, 40 points up) opens the prize collection.
  ASSERT_EQ(run(toThePromotion() + keys(sum) + "shot " + (folder_ / "answered.png") +
                "\ntap 426 40\nwait 1\ndump " + (folder_ / "prizes.json") + "\n"),
            0);
  const std::string prizes = testsupport::fileText(folder_ / "prizes.json");
  EXPECT_TRUE(prizes.find("\"LoadPrize\"") != std::string::npos ||
              prizes.find("\"NewReceivedPrizeScene\"") != std::string::npos)
      << prizes.substr(0, 400);
  const std::vector<std::string> links = linksOpened();
  ASSERT_EQ(links.size(), 1u);
  EXPECT_TRUE(links[0] == "openUrl\thttps://promo.test/red" || links[0] == "openUrl\thttps://promo.test/blue")
      << links[0];
}

}  // namespace
