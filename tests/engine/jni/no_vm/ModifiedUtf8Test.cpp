/*
 * Checks the conversion between standard UTF-8 and the modified form that JNI uses, where NUL
 * takes two bytes and characters outside the BMP are written as two encoded surrogates. Valid
 * pairs are converted in both directions. Broken input is tested separately for each direction,
 * because it turns into replacement characters and cannot be converted back.
 */
#include "engine/jni/ModifiedUtf8.h"

#include <gtest/gtest.h>

using engine::ModifiedUtf8;

namespace {

// Both texts are std::string because a NUL may stand inside them, and comparing C strings would
// stop there.
struct Case {
  const char* name;
  std::string utf8;
  std::string modified;
};

// Pairs that convert into each other exactly, both ways.
const Case kExact[] = {
    {"Ascii", "Puzzle 1400", "Puzzle 1400"},
    {"TwoByteAccent", "\xc3\xa9", "\xc3\xa9"},
    {"ThreeByteCjk", "\xe4\xb8\xad", "\xe4\xb8\xad"},
    {"NulIsTwoBytes", std::string("a\0b", 3),
     "a\xc0\x80"
     "b"},
    {"EmojiIsASurrogatePair", "\xf0\x9f\x98\x80", "\xed\xa0\xbd\xed\xb8\x80"},
    {"HighestCodePoint", "\xf4\x8f\xbf\xbf", "\xed\xaf\xbf\xed\xbf\xbf"},
    {"FirstOutsideTheBmp", "\xf0\x90\x80\x80", "\xed\xa0\x80\xed\xb0\x80"},
    {"Empty", "", ""},
};

class ModifiedUtf8ExactTest : public ::testing::TestWithParam<Case> {};

// For the emoji U+1F600, taking off 0x10000 leaves 0xF600. Its upper ten bits give the surrogate
// D83D and its lower ten DE00, which are stored as ED A0 BD and ED B8 80: six bytes where UTF-8
// has four.
TEST_P(ModifiedUtf8ExactTest, ConvertsBothWays) {
  EXPECT_EQ(ModifiedUtf8::fromUtf8(GetParam().utf8), GetParam().modified);
  EXPECT_EQ(ModifiedUtf8::toUtf8(GetParam().modified), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(Pairs, ModifiedUtf8ExactTest, ::testing::ValuesIn(kExact),
                         [](const auto& info) { return std::string(info.param.name); });

struct OneWay {
  const char* name;
  std::string input;
  std::string expected;
};

// U+FFFD in UTF-8. It lies inside the BMP, so its three bytes are the same in both forms and the
// constant serves both directions.
const std::string kReplacement = "\xef\xbf\xbd";

class ModifiedUtf8FromBrokenUtf8Test : public ::testing::TestWithParam<OneWay> {};

TEST_P(ModifiedUtf8FromBrokenUtf8Test, BytesThatAreNotUtf8BecomeReplacementCharacters) {
  EXPECT_EQ(ModifiedUtf8::fromUtf8(GetParam().input), GetParam().expected);
}

// The number of replacements depends on the fault. The cut-off sequence E4 B8 gives one for each
// of its two bytes, while an overlong form, an encoded surrogate or a value past U+10FFFF gives
// one for the whole sequence.
INSTANTIATE_TEST_SUITE_P(Inputs, ModifiedUtf8FromBrokenUtf8Test,
                         ::testing::Values(OneWay{"StrayContinuation", "a\x80z", "a" + kReplacement + "z"},
                                           OneWay{"TruncatedSequence", "a\xe4\xb8",
                                                  "a" + kReplacement + kReplacement},
                                           OneWay{"OverlongSlash", "\xc0\xaf", kReplacement},
                                           OneWay{"EncodedSurrogate", "\xed\xa0\x80", kReplacement},
                                           OneWay{"BeyondUnicode", "\xf4\x90\x80\x80", kReplacement},
                                           OneWay{"LatinOneByte", "caf\xe9", "caf" + kReplacement}),
                         [](const auto& info) { return std::string(info.param.name); });

class ModifiedUtf8FromBrokenModifiedTest : public ::testing::TestWithParam<OneWay> {};

TEST_P(ModifiedUtf8FromBrokenModifiedTest, UnpairedSurrogatesAndFourByteFormsBecomeReplacementCharacters) {
  EXPECT_EQ(ModifiedUtf8::toUtf8(GetParam().input), GetParam().expected);
}

// In HighThenHigh only the first surrogate is replaced; the second must still pair with the low
// one after it and give the emoji. A four-byte form does not exist in modified UTF-8, so each of
// its bytes is replaced. The first literal is split because "a" would otherwise be read as part of
// the hex escape.
INSTANTIATE_TEST_SUITE_P(Inputs, ModifiedUtf8FromBrokenModifiedTest,
                         ::testing::Values(OneWay{"LoneHighSurrogate",
                                                  "\xed\xa0\xbd"
                                                  "a",
                                                  kReplacement + "a"},
                                           OneWay{"LoneLowSurrogate", "\xed\xb8\x80", kReplacement},
                                           OneWay{"HighThenHigh", "\xed\xa0\xbd\xed\xa0\xbd\xed\xb8\x80",
                                                  kReplacement + "\xf0\x9f\x98\x80"},
                                           OneWay{"FourByteFormIsNotModified", "\xf0\x9f\x98\x80",
                                                  kReplacement + kReplacement + kReplacement + kReplacement}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
