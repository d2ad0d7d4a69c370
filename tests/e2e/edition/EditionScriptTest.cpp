/*
 * Runs the real program headless against a fake edition server and checks which screens it showed
 * and which edition files it left on disk. SetUp puts a newer edition on the server, a test may
 * then make one answer fail, and run() plays a script to its end before dumps and stored files are
 * read. The data folder lasts as long as the fixture, so a second run() within one test starts
 * from whatever the first left behind; the backup test depends on that.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "edition/EditionTest.h"
#include "support/ProgramOutput.h"
#include "support/ProgramRun.h"

namespace {

using editiontest::editionJson;
using editiontest::pngBytes;
using Fault = FakeEditionServer::Fault;

// Joined by the compiler from adjacent literals, so MOSSBERRY_ASSETS_DIR has to be a string
// literal. The closing slash matters because sample() appends the bare file name.
constexpr const char* kSampleEdition = MOSSBERRY_ASSETS_DIR "/sample-edition/";
// The files a restore has to bring back byte for byte. The failed update test also adds ".backUp"
// to each name to check that no backup is left.
const char* const kSampleFiles[] = {"BrandVersionInfo.plist", "edition-logo.png", "edition-child1.png",
                                    "edition-child2.png"};

// The program with the sample edition stored and the fake server as its edition server, the host's
// network switched on; each run has a data folder of its own.
class EditionScriptTest : public ::testing::Test {
 protected:
  // Everything here must be in place before run(): the program takes the variables from the
  // environment it is started in, and asks the server for its edition soon after the start.
  void SetUp() override {
    // The Java VM reads JAVA_TOOL_OPTIONS by itself when it is created, so these properties need
    // no argument on the program's command line. The last argument, 1, replaces a value that is
    // already set.
    setenv("JAVA_TOOL_OPTIONS", "-Dmossberry.host.network=true -Dmossberry.host.opener=", 1);
    // The program embeds the host's Java VM, which uses SIGSEGV on purpose.
    setenv("ASAN_OPTIONS", "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0", 1);
    // A newer edition: another logo and one child photo.
    server.setCheckDate("1800000000");
    // UpdateDate repeats the check date set above, and both lie after the 1700000000 that the
    // program sends for the stored sample edition. Each name in PhotosData needs a setPhoto() of
    // the same name below.
    server.setEdition(
        editionJson({{"ResponseBrandKey", "pond-2"},
                     {"ResponseBrandType", "1"},
                     {"NameChilcare", "Mossberry Pond Nursery, second year"},
                     {"Text", "A new year at the pond"},
                     {"UpdateDate", "1800000000"},
                     {"PhotosData", "{Name:logo2.png,Type:logo}@{Name:child3.png,Type:child}@"}}));
    // The tests call pngBytes() again with the same numbers to get the expected bytes, so a change
    // here must be made there too.
    server.setPhoto("logo2.png", pngBytes(30, 160, 160));
    server.setPhoto("child3.png", pngBytes(200, 480, 360));
  }
  // Environment variables belong to the whole test process, not to the fixture, so they are
  // removed before other tests start programs.
  void TearDown() override {
    unsetenv("JAVA_TOOL_OPTIONS");
    unsetenv("ASAN_OPTIONS");
  }

  // Returns the exit code instead of asserting it, so that the caller can stop its own test and
  // print errors.txt. A second call overwrites script.txt but uses the same data folder.
  int run(const std::string& script) {
    folder_.write("script.txt", script);
    return testsupport::runProgram(
        MOSSBERRY_PROGRAM,
        {"--headless", "--script", folder_ / "script.txt", "--data", folder_ / "data", "--sample-edition",
         "--edition-server", server.root(), "--clock", "1790000000"},
        folder_ / "errors.txt");
  }
  std::string out(const std::string& name) { return folder_ / name; }
  std::string stored(const std::string& name) { return folder_.read("data/files/" + name); }
  bool storedExists(const std::string& name) {
    return std::filesystem::exists(folder_ / ("data/files/" + name));
  }
  // Binary mode keeps the bytes unchanged for the comparison with stored files. A file that cannot
  // be opened gives an empty string, not an error.
  static std::string sample(const std::string& name) {
    std::ifstream in(std::string(kSampleEdition) + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  rapidjson::Document dump(const std::string& name) { return testsupport::readJsonFile(folder_ / name); }
  // Whether a node of `kind` (any kind when "") with `tag` (any tag when 0) is in the dumped scene.
  static bool has(const rapidjson::Value& node, const std::string& kind, int tag = 0) {
    if (!node.IsObject()) return false;
    const bool kindMatches = kind.empty() || (node.HasMember("kind") && node["kind"].GetString() == kind);
    // IsInt() comes before GetInt() because RapidJSON asserts on a value of another type. As 0
    // stands for any tag, a node whose tag is 0 cannot be asked for by its tag.
    const bool tagMatches =
        tag == 0 || (node.HasMember("tag") && node["tag"].IsInt() && node["tag"].GetInt() == tag);
    // The node itself is tested before its children, and the search ends at the first match. With
    // kind "" and tag 999, every node passes the kind test and the tag alone decides.
    if (kindMatches && tagMatches) return true;
    if (!node.HasMember("children")) return false;
    for (const auto& child : node["children"].GetArray()) {
      if (has(child, kind, tag)) return true;
    }
    return false;
  }
  // A dump without a scene counts as not holding the node, so a false result alone does not prove
  // that a screen was up without it.
  bool dumped(const std::string& file, const std::string& kind, int tag = 0) {
    rapidjson::Document document = dump(file);
    return document.IsObject() && document.HasMember("scene") && has(document["scene"], kind, tag);
  }

  testsupport::TemporaryFolder folder_;
  // GoogleTest builds a new fixture for each test, so the requests counted in one test are those
  // of its own server.
  FakeEditionServer server;
};

TEST_F(EditionScriptTest, ANewerEditionIsDownloadedAndShownOnTheMenuAndThePlayScreen) {
  // The numbers after tapnode are node tags: 999 is the edition item and 1250 the details panel,
  // the same tags the checks below look for. The first dump is taken at half a second, while the
  // stored sample edition's logo is still expected.
  const std::string script = "wait 0.5\nshot " + out("logo.png") + "\ndump " + out("logo.json") +
                             "\nwait 5\nshot " + out("menu.png") + "\ndump " + out("menu.json") +
                             "\ntapnode 12 999\nwait 1\nshot " + out("panel.png") + "\ndump " +
                             out("panel.json") + "\ntapnode 1250 50 1\nwait 0.5\ntap 426 320\nwait 2\nshot " +
                             out("play.png") + "\ndump " + out("play.json") + "\ntap 170 540\nwait 1\nshot " +
                             out("play-panel.png") + "\ndump " + out("play-panel.json") + "\n";
  ASSERT_EQ(run(script), 0) << folder_.read("errors.txt");

  EXPECT_TRUE(dumped("logo.json", "Sprite", 11022)) << "the sample edition's logo on the logo screen";
  EXPECT_TRUE(dumped("menu.json", "HelloWorld"));
  EXPECT_TRUE(dumped("menu.json", "", 999)) << "the edition item";
  EXPECT_TRUE(dumped("panel.json", "BrandDetailsLayer", 1250));
  EXPECT_TRUE(dumped("play.json", "PuzzleStartLayer"));
  EXPECT_TRUE(dumped("play.json", "", 999));  // tapped at its top right, clear of the parts resting on it
  EXPECT_TRUE(dumped("play-panel.json", "BrandDetailsLayer", 1250));

  EXPECT_NE(stored("BrandVersionInfo.plist").find("pond-2"), std::string::npos);
  EXPECT_EQ(stored("logo2.png"), pngBytes(30, 160, 160));
  EXPECT_EQ(stored("child3.png"), pngBytes(200, 480, 360));
  EXPECT_FALSE(storedExists("BrandVersionInfo.plist.backUp")) << "the backup goes after a whole download";
  const auto requests = server.requests();
  // An exact count, so a repeated or additional request fails the test as well. It is an ASSERT
  // because the next line reads the first element.
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].body, "{'UpdateDate': '1700000000', 'BrandKey': 'sample-pond-nursery'}");
}

TEST_F(EditionScriptTest, AFailedUpdateOffersTryAgainAndRestoreBringsBackTheOldEdition) {
  // The connection breaks inside the body of the second photo in PhotosData, so the update stops
  // after part of the edition has arrived.
  server.fail("GetBrandPhotos", Fault::DisconnectMidBody, "child3.png");
  const std::string script = "wait 5\nshot " + out("dialog.png") + "\ndump " + out("dialog.json") +
                             "\ntapnode 6 13\nwait 5\nshot " + out("restored.png") + "\ndump " +
                             out("restored.json") + "\n";
  ASSERT_EQ(run(script), 0) << folder_.read("errors.txt");

  EXPECT_TRUE(dumped("dialog.json", "UpdateBrandVersionDialog"));
  EXPECT_TRUE(dumped("restored.json", "HelloWorld"));
  // Means something only together with the HelloWorld check above, which proves that the dump
  // holds a scene.
  EXPECT_FALSE(dumped("restored.json", "UpdateBrandVersionDialog"))
      << "the restart offers the update again later";
  for (const char* name : kSampleFiles) EXPECT_EQ(stored(name), sample(name)) << name;
  for (const char* name : kSampleFiles) EXPECT_FALSE(storedExists(std::string(name) + ".backUp")) << name;
}

// The backup is made once, before the first try: a second start whose update fails again keeps
// it, so Restore still brings back the edition of before the updates.
TEST_F(EditionScriptTest, ASecondFailedUpdateKeepsTheFirstBackupForRestore) {
  // Set once for both runs: the second start has to fail in the same way for its dialog to appear.
  server.fail("GetBrandPhotos", Fault::DisconnectMidBody, "child3.png");
  ASSERT_EQ(run("wait 5\ndump " + out("first.json") + "\n"), 0) << folder_.read("errors.txt");
  ASSERT_TRUE(dumped("first.json", "UpdateBrandVersionDialog"));
  // Makes sure the first failure has already changed the stored plist. Only then would a backup
  // taken again at the second start hold the wrong edition and show up in the last comparison.
  ASSERT_NE(stored("BrandVersionInfo.plist"), sample("BrandVersionInfo.plist")) << "half updated";

  const std::string script = "wait 5\ndump " + out("second.json") + "\ntapnode 6 13\nwait 5\ndump " +
                             out("restored.json") + "\n";
  ASSERT_EQ(run(script), 0) << folder_.read("errors.txt");
  EXPECT_TRUE(dumped("second.json", "UpdateBrandVersionDialog"));
  EXPECT_TRUE(dumped("restored.json", "HelloWorld"));
  for (const char* name : kSampleFiles) EXPECT_EQ(stored(name), sample(name)) << name;
}

}  // namespace
