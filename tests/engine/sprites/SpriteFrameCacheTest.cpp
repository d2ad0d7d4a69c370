/*
 * Loads sprite sheets into the sprite frame cache and checks what ends up there: rectangles,
 * offsets and sizes for each of four sheet formats, refusal of malformed entries, and the life of
 * frames through repeated loading, removal and purging. Most tests write a picture and a sheet
 * into the fixture's asset folder, load the sheet by name and look frames up again. The frame
 * cache and the texture cache are shared singletons, and the autorelease pool also holds
 * references, so tests about unused objects drain the pool first.
 */
#include "engine/scene/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include "SpriteTestFixture.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/SpriteSheet.h"

namespace engine {
namespace {

// What a loaded frame must report. For a rotated frame the rect keeps the upright width and
// height, not those of the area it covers in the texture.
struct ExpectedFrame {
  const char* name;
  Rect rect;
  bool rotated;
  Vec2 offset;
  Size originalSize;
};

// A sheet together with the frames it must produce. The same expected frames serve several
// formats, which shows that the formats differ in notation only.
struct SheetFormat {
  const char* name;
  ValueMap sheet;
  std::vector<ExpectedFrame> frames;
};

ValueMap metadata(int format) {
  return ValueMap{{"format", format}, {"textureFileName", "atlas.png"}};
}

// One sheet per format, each with an untrimmed, a trimmed and (from format 2) a rotated frame.
std::vector<SheetFormat> sheetFormats() {
  // Untrimmed: the offset is zero and the original size equals the rectangle's. In formats 0 to 2
  // the entry leaves both out, so they have to come from defaults.
  const ExpectedFrame plain{"plain.png", {2, 3, 10, 12}, false, {0, 0}, {10, 12}};
  // Trimmed from 12 x 9 to 8 x 5, with the offset recording how far the remaining part lies from
  // the middle of the original.
  const ExpectedFrame trimmed{"trimmed.png", {20, 4, 8, 5}, false, {1, -2}, {12, 9}};
  const ExpectedFrame turned{"turned.png", {40, 10, 6, 20}, true, {0, 1.5f}, {8, 24}};
  // An alias is the same frame under a second name, so just the name differs from the copy.
  ExpectedFrame alias = turned;
  alias.name = "turned-alias.png";
  // Format 0 spells out single numbers, and its originalWidth of -12 must still be read as 12.
  // Formats 1 and 2 pack numbers into brace strings, once with spaces inside to show that these
  // are accepted; format 2 adds rotation. Format 3 uses other keys and is the one with aliases.
  return {
      {"Format0",
       ValueMap{
           {"frames", ValueMap{{"plain.png", ValueMap{{"x", 2}, {"y", 3}, {"width", 10}, {"height", 12}}},
                               {"trimmed.png", ValueMap{{"x", 20},
                                                        {"y", 4},
                                                        {"width", 8},
                                                        {"height", 5},
                                                        {"offsetX", 1},
                                                        {"offsetY", -2},
                                                        {"originalWidth", -12},
                                                        {"originalHeight", 9}}}}},
           {"metadata", metadata(0)}},
       {plain, trimmed}},
      {"Format1",
       ValueMap{{"frames", ValueMap{{"plain.png", ValueMap{{"frame", "{{2,3},{10,12}}"}}},
                                    {"trimmed.png", ValueMap{{"frame", "{{20, 4}, {8, 5}}"},
                                                             {"offset", "{1,-2}"},
                                                             {"sourceSize", "{12,9}"}}}}},
                {"metadata", metadata(1)}},
       {plain, trimmed}},
      {"Format2",
       ValueMap{{"frames", ValueMap{{"plain.png", ValueMap{{"frame", "{{2,3},{10,12}}"}, {"rotated", false}}},
                                    {"trimmed.png", ValueMap{{"frame", "{{20,4},{8,5}}"},
                                                             {"offset", "{1,-2}"},
                                                             {"sourceSize", "{12,9}"},
                                                             {"rotated", false}}},
                                    {"turned.png", ValueMap{{"frame", "{{40,10},{6,20}}"},
                                                            {"offset", "{0,1.5}"},
                                                            {"sourceSize", "{8,24}"},
                                                            {"rotated", true}}}}},
                {"metadata", metadata(2)}},
       {plain, trimmed, turned}},
      {"Format3",
       ValueMap{{"frames",
                 ValueMap{{"plain.png", ValueMap{{"textureRect", "{{2,3},{10,12}}"},
                                                 {"spriteSize", "{10,12}"},
                                                 {"spriteOffset", "{0,0}"},
                                                 {"spriteSourceSize", "{10,12}"},
                                                 {"textureRotated", false}}},
                          {"trimmed.png", ValueMap{{"textureRect", "{{20,4},{8,5}}"},
                                                   {"spriteSize", "{8,5}"},
                                                   {"spriteOffset", "{1,-2}"},
                                                   {"spriteSourceSize", "{12,9}"},
                                                   {"textureRotated", false}}},
                          {"turned.png", ValueMap{{"textureRect", "{{40,10},{6,20}}"},
                                                  {"spriteSize", "{6,20}"},
                                                  {"spriteOffset", "{0,1.5}"},
                                                  {"spriteSourceSize", "{8,24}"},
                                                  {"textureRotated", true},
                                                  {"aliases", ValueVector{Value("turned-alias.png")}}}}}},
                {"metadata", metadata(3)}},
       {plain, trimmed, turned, alias}},
  };
}

void PrintTo(const SheetFormat& format, std::ostream* out) {
  *out << format.name;
}

class SheetFormats : public SpriteTest, public ::testing::WithParamInterface<SheetFormat> {};

TEST_P(SheetFormats, GiveRectanglesOffsetsAndOriginalSizes) {
  putPicture("sheets/atlas.png", 64, 64);  // beside the sheet, not on the search path
  putSheet("sheets/sheet.plist", GetParam().sheet);
  auto* cache = SpriteFrameCache::getInstance();
  cache->addSpriteFramesWithFile("sheets/sheet.plist");

  // The sheet names the picture as plain atlas.png. The key under which it is cached has the
  // sheet's folder in front, which shows that the name was resolved relative to the sheet.
  Texture2D* atlas = TextureCache::getInstance()->getTextureForKey("sheets/atlas.png");
  ASSERT_NE(atlas, nullptr);
  // The alias counts as a frame of its own, so format 3 gives four.
  EXPECT_EQ(cache->getSpriteFrameCount(), GetParam().frames.size());
  for (const ExpectedFrame& expected : GetParam().frames) {
    // Adds the frame's name to any failure below, as the checks look the same for each pass of the
    // loop.
    SCOPED_TRACE(expected.name);
    SpriteFrame* frame = cache->getSpriteFrameByName(expected.name);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getRect(), expected.rect);
    EXPECT_EQ(frame->isRotated(), expected.rotated);
    EXPECT_EQ(frame->getOffset(), expected.offset);
    EXPECT_EQ(frame->getOriginalSize(), expected.originalSize);
    EXPECT_EQ(frame->getTexture(), atlas);
    EXPECT_EQ(frame->getName(), expected.name);
  }
  EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("sheets/sheet.plist"));
  // Guards against an entry that was refused with a log line although the frames checked above
  // loaded.
  EXPECT_EQ(LogCapture::count("skipped"), 0u);
}

