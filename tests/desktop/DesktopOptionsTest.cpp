/*
 * Checks how DesktopOptions::parse turns a list of arguments into options. A good command line
 * gives a result whose fields are compared one by one, and a wrong one gives no result but leaves
 * its reason in the error string. The first tests cover full, short and empty command lines,
 * including the defaults. A table of wrong command lines then runs through one parameterized test,
 * which looks for a given piece of text in the reason. The tests share no state, so their order
 * does not matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DesktopOptions.h"
#include "shell/CaseName.h"

namespace {

using shelltest::PrintTo;

using Arguments = std::vector<std::string>;

// The list begins with the first option, without a program name in front. Most options here take
// one value and flags such as --headless take none, while --shot-every takes two, the interval and
// the folder.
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
  // The fields below are read through options, so the test must stop here if parsing failed; the
  // reason is printed with the failure.
  ASSERT_TRUE(options) << error;
  EXPECT_TRUE(options->headless);
  EXPECT_TRUE(options->noHost);
  EXPECT_EQ(options->script, "run.txt");
  EXPECT_EQ(options->assets, "/a");
  EXPECT_EQ(options->data, "/d");
  EXPECT_EQ(options->width, 1280);
  EXPECT_EQ(options->height, 720);
  EXPECT_EQ(options->language, "fr");
  // 0.5 has an exact binary form, so comparing for equality is sound.
  EXPECT_EQ(options->shotEvery, 0.5);
  EXPECT_EQ(options->shotDirectory, "out/shots");
  EXPECT_EQ(options->clock, 2200000000);  // past 2038: needs 64 bits
  EXPECT_TRUE(options->verbose);
  using Setting = std::pair<std::string, std::string>;
  // Settings keep the order of the command line and are split at the first equals sign:
  // app_version=1.2=3 gives the value 1.2=3, and expansion_directory= gives an empty value. The
  // content server's address arrives here too, as a setting with the key content_server.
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
  // Without the options the address is empty and the flag is off.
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
  // The usage text must name the screen as well, so that a user can learn what --open accepts.
  EXPECT_NE(std::string(DesktopOptions::usage()).find("levelmenu"), std::string::npos);
}

// An empty command line is valid and means a visible window.
TEST(DesktopOptionsTest, TheDefaultsAreAWindowOfTheDesignSizeWithTheHost) {
  std::string error;
  auto options = DesktopOptions::parse({}, error);
  ASSERT_TRUE(options);
  EXPECT_FALSE(options->headless);
  EXPECT_FALSE(options->noHost);
  EXPECT_EQ(options->width, 852);
  EXPECT_EQ(options->height, 640);
  // Zero stands for no regular shots. It cannot be asked for, as the table below has "--shot-every
  // 0" refused.
  EXPECT_EQ(options->shotEvery, 0);
  EXPECT_FALSE(options->clock);  // the real time
  EXPECT_FALSE(options->verbose);
}

// One row of the table: the arguments to refuse and a piece of text that the reason must contain.
struct BadCommandLine {
  const char* name;
  Arguments arguments;
  const char* mentions;
};

class DesktopOptionsErrorTest : public ::testing::TestWithParam<BadCommandLine> {};

// Only the piece of text is looked for, so the rest of the message may be reworded freely.
TEST_P(DesktopOptionsErrorTest, AWrongCommandLineIsRefusedWithItsReason) {
  std::string error;
  EXPECT_FALSE(DesktopOptions::parse(GetParam().arguments, error));
  EXPECT_NE(error.find(GetParam().mentions), std::string::npos) << error;
}

// Several rows guard an edge. 800x600px begins with a good size, so the whole value must be read.
// 99999999 fits in a 32-bit int, so refusing it takes an upper limit and not just an overflow
// check. The zero interval is looked for with its quotes, since a bare 0 could match elsewhere in
// the message. "--open nowhere" appears twice, once for the wrong name and once for the list of
// screens offered instead, whose order and separator are thereby fixed.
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
