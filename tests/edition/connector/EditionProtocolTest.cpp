#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edition/EditionContentKeys.h"
#include "edition/EditionProtocol.h"
#include "edition/EditionTest.h"
#include "shell/CaseName.h"

namespace {

using editiontest::editionJson;
using shelltest::PrintTo;

// The view points into the string and owns nothing, so the string must outlive the call that reads
// it. A temporary made in the argument list, as for "x123y" below, lasts until the end of that
// full expression.
std::span<const char> bytes(const std::string& text) {
  return {text.data(), text.size()};
}

// --- "PhotosData" ---------------------------------------------------------------------------------

struct PhotosCase {
  std::string name;
  std::string text;
  // Checked apart from the size of the map, since the parser reports the number through its own
  // output argument.
  int count;
  // Photo_n -> its entries, in the order the parser keeps them.
  std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> records;
};

class PhotosDataTest : public ::testing::TestWithParam<PhotosCase> {};

TEST_P(PhotosDataTest, RecordsAndEntries) {
  const PhotosCase& c = GetParam();
  int shifts = 0;
  // Starts at a value no case expects, so a parser that left the count unset for empty input would
  // fail the "Empty" case, which wants 0.
  int count = -1;
  // The comma expression counts the call and then yields 60, so a date of "100" has to come back
  // as "160".
  engine::ValueMap photos = EditionProtocol::parsePhotosData(
      c.text, [&] { return ++shifts, 60; }, count);
  EXPECT_EQ(count, c.count);
  // Stops here on a mismatch. Equal sizes, together with the lookup of each expected key below,
  // rule out extra records.
  ASSERT_EQ(photos.size(), c.records.size());
  for (const auto& [key, entries] : c.records) {
    ASSERT_TRUE(photos.contains(key)) << key;
    const engine::ValueMap& record = photos.at(key).asValueMap();
    // The loop below looks just for expected entries, so the size check is what catches a surplus
    // one.
    ASSERT_EQ(record.size(), entries.size()) << key;
    for (const auto& [entry, value] : entries)
      EXPECT_EQ(record.at(entry).asString(), value) << key << " " << entry;
  }
}

// The keys run from "Photo_1" to "Photo_11" without padding. Eleven is enough to reach two digits,
// where a padded "Photo_01" would show.
std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> elevenRecords() {
  std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> records;
  for (int i = 1; i <= 11; ++i)
    records.push_back({"Photo_" + std::to_string(i), {{"Name", std::to_string(i)}}});
  return records;
}

// Each record ends with its own "@", the last one too: text after the final "@" is not a record,
// so the eleventh would be lost without it.
std::string elevenText() {
  std::string text;
  for (int i = 1; i <= 11; ++i) text += "{Name:" + std::to_string(i) + "}@";
  return text;
}

// A record is cut at "@", loses its first and last character, is split at commas and then at the
// first colon. "xName:ay@" thus becomes "Name:a", and "{Name:a:b}@" keeps "a:b" as the value. In
// "@{}@" both records have nothing left inside, yet each counts and holds one entry with an empty
// key and value. The huge date stops at 2147483647, the largest 32-bit signed value, even with 60
// to be added.
INSTANTIATE_TEST_SUITE_P(
    Grammar, PhotosDataTest,
    ::testing::Values(
        PhotosCase{"Empty", "", 0, {}}, PhotosCase{"NoAt", "{Name:a.png,Type:logo}", 0, {}},
        PhotosCase{
            "TwoRecordsShiftedDatesTrailingTextIgnored",
            "{Name:a.png,Type:logo}@{Name:b.png,Type:child,StartDate:100,EndDate:200}@x",
            2,
            {{"Photo_1", {{"Name", "a.png"}, {"Type", "logo"}}},
             {"Photo_2", {{"Name", "b.png"}, {"Type", "child"}, {"StartDate", "160"}, {"EndDate", "260"}}}}},
        PhotosCase{"FirstColonSplits", "{Name:a:b}@", 1, {{"Photo_1", {{"Name", "a:b"}}}}},
        PhotosCase{"NoColonIsAKeyWithEmptyValue", "{flag}@", 1, {{"Photo_1", {{"flag", ""}}}}},
        PhotosCase{
            "SpacesAndQuotesStay", "{ 'Name': 'a.png' }@", 1, {{"Photo_1", {{" 'Name'", " 'a.png' "}}}}},
        PhotosCase{"BracesDroppedWhateverTheyAre", "xName:ay@", 1, {{"Photo_1", {{"Name", "a"}}}}},
        PhotosCase{"LaterEntryReplaces", "{Name:a,Name:b}@", 1, {{"Photo_1", {{"Name", "b"}}}}},
        PhotosCase{
            "DateNotANumberIsShiftedZero", "{StartDate:soon}@", 1, {{"Photo_1", {{"StartDate", "60"}}}}},
        PhotosCase{"HugeDateClampsInsteadOfOverflowing",
                   "{EndDate:99999999999999999999}@",
                   1,
                   {{"Photo_1", {{"EndDate", "2147483647"}}}}},
        PhotosCase{"TooShortRecordsAreEmptyButCounted",
                   "@{}@",
                   2,
                   {{"Photo_1", {{"", ""}}}, {"Photo_2", {{"", ""}}}}},
        PhotosCase{"ElevenRecordsWithoutLeadingZeros", elevenText(), 11, elevenRecords()}),
    shelltest::CaseName());

TEST(PhotosDataShift, TheHostIsAskedOncePerDateEntry) {
  int shifts = 0;
  int count = 0;
  EditionProtocol::parsePhotosData(
      "{StartDate:1,EndDate:2,Name:a}@{StartDate:3}@", [&] { return ++shifts; }, count);
  // Three date entries give three calls, across both records, and the Name entry gives none. A
  // shift fetched once per record or per text would end at 2 or 1.
  EXPECT_EQ(shifts, 3);
}

// --- Update-check dates ---------------------------------------------------------------------------

struct DateCase {
  std::string name;
  std::string body;    // the reply as sent
  std::string stored;  // "UpdateTime"
  bool newer;
};

class CheckDateTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(CheckDateTest, Decision) {
  const DateCase& c = GetParam();
  // The two steps are chained as a check uses them: the reply loses its outer bytes first, and the
  // rest is compared with the stored text.
  EXPECT_EQ(EditionProtocol::isNewerDate(EditionProtocol::checkedDate(bytes(c.body)), c.stored), c.newer);
}

// "10.5" against "9.75" tells a numeric comparison from a textual one, which would put "10.5"
// first. Text that is no number counts as 0, which is not newer than an empty stored date. A
// comparison with NaN is false, so "nan" is not newer either. The empty and one-byte replies have
// no two outer bytes to drop, so the cut must not run past their ends.
INSTANTIATE_TEST_SUITE_P(
    Dates, CheckDateTest,
    ::testing::Values(DateCase{"AnyPositiveDateIsNewerThanNone", "\"5\"", "", true},
                      DateCase{"EqualIsNotNewer", "\"1700000000\"", "1700000000", false},
                      DateCase{"LaterIsNewer", "\"1700000001\"", "1700000000", true},
                      DateCase{"EarlierIsNotNewer", "\"1699999999\"", "1700000000", false},
                      DateCase{"DecimalsCompareAsNumbers", "\"10.5\"", "9.75", true},
                      DateCase{"NotANumberCountsAsZero", "\"soon\"", "", false},
                      DateCase{"NanIsNeverNewer", "\"nan\"", "", false},
                      DateCase{"EmptyReply", "", "", false}, DateCase{"OneByteReply", "\"", "", false},
                      DateCase{"QuotesOnly", "\"\"", "", false}),
    shelltest::CaseName());

TEST(CheckDate, TheFirstAndLastBytesAreDroppedWhateverTheyAre) {
  EXPECT_EQ(EditionProtocol::checkedDate(bytes("x123y")), "123");
}

// --- Bodies ---------------------------------------------------------------------------------------

TEST(RequestBodies, QuotesAndBackslashesAreEscapedAndNothingIsCut) {
  // Long enough to show a cut by a small fixed-size buffer. The quote appended to it below sits at
  // the very end, so its escaped form proves that the tail arrived.
  const std::string longName(400, 'n');
  EXPECT_EQ(EditionProtocol::updateCheckBody("1", "it's\\"), "{'UpdateDate': '1', 'BrandKey': 'it\\'s\\\\'}");
  const std::string photo = EditionProtocol::photoBody("k", "i", longName + "'", "child");
  EXPECT_EQ(photo, "{'BrandKey': 'k', 'TypeOS': 'Android', 'IMEI': 'i', 'FileName': '" + longName +
                       "\\'', 'FileType': 'child', 'UpdateDate': ''}");
}

// --- Edition replies ------------------------------------------------------------------------------

struct RefusedCase {
  std::string name;
  std::string body;
};

class RefusedEditionTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedEditionTest, CarriesNoEdition) {
  // Refusal is an empty optional, so a caller has to test the result before reading the edition.
  EXPECT_FALSE(EditionProtocol::parseEdition(bytes(GetParam().body), {}).has_value());
}

