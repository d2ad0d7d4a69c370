/*
 * Checks the two steps that turn a level name into puzzle parts: building the file names and
 * reading the parts table. The table tests feed hand-made maps to the parser, so they need no file
 * on disk, and they read the captured log to see that replaced or missing data is reported.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "puzzle/LevelConcatenator.h"
#include "puzzle/PuzzlePartsTable.h"

using engine::Value;
using engine::ValueMap;

TEST(LevelConcatenatorTest, EveryNameIsMadeFromTheLevelName) {
  auto files = LevelConcatenator::InitLevelConcotinaror("truck");
  EXPECT_EQ(files->levelsPlist, "");
  EXPECT_EQ(files->sheetPlist, "truck.plist");
  EXPECT_EQ(files->sheetTexture, "truck.png");
  EXPECT_EQ(files->completeFrame, "truckcomplete.png");
  EXPECT_EQ(files->animPlist, "truckanim.plist");
  EXPECT_EQ(files->silhouetteFrame, "trucktransp.png");
  EXPECT_EQ(files->partsPlist, "truckpuzzle_.plist");
  EXPECT_EQ(files->levelStem, "truck");
}

TEST(LevelConcatenatorTest, ConcatenationReplacesWhatTheStringHeld) {
  std::string out = "old";
  // Nothing of "old" may survive, so the caller can reuse one string without clearing it.
  LevelConcatenator::concatinateStr(out, "a", "", "c");
  EXPECT_EQ(out, "ac");
}

// Log lines are captured without being echoed, and old ones are cleared so that an earlier test
// cannot satisfy a check here. The echo is switched on again for the tests that follow.
class PartsTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::LogCapture::setEcho(false);
    engine::LogCapture::clear();
  }
  void TearDown() override { engine::LogCapture::setEcho(true); }
};

TEST_F(PartsTableTest, KeepsTheTableOrderAndReadsNumbersFromTheirLeadingText) {
  // Values come as text, whole numbers or fractions, and "12.5px" has to read as 12.5. The keys
  // "07" and "7" both give the number 7, so only the key text tells the two parts apart.
  ValueMap table{{"07", ValueMap{{"startX", "12.5px"},
                                 {"startY", 30},
                                 {"endX", "4"},
                                 {"endY", 5.5},
                                 {"scale", "2"},
                                 {"swapGroup", "1"}}},
                 {"7", ValueMap{{"startX", 1}, {"startY", 2}, {"endX", 3}, {"endY", 4}, {"scale", 1}}}};
  auto entries = PuzzlePartsTable::parse(table, "t.plist");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].key, "07");
  EXPECT_EQ(entries[0].number, 7);
  EXPECT_FLOAT_EQ(entries[0].startX, 12.5f);
  EXPECT_FLOAT_EQ(entries[0].startY, 30);
  EXPECT_FLOAT_EQ(entries[0].endX, 4);
  EXPECT_FLOAT_EQ(entries[0].endY, 5.5f);
  EXPECT_FLOAT_EQ(entries[0].scale, 2);
  EXPECT_EQ(entries[0].swapGroup, std::optional<std::string>("1"));
  // Same frame number, different identity.
  EXPECT_EQ(entries[1].key, "7");
  EXPECT_EQ(entries[1].number, 7);
  EXPECT_EQ(entries[1].swapGroup, std::nullopt);
}

TEST_F(PartsTableTest, AMissingOrZeroScaleReadsAsOneWithALogLine) {
  struct Case {
    const char* name;
    ValueMap entry;
  };
  const Case cases[] = {
      {"missing", ValueMap{{"startX", 1}}},
      {"zero", ValueMap{{"startX", 1}, {"scale", 0}}},
      {"zero text", ValueMap{{"startX", 1}, {"scale", "0.0"}}},
      {"no number", ValueMap{{"startX", 1}, {"scale", "big"}}},
  };
  for (const Case& c : cases) {
    // All four cases expect the same log line, so without this the first one would make the others
    // pass.
    engine::LogCapture::clear();
    auto entries = PuzzlePartsTable::parse(ValueMap{{"3", c.entry}}, "t.plist");
    ASSERT_EQ(entries.size(), 1u) << c.name;
    EXPECT_FLOAT_EQ(entries[0].scale, 1) << c.name;
    EXPECT_TRUE(engine::LogCapture::contains("t.plist: part 3 has no scale; using 1")) << c.name;
  }
}

TEST_F(PartsTableTest, AMissingFileGivesNoPartsAndSaysSo) {
  // A missing file is no error for the caller: the result is an empty list, and only the log tells
  // why.
  EXPECT_TRUE(PuzzlePartsTable::load("nowhere_puzzle_.plist").empty());
  EXPECT_TRUE(engine::LogCapture::contains("nowhere_puzzle_.plist: no parts"));
}
