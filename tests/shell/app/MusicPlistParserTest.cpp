#include <gtest/gtest.h>

#include <string>

#include "shell/MusicPlistParser.h"
#include "shell/ShellTest.h"

namespace {

class MusicPlistParserTest : public ShellTest {
 protected:
  void writeMusic(const std::string& sections) {
    writeAsset("music.plist", testsupport::plistDocument("<dict>" + sections + "</dict>"));
  }
};

TEST_F(MusicPlistParserTest, NamesComeFromTheAndroidSectionOnly) {
  writeMusic("<key>iOS</key>" + stringDictionary({{"btn", "btn.caf"}, {"whack", "whack.caf"}}) +
             "<key>Android</key>" + stringDictionary({{"btn", "sounds/btn.ogg"}, {"levelDone", "done.ogg"}}));

  struct Case {
    const char* name;
    // whack exists only in the iOS section, so it must give nothing, and BTN shows that the lookup
    // is case-sensitive.
    const char* file;
  } cases[] = {{"btn", "sounds/btn.ogg"}, {"levelDone", "done.ogg"}, {"whack", ""}, {"", ""}, {"BTN", ""}};
  for (const Case& c : cases) EXPECT_EQ(MusicPlistParser::getTrackName(c.name), c.file) << c.name;
}

TEST_F(MusicPlistParserTest, AMissingFileOrSectionGivesNoName) {
  // No music.plist has been written at this point, so this is the missing file.
  EXPECT_EQ(MusicPlistParser::getTrackName("btn"), "");

  writeMusic("<key>iOS</key>" + stringDictionary({{"btn", "btn.caf"}}));
  EXPECT_EQ(MusicPlistParser::getTrackName("btn"), "");

  // A section that is not a dictionary.
  writeMusic("<key>Android</key><string>btn.ogg</string>");
  EXPECT_EQ(MusicPlistParser::getTrackName("btn"), "");
}

TEST_F(MusicPlistParserTest, TheFileIsReadAnewAtEveryCall) {
  writeMusic("<key>Android</key>" + stringDictionary({{"btn", "old.ogg"}}));
  EXPECT_EQ(MusicPlistParser::getTrackName("btn"), "old.ogg");

  // Overwrites the same path, so a parser that kept the first result would still answer old.ogg.
  writeMusic("<key>Android</key>" + stringDictionary({{"btn", "new.ogg"}}));
  EXPECT_EQ(MusicPlistParser::getTrackName("btn"), "new.ogg");
}

TEST_F(MusicPlistParserTest, TheFileIsFoundThroughTheSearchOrder) {
  writeAsset("ogg/music.plist", testsupport::plistDocument("<dict><key>Android</key>" +
                                                           stringDictionary({{"btn", "b.ogg"}}) + "</dict>"));
  files()->setSearchResolutionsOrder({"", "ogg"});
  EXPECT_EQ(MusicPlistParser::getTrackName("btn"), "b.ogg");
}

}  // namespace