INSTANTIATE_TEST_SUITE_P(SpriteFrameCache, SheetFormats, ::testing::ValuesIn(sheetFormats()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpriteTest, RotatedFrameCoversTheTurnedRegion) {
  RefPtr<SpriteFrame> frame = SpriteFrame::create(nullptr, {40, 10, 6, 20}, true, {}, {6, 20});
  // A rotated frame lies on its side in the texture, so its 6 x 20 rectangle covers 20 x 6 from
  // the same corner. Clearing the flag must change the region too.
  EXPECT_EQ(frame->getTextureRegion(), Rect(40, 10, 20, 6));
  frame->setRotated(false);
  EXPECT_EQ(frame->getTextureRegion(), Rect(40, 10, 6, 20));
}

// One broken entry, the format it is written for and a fragment the log must contain, in most rows
// the quoted name of the offending key.
struct BadEntry {
  const char* name;
  int format;
  Value entry;
  const char* logged;
};

// The first rows are malformed in themselves; the last three are well formed but do not fit the 64
// x 64 texture. {60,60} plus 10 reaches 70. TurnedOutOfTheTexture would fit upright, as 50 + 4 =
// 54, but rotated it is 20 wide and reaches 70, so the bounds check must use the turned size.
const BadEntry kBadEntries[] = {
    {"WithoutItsRectangle", 1, ValueMap{{"offset", "{0,0}"}}, "\"frame\""},
    {"WithTooFewNumbers", 1, ValueMap{{"frame", "{{1,2},{3}}"}}, "\"frame\""},
    {"WithTooManyNumbers", 2, ValueMap{{"frame", "{{1,2},{3,4},{5}}"}}, "\"frame\""},
    {"WithWordsForNumbers", 1, ValueMap{{"frame", "{{1,2},{3,four}}"}}, "\"frame\""},
    {"WithNotANumber", 2, ValueMap{{"frame", "{{nan,2},{3,4}}"}}, "\"frame\""},
    {"WithAHugeNumber", 2, ValueMap{{"frame", "{{0,0},{1e30,4}}"}}, "\"frame\""},
    {"WithANegativeSize", 2, ValueMap{{"frame", "{{0,0},{-1,4}}"}}, "\"size\""},
    {"WithAMalformedOffset", 2, ValueMap{{"frame", "{{0,0},{1,4}}"}, {"offset", "{1}"}}, "\"offset\""},
    {"WithARectangleThatIsNoText", 2, ValueMap{{"frame", 7}}, "\"frame\""},
    {"ThatIsNoDictionary", 2, Value("{{0,0},{1,1}}"), "\"entry\""},
    {"WithoutItsWidth", 0, ValueMap{{"x", 0}, {"y", 0}, {"height", 4}}, "\"width\""},
    {"WithoutItsTextureRect", 3, ValueMap{{"spriteSize", "{4,4}"}}, "\"textureRect\""},
    {"OutsideTheTexture", 2, ValueMap{{"frame", "{{60,60},{10,10}}"}}, "outside"},
    {"TurnedOutOfTheTexture", 2, ValueMap{{"frame", "{{50,0},{4,20}}"}, {"rotated", true}}, "outside"},
    {"AtANegativePosition", 3, ValueMap{{"textureRect", "{{-1,0},{4,4}}"}}, "outside"},
};

void PrintTo(const BadEntry& entry, std::ostream* out) {
  *out << entry.name;
}

class BadSheetEntries : public SpriteTest, public ::testing::WithParamInterface<BadEntry> {};

TEST_P(BadSheetEntries, AreSkippedWithALogLineWhileTheRestLoads) {
  const BadEntry& bad = GetParam();
  RefPtr<Texture2D> texture = Texture2D::createWithPixels({}, 64, 64, "atlas");
  // The good entry has to be written with the keys of the format under test, or it would be
  // refused along with the bad one. Formats 1 and 2 share the same key.
  Value good = bad.format == 0   ? Value(ValueMap{{"x", 1}, {"y", 1}, {"width", 4}, {"height", 4}})
               : bad.format == 3 ? Value(ValueMap{{"textureRect", "{{1,1},{4,4}}"}})
                                 : Value(ValueMap{{"frame", "{{1,1},{4,4}}"}});
  // Both entries go into one sheet, so the test can tell skipping a single entry from giving up on
  // the whole sheet.
  ValueMap sheet{{"frames", ValueMap{{"good.png", good}, {"bad.png", bad.entry}}},
                 {"metadata", ValueMap{{"format", bad.format}}}};
  SpriteFrameCache::getInstance()->addSpriteFramesWithDictionary(sheet, texture, "bad.plist");
  EXPECT_NE(SpriteFrameCache::getInstance()->getSpriteFrameByName("good.png"), nullptr);
  EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("bad.png"), nullptr);
  // Exactly one line per bad entry; a second message for the same entry would fail here.
  EXPECT_EQ(LogCapture::count("'bad.png' skipped"), 1u);
  EXPECT_TRUE(LogCapture::contains(bad.logged));
}