// The rows cover text that is no complete JSON object, a type of "0", and a key that is missing,
// empty or no string. "TrailingGarbage" is a good object followed by one "x", so the whole body
// has to parse, not just its start. "DeepNesting" opens 100000 arrays and must be refused without
// using up the stack, as a parser that recurses without limit would.
INSTANTIATE_TEST_SUITE_P(Replies, RefusedEditionTest,
                         ::testing::Values(RefusedCase{"NotJson", "<html></html>"},
                                           RefusedCase{"Truncated", "{\"ResponseBrandKey\": \"k\""},
                                           RefusedCase{"AnArray", "[{\"ResponseBrandKey\": \"k\"}]"},
                                           RefusedCase{"AString", "\"ResponseBrandKey\""},
                                           RefusedCase{"TypeZero", editionJson({{"ResponseBrandKey", "k"},
                                                                                {"ResponseBrandType", "0"}})},
                                           RefusedCase{"NoKey", editionJson({{"ResponseBrandType", "1"}})},
                                           RefusedCase{"EmptyKey", editionJson({{"ResponseBrandKey", ""}})},
                                           RefusedCase{"KeyNotAString", "{\"ResponseBrandKey\": 7}"},
                                           RefusedCase{"TrailingGarbage",
                                                       editionJson({{"ResponseBrandKey", "k"}}) + "x"},
                                           RefusedCase{"DeepNesting", "{\"a\":" + std::string(100000, '[')}),
                         shelltest::CaseName());

