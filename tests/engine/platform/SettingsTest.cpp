#include "engine/platform/Settings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "engine/base/Log.h"
#include "engine/platform/Plist.h"
#include "engine/platform/TempDir.h"

using engine::LogCapture;
using engine::Settings;
using engine::Value;
using engine::ValueMap;

namespace {

class SettingsFixture : public ::testing::Test {
 protected:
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
    settings()->setStorePath(storePath());
    LogCapture::clear();
  }
  std::size_t logLines() const { return LogCapture::lines().size(); }

  TempDir dir;
};

}  // namespace

TEST_F(SettingsFixture, AbsentKeysGiveTheCallersDefaultAndAMissingStoreOneLine) {
  EXPECT_TRUE(settings()->getBoolForKey("musicOn", true));
  EXPECT_FALSE(settings()->getBoolForKey("musicOn", false));
  EXPECT_EQ(settings()->getIntegerForKey("firstAppStrart", 0), 0);
  EXPECT_EQ(settings()->getIntegerForKey("firstAppStrart", -3), -3);
  EXPECT_DOUBLE_EQ(settings()->getDoubleForKey("volume", 0.75), 0.75);
  EXPECT_EQ(settings()->getStringForKey("expansion_directory", ""), "");
  EXPECT_EQ(settings()->getStringForKey("gameName", "fallback"), "fallback");
  EXPECT_EQ(LogCapture::count("starting empty", "Settings"), 1u);
  EXPECT_EQ(logLines(), 1u);
}

TEST_F(SettingsFixture, ValuesAreVisibleAtOnceAndComeBackWithTheirTypeAfterAFlush) {
  settings()->setIntegerForKey("firstAppStrart", 28512345);
  settings()->setBoolForKey("IsRateGameBtnNeedToShow", true);
  settings()->setStringForKey("gameName", "RoadMosaic");
  settings()->setDoubleForKey("ratio", 0.1);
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
  EXPECT_FALSE(settings()->getBoolForKey("soundOn", true));
  EXPECT_DOUBLE_EQ(settings()->getDoubleForKey("ratio", 0), 0.1);
  EXPECT_EQ(logLines(), 0u);
}

TEST_F(SettingsFixture, UnflushedValuesAreNotOnDisk) {
  settings()->setIntegerForKey("StarsCount", 4);
  ASSERT_TRUE(settings()->flush());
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
  EXPECT_EQ(settings()->allValues(), (ValueMap{{"a", "one"}, {"b", 2}}));
}

TEST_F(SettingsFixture, ACorruptStoreStartsEmptyAndStaysUntilTheNextGoodFlush) {
  dir.put("store/settings.plist", "<plist><dict><key>musicOn</key>");
  restart();
  EXPECT_TRUE(settings()->getBoolForKey("musicOn", true));
  EXPECT_TRUE(settings()->allValues().empty());
  EXPECT_EQ(logLines(), 1u);
  EXPECT_TRUE(LogCapture::contains(storePath()));

  settings()->setBoolForKey("musicOn", false);
  EXPECT_EQ(TempDir::slurp(storePath()), "<plist><dict><key>musicOn</key>");
  ASSERT_TRUE(settings()->flush());
  restart();
  EXPECT_EQ(settings()->allValues(), (ValueMap{{"musicOn", false}}));
  EXPECT_EQ(logLines(), 0u);
}

TEST_F(SettingsFixture, AStoreThatIsNotADictionaryStartsEmptyWithOneLine) {
  dir.put("store/settings.plist", engine::Plist::serialize(Value(engine::ValueVector{Value(1)})));
  restart();
  EXPECT_EQ(settings()->getIntegerForKey("StarsCount", 5), 5);
  EXPECT_EQ(logLines(), 1u);
}

TEST_F(SettingsFixture, AFailedFlushKeepsTheValuesAndALaterFlushSavesThem) {
  std::filesystem::create_directories(storePath() + "/in the way");  // a directory where the file goes
  settings()->setStringForKey("PhotoKey", "photo1.jpg");
  EXPECT_FALSE(settings()->flush());
  EXPECT_EQ(LogCapture::count("settings not saved", "Settings"), 1u);
  EXPECT_EQ(settings()->getStringForKey("PhotoKey", ""), "photo1.jpg");

  std::filesystem::remove_all(storePath());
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
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(engine::Plist::readMap(dir / "a/b/c/settings.plist"), (ValueMap{{"accelerometerOn", false}}));
}

TEST_F(SettingsFixture, ChangingTheStorePathDropsTheValuesInMemory) {
  settings()->setIntegerForKey("main_offset", 3);
  settings()->setStorePath(dir / "other.plist");
  EXPECT_EQ(settings()->getIntegerForKey("main_offset", -1), -1);
  EXPECT_EQ(settings()->getStorePath(), dir / "other.plist");
  settings()->setStorePath("");
  EXPECT_TRUE(settings()->getStorePath().ends_with("/mossberry/settings.plist"));
}