INSTANTIATE_TEST_SUITE_P(SpriteFrameCache, BadSheetEntries, ::testing::ValuesIn(kBadEntries),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpriteTest, SheetWithoutFramesOrOfAnUnknownFormatAddsNothing) {
  RefPtr<Texture2D> texture = Texture2D::createWithPixels({}, 8, 8, "atlas");
  auto* cache = SpriteFrameCache::getInstance();
  cache->addSpriteFramesWithDictionary(ValueMap{{"metadata", ValueMap{{"format", 2}}}}, texture, "a.plist");
  // The entry itself is a valid format 2 one and fits the 8 x 8 texture, so the format number
  // alone is the reason why nothing is added.
  cache->addSpriteFramesWithDictionary(
      ValueMap{{"frames", ValueMap{{"x.png", ValueMap{{"frame", "{{0,0},{1,1}}"}}}}},
               {"metadata", ValueMap{{"format", 4}}}},
      texture, "b.plist");
  EXPECT_EQ(cache->getSpriteFrameCount(), 0u);
  EXPECT_TRUE(LogCapture::contains("'a.plist' has no \"frames\""));
  EXPECT_TRUE(LogCapture::contains("'b.plist' has the unknown format 4"));
}

// A format-2 sheet of two frames on a 32 x 32 texture.
ValueMap twoFrameSheet(const char* texture, const char* first = "one.png", const char* second = "two.png") {
  // The two 8 x 8 frames lie side by side. The names can be chosen so that two sheets either share
  // a frame name or avoid each other's.
  return ValueMap{{"frames", ValueMap{{first, ValueMap{{"frame", "{{0,0},{8,8}}"}}},
                                      {second, ValueMap{{"frame", "{{8,0},{8,8}}"}}}}},
                  {"metadata", ValueMap{{"format", 2}, {"textureFileName", texture}}}};
}