TEST(EditionReply, AllSeventeenKeysAreWrittenNullMissingAndNonTextReadAsEmpty) {
  const std::string body =
      "{\"ResponseBrandKey\": \"centre-7\", \"Adress\": \"1 Pond Lane\", \"Website\": null, \"Phone1\": 42, "
      "\"PhotosData\": \"{Name:a.png,Type:logo}@\", \"UpdateDate\": \"1700000000\"}";
  auto edition = EditionProtocol::parseEdition(bytes(body), {});
  ASSERT_TRUE(edition.has_value());
  const engine::ValueMap& content = edition->content;
  EXPECT_EQ(content.size(), std::size(editiontest::kEditionContentKeys));
  for (const char* key : editiontest::kEditionContentKeys) EXPECT_TRUE(content.contains(key)) << key;
  EXPECT_FALSE(content.contains("Adress"));
  EXPECT_EQ(content.at("Address").asString(), "1 Pond Lane");
  EXPECT_EQ(content.at("Website").asString(), "");
  EXPECT_EQ(content.at("Phone1").asString(), "");
  EXPECT_EQ(content.at("ResponseBrandType").asString(), "");  // only "0" is refused
  EXPECT_EQ(edition->photoCount, 1);
  EXPECT_EQ(edition->updateDate, "1700000000");
}

}  // namespace
