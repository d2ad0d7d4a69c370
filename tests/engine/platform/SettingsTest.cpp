/*
 * Checks that key-value settings survive being written to a plist file and read back, including
 * when that file is missing, damaged, unreadable or cannot be written. A typical test sets values,
 * flushes them, simulates a new program start and compares what the getters return with what was
 * stored. Settings are reached through one shared instance, so the fixture resets it around each
 * test and points it at a store in a temporary folder. Captured log lines are counted as well,
 * because a problem with the store should be reported once and a good store should load silently.
 */
#include "engine/platform/Settings.h"

#include <gtest/gtest.h>

#include <climits>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "engine/base/Log.h"
#include "engine/platform/Plist.h"
#include "support/TemporaryFolder.h"

using engine::LogCapture;
using engine::Settings;
using engine::Value;
using engine::ValueMap;

namespace {

class SettingsFixture : public ::testing::Test {
 protected:
  // The reset comes first because the instance outlives a single test, and values or a path from
  // an earlier one would leak in. The log is cleared last, so counts start from the test's own
  // actions.
  void SetUp() override {
    Settings::resetForTesting();
    settings()->setStorePath(storePath());
    LogCapture::clear();
  }
  void TearDown() override { Settings::resetForTesting(); }

  static Settings* settings() { return Settings::getInstance(); }
  std::string storePath() const { return dir / "store/settings.plist"; }
  // What a fresh start of the program would see.
  void restart() {
    // Setting the same path again drops the values in memory without flushing them. The file is
    // read at the next access, not here, so messages about loading arrive after the log is cleared
    // and can be counted by the test.
    settings()->setStorePath(storePath());
    LogCapture::clear();
  }
  std::size_t logLines() const { return LogCapture::lines().size(); }

  testsupport::TemporaryFolder dir;
};

}  // namespace

TEST_F(SettingsFixture, AbsentKeysGiveTheCallersDefaultAndAMissingStoreOneLine) {
  EXPECT_TRUE(settings()->getBoolForKey("musicOn", true));
  EXPECT_FALSE(settings()->getBoolForKey("musicOn", false));
  EXPECT_EQ(settings()->getIntegerForKey("firstAppStrart", 0), 0);
  // The same absent key is asked for with another default, which shows that a default is returned
  // but not remembered.
  EXPECT_EQ(settings()->getIntegerForKey("firstAppStrart", -3), -3);
  EXPECT_DOUBLE_EQ(settings()->getDoubleForKey("volume", 0.75), 0.75);
  EXPECT_EQ(settings()->getStringForKey("expansion_directory", ""), "");
  EXPECT_EQ(settings()->getStringForKey("gameName", "fallback"), "fallback");
  EXPECT_EQ(LogCapture::count("starting empty", "Settings"), 1u);
  // Seven reads give one line: the missing file is noticed at the first access and not reported
  // again for each key.
  EXPECT_EQ(logLines(), 1u);
}