TEST_F(SpriteTest, AddingASheetTwiceKeepsTheFramesItHas) {
  putPicture("atlas.png", 32, 32);
  putSheet("sheet.plist", twoFrameSheet("atlas.png"));
  auto* cache = SpriteFrameCache::getInstance();
  cache->addSpriteFramesWithFile("sheet.plist");
  SpriteFrame* first = cache->getSpriteFrameByName("one.png");
  ASSERT_NE(first, nullptr);
  cache->addSpriteFramesWithFile("sheet.plist");
  cache->addSpriteFramesWithFile(assets_ / "sheet.plist");  // the same file by its full path
  // Comparing pointers shows that the frame object itself was kept; sprites already using it would
  // otherwise hold a different frame from the one the cache returns.
  EXPECT_EQ(cache->getSpriteFrameByName("one.png"), first);
  EXPECT_EQ(cache->getSpriteFrameCount(), 2u);
}

TEST_F(SpriteTest, ASheetRemovedAndAddedAgainIsLoadedAgain) {
  putPicture("atlas.png", 32, 32);
  putSheet("sheet.plist", twoFrameSheet("atlas.png"));
  auto* cache = SpriteFrameCache::getInstance();
  cache->addSpriteFramesWithFile("sheet.plist");
  // Held in a RefPtr so that the old frame stays alive after its removal. Otherwise the new frame
  // could be given the same address, and the comparison of pointers below would prove nothing.
  RefPtr<SpriteFrame> before = cache->getSpriteFrameByName("one.png");

  // Removal has to forget the sheet as well as its frames; if it still counted as loaded, adding
  // it again could be taken for a repeat.
  cache->removeSpriteFramesFromFile("sheet.plist");
  EXPECT_EQ(cache->getSpriteFrameByName("one.png"), nullptr);
  EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("sheet.plist"));

  cache->addSpriteFramesWithFile("sheet.plist");
  ASSERT_NE(cache->getSpriteFrameByName("one.png"), nullptr);
  EXPECT_NE(cache->getSpriteFrameByName("one.png"), before.get());
  EXPECT_NE(cache->getSpriteFrameByName("two.png"), nullptr);
  EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("sheet.plist"));
}

