/*
 * Checks how a command line becomes a DesktopOptions value and how wrong input is refused. parse
 * takes the arguments alone and returns something that tests false on failure, with the reason in
 * the caller's error string, which a failed assertion can then print. resolveFolders is a separate
 * step on a filled value: it rewrites paths and makes folders on disk, so its tests set the fields
 * by hand. A table of bad command lines drives the last test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "DesktopOptions.h"
#include "shell/CaseName.h"
#include "support/TemporaryFolder.h"

namespace {

using shelltest::PrintTo;

using Arguments = std::vector<std::string>;

// Passes many options in one command line, so that an option taking one argument too many or too
// few would upset those after it. --shot-every is the one here that takes two, the interval and
// then the folder.
TEST(DesktopOptionsTest, EveryOptionIsRead) {
  std::string error;
  auto options = DesktopOptions::parse({"--headless",
                                        "--script",
                                        "run.txt",
                                        "--assets",
                                        "/a",
                                        "--data",
                                        "/d",
                                        "--size",
                                        "1280x720",
                                        "--lang",
                                        "fr",
                                        "--setting",
                                        "app_version=1.2=3",
                                        "--setting",
                                        "expansion_directory=",
                                        "--no-host",
                                        "--shot-every",
                                        "0.5",
                                        "out/shots",
                                        "--content-server",
                                        "http://127.0.0.1:8080",
                                        "--clock",
                                        "2200000000",
                                        "--verbose"},
                                       error);
  ASSERT_TRUE(options) << error;
  EXPECT_TRUE(options->headless);
  EXPECT_TRUE(options->noHost);
  EXPECT_EQ(options->script, "run.txt");
  EXPECT_EQ(options->assets, "/a");
  EXPECT_EQ(options->data, "/d");
  EXPECT_EQ(options->width, 1280);
  EXPECT_EQ(options->height, 720);
  EXPECT_EQ(options->language, "fr");
  EXPECT_EQ(options->shotEvery, 0.5);
  EXPECT_EQ(options->shotDirectory, "out/shots");
  EXPECT_EQ(options->clock, 2200000000);  // past 2038: needs 64 bits
  EXPECT_TRUE(options->verbose);
  using Setting = std::pair<std::string, std::string>;
  // Each --setting is cut at its first equals sign, so "app_version=1.2=3" gives the key
  // app_version and the value 1.2=3, and a key with nothing after the sign is kept.
  // --content-server is stored as one more setting, content_server. The vectors are compared in
  // order, so the order of the settings counts as well.
  EXPECT_EQ(options->settings, (std::vector<Setting>{{"app_version", "1.2=3"},
                                                     {"expansion_directory", ""},
                                                     {"content_server", "http://127.0.0.1:8080"}}));
}

TEST(DesktopOptionsTest, TheEditionOptionsAreRead) {
  std::string error;
  auto options =
      DesktopOptions::parse({"--edition-server", "http://127.0.0.1:8080/Rest/", "--sample-edition"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->editionServer, "http://127.0.0.1:8080/Rest/");
  EXPECT_TRUE(options->sampleEdition);
  auto defaults = DesktopOptions::parse({}, error);
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->editionServer, "");
  EXPECT_FALSE(defaults->sampleEdition);
}

TEST(DesktopOptionsTest, OpenNamesTheFirstScreen) {
  std::string error;
  auto options = DesktopOptions::parse({"--open", "levelmenu"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->open, "levelmenu");
  EXPECT_EQ(DesktopOptions::parse({}, error)->open, "");
  EXPECT_NE(std::string(DesktopOptions::usage()).find("levelmenu"), std::string::npos);
}

TEST(DesktopOptionsTest, TheDefaultsAreAWindowOfTheDesignSizeWithTheHost) {
  std::string error;
  auto options = DesktopOptions::parse({}, error);
  ASSERT_TRUE(options);
  EXPECT_FALSE(options->headless);
  EXPECT_FALSE(options->noHost);
  // 852 x 640 is also a size at which FrameShape fills the window without bands.
  EXPECT_EQ(options->width, 852);
  EXPECT_EQ(options->height, 640);
  EXPECT_EQ(options->shotEvery, 0);
  EXPECT_FALSE(options->clock);  // the real time
  EXPECT_FALSE(options->verbose);
}

// Folders named relative to the working directory become absolute once, before anything starts, so
// that nothing found or written later depends on it; the data folder and its writable folder are
// made, and trying them leaves nothing in them.
TEST(DesktopOptionsTest, FoldersGivenRelativeAreMadeAbsoluteAndTheDataFolderIsMade) {
  testsupport::TemporaryFolder folder;
  // Only assets exists beforehand. The data folder is left out so that resolveFolders has to make
  // it, and run.txt is never written, which shows that a script path is rewritten without the file
  // having to exist.
  folder.write("assets/menu.plist", "");
  auto relative = [&](const std::string& name) {
    return std::filesystem::relative(folder / name, std::filesystem::current_path()).string();
  };
  DesktopOptions options;
  options.assets = relative("assets");
  options.data = relative("data");
  options.script = relative("run.txt");
  options.shotDirectory = relative("shots");
  // Guards the test's own premise: if the path were absolute already, the starts_with checks below
  // would pass without resolveFolders changing anything.
  ASSERT_FALSE(options.data.starts_with("/")) << options.data;
  std::string error;
  ASSERT_TRUE(options.resolveFolders(error)) << error;
  for (const std::string& path : {options.assets, options.data, options.script, options.shotDirectory})
    EXPECT_TRUE(path.starts_with("/")) << path;
  // equivalent asks the file system whether both names lead to the same folder, so leftover ..
  // steps or symbolic links in the spelling do not matter. It needs something to exist at the
  // path, which is why the script is checked by its file name alone.
  EXPECT_TRUE(std::filesystem::equivalent(options.assets, folder / "assets"));
  EXPECT_TRUE(std::filesystem::equivalent(options.data, folder / "data"));
  EXPECT_EQ(std::filesystem::path(options.script).filename(), "run.txt");
  EXPECT_TRUE(std::filesystem::is_directory(folder / "data/files"));
  EXPECT_TRUE(std::filesystem::is_empty(folder / "data/files"));
  EXPECT_EQ(folder.entryCount("data"), 1u) << "only files/";
}

// What is not given stays the program's default.
TEST(DesktopOptionsTest, FoldersNotGivenStayUnset) {
  DesktopOptions options;
  std::string error;
  ASSERT_TRUE(options.resolveFolders(error)) << error;
  EXPECT_EQ(options.assets, "");
  EXPECT_EQ(options.data, "");
  EXPECT_EQ(options.script, "");
}

// One refused command line: the arguments, and a piece of text that the error message must
// contain. The PrintTo from the using-declaration above is found by googletest through
// argument-dependent lookup, because this type is in the same namespace.
struct BadCommandLine {
  const char* name;
  Arguments arguments;
  const char* mentions;
};

class DesktopOptionsErrorTest : public ::testing::TestWithParam<BadCommandLine> {};

TEST_P(DesktopOptionsErrorTest, AWrongCommandLineIsRefusedWithItsReason) {
  std::string error;
  EXPECT_FALSE(DesktopOptions::parse(GetParam().arguments, error));
  EXPECT_NE(error.find(GetParam().mentions), std::string::npos) << error;
}

// The text to find is mostly the argument at fault or, where a value is missing, the option's own
// name. ShotEveryZero looks for the 0 with its quotes, since a bare 0 could match another number
// in the message. The two nowhere cases share one input: the first wants the bad name repeated,
// the second the valid screens in that order. Case names must be unique and made of letters,
// digits or underscores, as googletest demands of generated names.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, DesktopOptionsErrorTest,
    ::testing::Values(BadCommandLine{"UnknownOption", {"--window"}, "--window"},
                      BadCommandLine{"MissingValue", {"--headless", "--script"}, "--script"},
                      BadCommandLine{"SizeWithoutCross", {"--size", "1280"}, "1280"},
                      BadCommandLine{"SizeZero", {"--size", "0x640"}, "0x640"},
                      BadCommandLine{"SizeNegative", {"--size", "-5x640"}, "-5x640"},
                      BadCommandLine{"SizeTrailingText", {"--size", "800x600px"}, "800x600px"},
                      BadCommandLine{"SizeHuge", {"--size", "99999999x640"}, "99999999x640"},
                      BadCommandLine{"SettingWithoutEquals", {"--setting", "musicOn"}, "musicOn"},
                      BadCommandLine{"SettingWithoutKey", {"--setting", "=1"}, "=1"},
                      BadCommandLine{"ShotEveryZero", {"--shot-every", "0", "out"}, "\"0\""},
                      BadCommandLine{"ShotEveryNotANumber", {"--shot-every", "often", "out"}, "often"},
                      BadCommandLine{"ShotEveryWithoutFolder", {"--shot-every", "1"}, "--shot-every"},
                      BadCommandLine{
                          "EditionServerNotHttp", {"--edition-server", "file:///etc/"}, "file:///etc/"},
                      BadCommandLine{"EditionServerMissing", {"--edition-server"}, "--edition-server"},
                      BadCommandLine{"ClockNotANumber", {"--clock", "noon"}, "noon"},
                      BadCommandLine{"ClockFraction", {"--clock", "1.5"}, "1.5"},
                      BadCommandLine{"ClockBefore1970", {"--clock", "-1"}, "-1"},
                      BadCommandLine{"ClockWithoutValue", {"--clock"}, "--clock"},
                      BadCommandLine{"OpenUnknownScreen", {"--open", "nowhere"}, "nowhere"},
                      BadCommandLine{"OpenListsTheScreens", {"--open", "nowhere"}, "levelmenu, picker"},
                      BadCommandLine{"OpenWithoutValue", {"--open"}, "--open"}),
    shelltest::CaseName());

}  // namespace