TEST_F(SettingsFixture, UnixTimesPastTheYear2038KeepEveryBitThroughAFlush) {
  // Larger than INT_MAX (2,147,483,647), so it needs the 64-bit setter. Cut to 32 bits it would
  // turn into -192,522,496.
  constexpr std::int64_t kYear2100 = 4'102'444'800;
  settings()->setInteger64ForKey("appStartTime_fullSceen", kYear2100);
  settings()->setIntegerForKey("older", 1'800'000'000);  // as an older build stored a time
  EXPECT_EQ(settings()->getInteger64ForKey("absent", -7), -7);
  ASSERT_TRUE(settings()->flush());
  restart();
  EXPECT_EQ(settings()->getInteger64ForKey("appStartTime_fullSceen", 0), kYear2100);
  // A value stored through the int setter must also be readable through the 64-bit getter.
  EXPECT_EQ(settings()->getInteger64ForKey("older", 0), 1'800'000'000);
  // Read as an int, a time that no longer fits is clamped, never wrapped into the past.
  EXPECT_EQ(settings()->getIntegerForKey("appStartTime_fullSceen", 0), INT_MAX);
}

TEST_F(SettingsFixture, ValuesAreVisibleAtOnceAndComeBackWithTheirTypeAfterAFlush) {
  settings()->setIntegerForKey("firstAppStrart", 28512345);
  settings()->setBoolForKey("IsRateGameBtnNeedToShow", true);
  settings()->setStringForKey("gameName", "RoadMosaic");
  settings()->setDoubleForKey("ratio", 0.1);
  // The characters &, < and > have meaning in XML, so both the key and the text must be escaped on
  // writing and restored on reading, with the newline kept.
  settings()->setStringForKey("odd <&> text", "Ünïcødé & <markup>\n");
  settings()->setBoolForKey("soundOn", false);
  EXPECT_EQ(settings()->getIntegerForKey("firstAppStrart", 0), 28512345);
  EXPECT_EQ(settings()->getStringForKey("gameName", ""), "RoadMosaic");
  ValueMap before = settings()->allValues();

  ASSERT_TRUE(settings()->flush());
  restart();
  ValueMap after = settings()->allValues();
  EXPECT_EQ(after, before);  // same keys, same order, same types
  EXPECT_EQ(after.at("ratio").getType(), Value::Type::Double);
  EXPECT_EQ(after.at("firstAppStrart").getType(), Value::Type::Int);
  EXPECT_EQ(after.at("soundOn").getType(), Value::Type::Bool);
  // The default is the opposite of the stored value, so a lost key could not pass for a stored
  // false.
  EXPECT_FALSE(settings()->getBoolForKey("soundOn", true));
  EXPECT_DOUBLE_EQ(settings()->getDoubleForKey("ratio", 0), 0.1);
  EXPECT_EQ(logLines(), 0u);
}

TEST_F(SettingsFixture, UnflushedValuesAreNotOnDisk) {
  settings()->setIntegerForKey("StarsCount", 4);
  ASSERT_TRUE(settings()->flush());
  // This second value exists only in memory. The restart drops it, and the 4 from the flush is
  // what comes back.
  settings()->setIntegerForKey("StarsCount", 9);
  restart();
  EXPECT_EQ(settings()->getIntegerForKey("StarsCount", 0), 4);
}

TEST_F(SettingsFixture, AKeyReadAsAnotherTypeConvertsThroughValue) {
  struct Case {
    const char* key;
    Value stored;
    bool asBool;
    int asInt;
    double asDouble;
    std::string asString;
  };
  // Each row gives the stored value and what the four getters make of it. The text "abc" is true
  // as a bool but 0 as a number, while the text "false" is false; the double 2.5 loses its
  // fraction as an int and gives 2.
  const Case cases[] = {
      {"number text", Value("12"), true, 12, 12.0, "12"},
      {"word text", Value("abc"), true, 0, 0.0, "abc"},
      {"false text", Value("false"), false, 0, 0.0, "false"},
      {"int", Value(7), true, 7, 7.0, "7"},
      {"zero", Value(0), false, 0, 0.0, "0"},
      {"bool", Value(true), true, 1, 1.0, "true"},
      {"double", Value(2.5), true, 2, 2.5, "2.5"},
  };
  for (const Case& c : cases) {
    // The setter is chosen by the value's own type, so the file holds that type and the conversion
    // happens on reading.
    switch (c.stored.getType()) {
      case Value::Type::Bool:
        settings()->setBoolForKey(c.key, c.stored.asBool());
        break;
      case Value::Type::Int:
        settings()->setIntegerForKey(c.key, c.stored.asInt());
        break;
      case Value::Type::Double:
        settings()->setDoubleForKey(c.key, c.stored.asDouble());
        break;
      default:
        settings()->setStringForKey(c.key, c.stored.asString());
        break;
    }
  }
  ASSERT_TRUE(settings()->flush());
  restart();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // The defaults differ from every expected result in the table, so a key that was not found
    // fails here.
    EXPECT_EQ(settings()->getBoolForKey(c.key, !c.asBool), c.asBool);
    EXPECT_EQ(settings()->getIntegerForKey(c.key, -1), c.asInt);
    EXPECT_DOUBLE_EQ(settings()->getDoubleForKey(c.key, -1), c.asDouble);
    EXPECT_EQ(settings()->getStringForKey(c.key, "default"), c.asString);
  }
}

TEST_F(SettingsFixture, SettingAKeyAgainReplacesItsTypeAndKeepsItsPlace) {
  settings()->setIntegerForKey("a", 1);
  settings()->setIntegerForKey("b", 2);
  settings()->setStringForKey("a", "one");
  ASSERT_TRUE(settings()->flush());
  restart();
  // The key "a" changes from int to string yet stays ahead of "b"; it is not removed and added
  // again at the end.
  EXPECT_EQ(settings()->allValues(), (ValueMap{{"a", "one"}, {"b", 2}}));
}

// Damaged stores: each is kept aside whole, the store starts from what can still be read, and the
// next flush writes a fresh store beside the kept file.
TEST_F(SettingsFixture, AnUnreadableStoreIsKeptAsideAndTheStoreStartsFromWhatCanBeRead) {
  // The dict is left open here, so each case decides how, or whether, it is closed.
  const std::string head = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>";
  const std::string good = "<key>firstAppStrart</key><integer>28512345</integer><key>musicOn</key><false/>";
  struct Case {
    const char* name;
    std::string text;
    ValueMap readable;
  };
  const ValueMap both{{"firstAppStrart", 28512345}, {"musicOn", false}};
  // Pairs read before the damage are kept. An unknown element costs only its own key, so soundOn
  // after it still counts, and an integer too big for 64 bits is dropped, not clamped. The last
  // text is given its length of 10 because it contains NUL characters, at which a plain C string
  // would end.
  const Case cases[] = {
      {"one broken tag", head + good + "<key>gameName</key><strin>RoadMosaic</string></dict></plist>", both},
      {"an integer out of range",
       head + good + "<key>big</key><integer>99999999999999999999</integer></dict></plist>", both},
      {"an unknown element amid good ones",
       head + "<key>musicOn</key><false/><key>odd</key><colour>red</colour><key>soundOn</key><true/></dict></"
              "plist>",
       ValueMap{{"musicOn", false}, {"soundOn", true}}},
      {"cut off in the middle of a value", head + good + "<key>gameName</key><string>Road", both},
      {"a key without its value", head + good + "<key>lonely</key></dict></plist>", both},
      {"an array at the top", "<plist><array><integer>1</integer></array></plist>", ValueMap()},
      {"not XML at all", std::string("\x89PNG\r\n\x1a\n\0\0", 10), ValueMap()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the kept file of the previous case; otherwise this one would be kept under a numbered
    // name instead.
    std::filesystem::remove_all(dir / "store");
    dir.write("store/settings.plist", c.text);
    restart();
    EXPECT_EQ(settings()->allValues(), c.readable);
    EXPECT_EQ(logLines(), 1u);
    EXPECT_EQ(LogCapture::count("kept as " + storePath() + ".unreadable", "Settings"), 1u);
    EXPECT_EQ(testsupport::fileText(storePath() + ".unreadable"), c.text);
    // The damaged file was moved, not copied, and loading alone does not write a new store.
    EXPECT_FALSE(std::filesystem::exists(storePath()));

    settings()->setIntegerForKey("StarsCount", 2);
    ASSERT_TRUE(settings()->flush());
    EXPECT_EQ(testsupport::fileText(storePath() + ".unreadable"), c.text);
    restart();
    ValueMap expected = c.readable;
    expected.set("StarsCount", 2);
    EXPECT_EQ(settings()->allValues(), expected);
    // The damage was reported at the earlier start; the kept file lying beside the new store
    // causes no further message.
    EXPECT_EQ(logLines(), 0u);
  }
}

TEST_F(SettingsFixture, ASecondUnreadableStoreKeepsTheFirstOneUntouched) {
  dir.write("store/settings.plist", "<plist><dict><key>a</key>");
  restart();
  // Only an access makes the store load, so this call is what moves the damaged file aside before
  // the next one is written.
  settings()->allValues();
  dir.write("store/settings.plist", "<plist><dict><key>b</key>");
  restart();
  settings()->allValues();
  EXPECT_EQ(testsupport::fileText(storePath() + ".unreadable"), "<plist><dict><key>a</key>");
  EXPECT_EQ(testsupport::fileText(storePath() + ".unreadable-2"), "<plist><dict><key>b</key>");
  EXPECT_TRUE(LogCapture::contains(".unreadable-2", "Settings"));
}

// Runs `scenario` as an unprivileged user (in a child process when the test runs as root, which
// reads every file); true when it returned true.
bool asUnprivilegedUser(const std::function<bool()>& scenario) {
  if (::geteuid() != 0) return scenario();
  pid_t child = ::fork();
  if (child == 0) {
    // The group is changed first, since after setuid the process no longer has the right to change
    // it. If either call fails, the scenario is not run and the child reports failure.
    bool passed = ::setgid(65534) == 0 && ::setuid(65534) == 0 && scenario();
    // Leaves at once, so the child does not run the exit handlers and destructors it copied from
    // the parent, such as the clean-up of the temporary folder.
    std::_Exit(passed ? 0 : 1);
  }
  int status = 0;
  // A failed fork (-1) or a child ended by a signal counts as false, as does a non-zero exit code.
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(SettingsFixture, AStoreWithoutReadPermissionIsKeptAsideNotReplaced) {
  // The content is well formed, so the missing permission is the only reason it cannot be loaded.
  const std::string text = engine::Plist::serialize(Value(ValueMap{{"firstAppStrart", 1}}));
  std::string path = dir.write("store/settings.plist", text);
  ::chmod(path.c_str(), 0);
  // Only the owner (the unprivileged user) may rename in the folder.
  ::chmod((dir / "store").c_str(), 0777);
  ::chmod(dir.path().c_str(), 0755);
  ::chown(path.c_str(), 65534, 65534);
  ::chown((dir / "store").c_str(), 65534, 65534);
  // A child process has its own copy of the settings and the log. Both are therefore checked
  // inside the scenario and passed back as one bool, and only the files on disk are examined
  // afterwards.
  bool passed = asUnprivilegedUser([&] {
    restart();
    bool started = settings()->allValues().empty() &&
                   LogCapture::count("kept as " + path + ".unreadable", "Settings") == 1;
    settings()->setIntegerForKey("StarsCount", 1);
    return started && settings()->flush();
  });
  EXPECT_TRUE(passed);
  EXPECT_EQ(testsupport::fileText(path + ".unreadable"), text);
  EXPECT_EQ(engine::Plist::readMap(path), (ValueMap{{"StarsCount", 1}}));
}

// A flush killed half-way leaves its temporary file; the next start clears it and nothing else.
TEST_F(SettingsFixture, TemporaryFilesOfInterruptedFlushesGoAtTheNextStart) {
  dir.write("store/settings.plist", engine::Plist::serialize(Value(ValueMap{{"musicOn", false}})));
  dir.write("store/.settings.plist.tmp.Ab12Cd", "<plist><dict><key>musicOn</key><tr");
  dir.write("store/.settings.plist.tmp.x9Z8y7", "");
  // This name and the next nearly match the temporary pattern: one belongs to another store, the
  // other lacks the leading dot and the random ending.
  dir.write("store/.other.plist.tmp.Ab12Cd", "not ours");
  dir.write("store/settings.plist.tmp", "not a temporary name");
  restart();
  // This read triggers the load, and with it the clean-up checked below.
  EXPECT_FALSE(settings()->getBoolForKey("musicOn", true));
  EXPECT_FALSE(std::filesystem::exists(dir / "store/.settings.plist.tmp.Ab12Cd"));
  EXPECT_FALSE(std::filesystem::exists(dir / "store/.settings.plist.tmp.x9Z8y7"));
  EXPECT_TRUE(std::filesystem::exists(dir / "store/.other.plist.tmp.Ab12Cd"));
  EXPECT_TRUE(std::filesystem::exists(dir / "store/settings.plist.tmp"));
  EXPECT_EQ(LogCapture::count("removed 2 temporary file(s)", "Settings"), 1u);
}

TEST_F(SettingsFixture, AStoreThatIsNotADictionaryStartsEmptyWithOneLine) {
  dir.write("store/settings.plist", engine::Plist::serialize(Value(engine::ValueVector{Value(1)})));
  restart();
  EXPECT_EQ(settings()->getIntegerForKey("StarsCount", 5), 5);
  EXPECT_EQ(logLines(), 1u);
}

TEST_F(SettingsFixture, AFailedFlushKeepsTheValuesAndALaterFlushSavesThem) {
  // A plain file in the folder's place makes the flush fail even for root, whom permission bits
  // would not stop.
  dir.write("store", "a file where the store's folder goes");
  settings()->setStringForKey("PhotoKey", "photo1.jpg");
  EXPECT_FALSE(settings()->flush());
  EXPECT_EQ(LogCapture::count("settings not saved", "Settings"), 1u);
  EXPECT_EQ(settings()->getStringForKey("PhotoKey", ""), "photo1.jpg");

  std::filesystem::remove_all(dir / "store");
  ASSERT_TRUE(settings()->flush());
  restart();
  EXPECT_EQ(settings()->getStringForKey("PhotoKey", ""), "photo1.jpg");
}

TEST_F(SettingsFixture, FlushCreatesTheFoldersAndKeepsTheFilePrivate) {
  settings()->setStorePath(dir / "a/b/c/settings.plist");
  settings()->setBoolForKey("accelerometerOn", false);
  ASSERT_TRUE(settings()->flush());
  struct stat info {};
  ASSERT_EQ(::stat((dir / "a/b/c/settings.plist").c_str(), &info), 0);
  // The mask removes the file type bits and leaves the permissions: read and write for the owner,
  // nothing for others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(engine::Plist::readMap(dir / "a/b/c/settings.plist"), (ValueMap{{"accelerometerOn", false}}));
}

TEST_F(SettingsFixture, ChangingTheStorePathDropsTheValuesInMemory) {
  // Not flushed, so the value must disappear with the change of path and the default -1 is
  // returned.
  settings()->setIntegerForKey("main_offset", 3);
  settings()->setStorePath(dir / "other.plist");
  EXPECT_EQ(settings()->getIntegerForKey("main_offset", -1), -1);
  EXPECT_EQ(settings()->getStorePath(), dir / "other.plist");
  settings()->setStorePath("");
  EXPECT_TRUE(settings()->getStorePath().ends_with("/mossberry/settings.plist"));
}