TEST_F(SpriteTest, RemovingUnusedFramesKeepsHeldOnesAndAReAddRefillsTheRest) {
  putPicture("atlas.png", 32, 32);
  putSheet("sheet.plist", twoFrameSheet("atlas.png"));
  auto* cache = SpriteFrameCache::getInstance();
  cache->addSpriteFramesWithFile("sheet.plist");
  // Newly loaded frames may still be referenced by the autorelease pool, which would make two.png
  // look used. Once it is drained, held is taken so that one.png alone has an owner outside the
  // cache.
  AutoreleasePool::current().drain();
  RefPtr<SpriteFrame> held = cache->getSpriteFrameByName("one.png");

  cache->removeUnusedSpriteFrames();
  EXPECT_EQ(cache->getSpriteFrameByName("one.png"), held.get());
  EXPECT_EQ(cache->getSpriteFrameByName("two.png"), nullptr);

  // The sheet was loaded before but is now incomplete. Adding it again must create the missing
  // frame and leave the held one alone, so being loaded cannot be a reason to skip the file
  // outright.
  cache->addSpriteFramesWithFile("sheet.plist");
  EXPECT_EQ(cache->getSpriteFrameByName("one.png"), held.get());
  EXPECT_NE(cache->getSpriteFrameByName("two.png"), nullptr);
}

TEST_F(SpriteTest, RemovingASheetLeavesFramesOfTheSameNameFromAnotherSheet) {
  putPicture("a.png", 32, 32);
  putPicture("b.png", 32, 32);
  // Both sheets define shared.png, each on its own texture, so the frame's texture tells which
  // sheet it came from.
  putSheet("a.plist", twoFrameSheet("a.png", "shared.png", "a-only.png"));
  putSheet("b.plist", twoFrameSheet("b.png", "shared.png", "b-only.png"));
  auto* cache = SpriteFrameCache::getInstance();
  cache->addSpriteFramesWithFile("a.plist");
  cache->addSpriteFramesWithFile("b.plist");
  Texture2D* a = TextureCache::getInstance()->getTextureForKey("a.png");
  EXPECT_EQ(cache->getSpriteFrameByName("shared.png")->getTexture(), a);  // the first sheet wins

  // Although b.plist lists shared.png, the cached frame of that name came from a.plist. Removal
  // therefore has to go by the sheet that supplied a frame and not just by the names in the file.
  cache->removeSpriteFramesFromFile("b.plist");
  EXPECT_EQ(cache->getSpriteFrameByName("b-only.png"), nullptr);
  ASSERT_NE(cache->getSpriteFrameByName("shared.png"), nullptr);
  EXPECT_NE(cache->getSpriteFrameByName("a-only.png"), nullptr);
}

TEST_F(SpriteTest, SheetTextureIsFoundThroughTheSearchPathsOrGivenByTheCaller) {
  putPicture("pictures/atlas.png", 32, 32);
  putPicture("other.png", 32, 32, {200, 0, 0, 255});
  putSheet("sheets/sheet.plist", twoFrameSheet("atlas.png"));
  putSheet("sheets/second.plist", twoFrameSheet("atlas.png", "three.png", "four.png"));
  // No atlas.png lies beside the sheets, so the name can be resolved only through this search
  // path.
  FileUtils::getInstance()->setSearchPaths({"pictures"});
  auto* cache = SpriteFrameCache::getInstance();

  cache->addSpriteFramesWithFile("sheets/sheet.plist");
  ASSERT_NE(cache->getSpriteFrameByName("one.png"), nullptr);
  EXPECT_EQ(cache->getSpriteFrameByName("one.png")->getTexture()->getPath(), assets_ / "pictures/atlas.png");

  // The second argument takes precedence over the sheet's own textureFileName: atlas.png could be
  // found here as well, but other.png must be used.
  cache->addSpriteFramesWithFile("sheets/second.plist", "other.png");
  ASSERT_NE(cache->getSpriteFrameByName("three.png"), nullptr);
  EXPECT_EQ(cache->getSpriteFrameByName("three.png")->getTexture()->getPath(), assets_ / "other.png");
}

TEST_F(SpriteTest, SheetWithoutATextureNameUsesItsOwnNameWithPng) {
  putPicture("sheets/level.png", 32, 32);
  ValueMap sheet = twoFrameSheet("");
  // Erasing the key leaves the sheet with no texture name entry at all. The name then comes from
  // the sheet itself: sheets/level.plist leads to sheets/level.png in the same folder.
  sheet["metadata"].asValueMap().erase("textureFileName");
  putSheet("sheets/level.plist", sheet);
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheets/level.plist");
  ASSERT_NE(SpriteFrameCache::getInstance()->getSpriteFrameByName("one.png"), nullptr);
  EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("one.png")->getTexture()->getPath(),
            assets_ / "sheets/level.png");
}

TEST_F(SpriteTest, MissingSheetOrTextureAddsNothingAndLogs) {
  putSheet("sheet.plist", twoFrameSheet("missing.png"));
  auto* cache = SpriteFrameCache::getInstance();
  cache->addSpriteFramesWithFile("nothing-here.plist");
  // This sheet can be read, but its picture cannot be found. It must not count as loaded either,
  // as the checks below show for both files.
  cache->addSpriteFramesWithFile("sheet.plist");
  EXPECT_EQ(cache->getSpriteFrameCount(), 0u);
  EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("nothing-here.plist"));
  EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("sheet.plist"));
  EXPECT_TRUE(LogCapture::contains("nothing-here.plist"));
  EXPECT_TRUE(LogCapture::contains("texture 'missing.png' unusable"));
  EXPECT_EQ(cache->getSpriteFrameByName("one.png"), nullptr);
}

TEST_F(SpriteTest, PurgingCachedDataDropsUnusedFramesAndTheirTextures) {
  putPicture("atlas.png", 32, 32);
  putPicture("alone.png", 4, 4);
  putSheet("sheet.plist", twoFrameSheet("atlas.png"));
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist");
  // The reference keeps alone.png in use, in contrast to atlas.png, which is wanted by nothing but
  // the sheet's frames.
  RefPtr<Texture2D> held = TextureCache::getInstance()->addImage("alone.png");
  // Without this the pool could still hold the frames and textures just made, and the purge would
  // find them in use.
  AutoreleasePool::current().drain();

  // A single call must clear both levels: the frames go, and the atlas they were cut from goes
  // with them. That works only if the frames are released before the unused textures are looked
  // for.
  director().purgeCachedData();
  EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameCount(), 0u);
  EXPECT_EQ(TextureCache::getInstance()->getTextureForKey("atlas.png"), nullptr);
  EXPECT_EQ(TextureCache::getInstance()->getTextureForKey("alone.png"), held.get());
}

TEST_F(SpriteTest, FramesAddedByNameAreFoundAndRemoved) {
  RefPtr<Texture2D> texture = Texture2D::createWithPixels({}, 8, 8, "made");
  auto* cache = SpriteFrameCache::getInstance();
  cache->addSpriteFrame(SpriteFrame::create(texture, {0, 0, 4, 4}), "made.png");
  ASSERT_NE(cache->getSpriteFrameByName("made.png"), nullptr);
  // The frame was created without a name, so the name it reports was given to it by the cache.
  EXPECT_EQ(cache->getSpriteFrameByName("made.png")->getName(), "made.png");
  cache->removeSpriteFrameByName("made.png");
  EXPECT_EQ(cache->getSpriteFrameByName("made.png"), nullptr);
}

}  // namespace
}  // namespace engine
