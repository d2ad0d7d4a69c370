/*
 * Feeds property-list text and files to `Plist` and compares the values, the order of keys and the
 * log lines that come out, then writes values and reads them back. Malformed or unreadable input
 * must give an empty or null result and one log line, not an exception or a partial result. Output
 * is checked against a fixed text, against the own reader and, in both directions, against
 * Python's `plistlib`, so those tests need `python3` on the path. The tests share the captured
 * log, which is cleared before each one that counts lines.
 */
#include "engine/platform/Plist.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/Log.h"
#include "support/PlistDocument.h"
#include "support/TemporaryFolder.h"

using engine::LogCapture;
using engine::Plist;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using testsupport::plistDocument;

namespace {

// Lists the keys in the map's own order, so that order can be checked apart from equality of the
// values.
std::vector<std::string> keysOf(const ValueMap& map) {
  std::vector<std::string> keys;
  for (const auto& entry : map) keys.push_back(entry.first);
  return keys;
}

// Opens all arrays and then closes them, so the innermost one is empty: depth 2 gives
// `<array><array></array></array>`.
std::string nestedArrays(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "<array>";
  for (int i = 0; i < depth; ++i) text += "</array>";
  return text;
}

// A map with everything the writer supports: order that is not sorted, markup, unicode, nesting.
ValueMap richMap() {
  // The values sit where a writer is likely to lose something. 9007199254740993 is 2^53 + 1, which
  // a double cannot hold; 3.0 must not turn into an integer; `]]>` and the quotes need care as
  // markup; a carriage return would be normalised away by an XML reader if written raw. The Python
  // script further down repeats this map by hand, so a change here has to be made there too.
  ValueMap inner{{"z", 1}, {"a", Value(ValueVector{})}, {"m", Value(ValueMap{})}};
  return ValueMap{
      {"zeta", "first"},
      {"markup & <tags> \"quoted\" 'single' ]]>", "a < b && c > d"},
      {"unicode", "Grüße, Ёлка, 🐸, 日本"},
      {"lines", "one\ntwo\r\nthree\ttab"},
      {"blank", "   "},
      {"empty", ""},
      {"int", 42},
      {"negative", -7},
      {"big", 9007199254740993LL},
      {"real", 2.5},
      {"whole real", 3.0},
      {"tiny", 1e-300},
      {"yes", true},
      {"no", false},
      {"list", Value(ValueVector{Value(1), Value("two"), Value(inner), Value(ValueVector{Value(false)})})},
      {"alpha", Value(inner)},
  };
}

class PlistFixture : public ::testing::Test {
 protected:
  void SetUp() override { LogCapture::clear(); }
  // Counts lines of every tag, not only those of `Plist`, so a message from another part makes a
  // test fail as well.
  std::size_t plistLogLines() const { return LogCapture::lines().size(); }
  testsupport::TemporaryFolder dir;
};

}  // namespace

TEST_F(PlistFixture, ReadsEveryElementTypeKeepingFileOrder) {
  ValueMap map = Plist::parseMap(plistDocument(R"(<dict>
    <key>zeta</key><string>z &amp; &lt;z&gt; &#x1F438;</string>
    <key>alpha</key><integer> -12 </integer>
    <key>hex</key><integer>0x1F</integer>
    <key>big</key><integer>9007199254740993</integer>
    <key>real</key><real>2.5e3</real>
    <key>plusReal</key><real>+0.25</real>
    <key>yes</key><true/>
    <key>no</key><false/>
    <key>when</key><date>2024-01-02T03:04:05Z</date>
    <key>bytes</key><data>
      aGVs
      bG8=
    </data>
    <key>blank</key><string>  </string>
    <key>empty</key><string/>
    <key>cdata</key><string><![CDATA[<raw> & ]]></string>
    <key>list</key><array><integer>1</integer><dict><key>k</key><string>v</string></dict><array/></array>
    <key>inner</key><dict/>
  </dict>)"));
  // The keys are in no sorted order, so a map that sorted them would be caught here.
  EXPECT_EQ(keysOf(map),
            (std::vector<std::string>{"zeta", "alpha", "hex", "big", "real", "plusReal", "yes", "no", "when",
                                      "bytes", "blank", "empty", "cdata", "list", "inner"}));
  EXPECT_EQ(map.at("zeta"), Value("z & <z> 🐸"));
  // The spaces around the number are ignored, while the spaces in a `<string>` are content and are
  // kept, as `blank` shows below.
  EXPECT_EQ(map.at("alpha"), Value(-12));
  EXPECT_EQ(map.at("hex"), Value(31));
  // Read as a 64-bit integer, because a detour through a double would give 9007199254740992.
  EXPECT_EQ(map.at("big").asInt64(), 9007199254740993LL);
  EXPECT_EQ(map.at("real"), Value(2500.0));
  EXPECT_EQ(map.at("plusReal"), Value(0.25));
  EXPECT_EQ(map.at("yes"), Value(true));
  EXPECT_EQ(map.at("no"), Value(false));
  // A date is kept as its text, and `<data>` is decoded into a string. The line breaks inside the
  // base64 do not count: `aGVs` and `bG8=` together give "hello".
  EXPECT_EQ(map.at("when"), Value("2024-01-02T03:04:05Z"));
  EXPECT_EQ(map.at("bytes"), Value("hello"));
  EXPECT_EQ(map.at("blank"), Value("  "));
  EXPECT_EQ(map.at("empty"), Value(""));
  EXPECT_EQ(map.at("cdata"), Value("<raw> & "));
  const ValueVector& list = map.at("list").asValueVector();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0], Value(1));
  EXPECT_EQ(list[1].asValueMap().at("k"), Value("v"));
  EXPECT_EQ(list[2], Value(ValueVector{}));
  EXPECT_EQ(map.at("inner"), Value(ValueMap{}));
  EXPECT_EQ(plistLogLines(), 0u);
}

// The entries are a=1, b=2, a=3. The second `a` overwrites the value in place, giving a=3, b=2,
// and not b=2, a=3.
TEST_F(PlistFixture, ARepeatedKeyKeepsItsFirstPlaceAndTakesTheLastValue) {
  ValueMap map =
      Plist::parseMap(plistDocument("<dict><key>a</key><integer>1</integer><key>b</key><integer>2</integer>"
                                    "<key>a</key><integer>3</integer></dict>"));
  EXPECT_EQ(keysOf(map), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(map.at("a"), Value(3));
}

TEST_F(PlistFixture, AcceptsABareRootValueAndUtf16Text) {
  EXPECT_EQ(Plist::parseMap("<dict><key>k</key><string>v</string></dict>").at("k"), Value("v"));
  std::string utf8 = plistDocument("<array><string>é</string></array>");
  std::string utf16 = "\xFF\xFE";  // little-endian, with its byte order mark
  // Each ASCII character becomes two bytes, the low one first and then a zero. The accented letter
  // is added by hand as E9 00, since in this source file it is two UTF-8 bytes.
  for (unsigned char c : std::string("<?xml version=\"1.0\" encoding=\"UTF-16\"?><plist><array><string>")) {
    utf16 += static_cast<char>(c);
    utf16 += '\0';
  }
  utf16 += "\xE9";
  utf16 += '\0';
  for (char c : std::string("</string></array></plist>")) {
    utf16 += c;
    utf16 += '\0';
  }
  EXPECT_EQ(Plist::parseVector(utf8), Plist::parseVector(utf16));
  // Needed besides the comparison above, which would also hold if both texts failed to parse and
  // gave empty vectors.
  EXPECT_EQ(Plist::parseVector(utf16).at(0), Value("é"));
}

struct MalformedCase {
  const char* name;
  // A `std::string` and not a plain pointer, because one case has a zero byte in the middle.
  std::string text;
  const char* reason;  // a fragment of the one log line
};

void PrintTo(const MalformedCase& c, std::ostream* out) {
  *out << c.name;
}

class PlistMalformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(PlistMalformed, GivesAnEmptyResultAndExactlyOneLogLine) {
  const MalformedCase& c = GetParam();
  LogCapture::clear();
  // The second argument names the source in the log; the line is expected to contain it followed
  // by a colon.
  EXPECT_TRUE(Plist::parseMap(c.text, "case").empty());
  auto lines = LogCapture::lines();
  // Has to stop the test on failure, as the checks below read the first line.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].tag, "Plist");
  EXPECT_NE(lines[0].text.find("case: "), std::string::npos) << lines[0].text;
  EXPECT_NE(lines[0].text.find(c.reason), std::string::npos) << lines[0].text;
}

// The cases go from text that is no XML, through a wrong structure, to wrong content of single
// elements. `BinaryJunk` gives its length of 12 so that the bytes after the zero are kept.
// 9223372036854775808 is 2^63, one more than a signed 64-bit integer holds. `+-1` makes sure that
// accepting a leading plus does not let a second sign through. In `DeepInsideADict` the dictionary
// takes up one level itself, so `kMaxDepth` arrays within it are one too many. `VeryDeep` has to
// end in the same log line rather than exhaust the stack.
INSTANTIATE_TEST_SUITE_P(
    Table, PlistMalformed,
    ::testing::Values(
        MalformedCase{"Empty", "", "empty"}, MalformedCase{"Blank", " \n\t ", "empty"},
        MalformedCase{"NotXml", "hello there", "not well-formed"},
        MalformedCase{"Truncated", "<plist><dict><key>a</key><string>b", "not well-formed"},
        MalformedCase{"MismatchedTags", "<plist><dict></array></plist>", "not well-formed"},
        MalformedCase{"BinaryJunk", std::string("bplist00\0\x01\x02\xff", 12), "not well-formed"},
        MalformedCase{"NoValue", plistDocument(""), "no value in <plist>"},
        MalformedCase{"TwoValues", plistDocument("<dict/><dict/>"), "more than one value"},
        MalformedCase{"TwoRoots", "<plist><dict/></plist><plist><dict/></plist>", "more than one value"},
        MalformedCase{"KeyWithoutValueAtEnd", plistDocument("<dict><key>a</key></dict>"),
                      "key \"a\" has no value"},
        MalformedCase{"KeyAfterKey", plistDocument("<dict><key>a</key><key>b</key><true/></dict>"),
                      "has no value"},
        MalformedCase{"ValueWithoutKey", plistDocument("<dict><string>v</string></dict>"),
                      "where a <key> belongs"},
        MalformedCase{"UnknownElement", plistDocument("<dict><key>a</key><thing/></dict>"),
                      "unknown element <thing>"},
        MalformedCase{"IntegerNotANumber", plistDocument("<dict><key>a</key><integer>12abc</integer></dict>"),
                      "<integer> holds"},
        MalformedCase{"IntegerEmpty", plistDocument("<dict><key>a</key><integer/></dict>"),
                      "<integer> holds"},
        MalformedCase{"IntegerTooBig",
                      plistDocument("<dict><key>a</key><integer>9223372036854775808</integer></dict>"),
                      "<integer> holds"},
        MalformedCase{"IntegerDoubleSign", plistDocument("<dict><key>a</key><integer>+-1</integer></dict>"),
                      "<integer> holds"},
        MalformedCase{"RealNotANumber", plistDocument("<dict><key>a</key><real>1.2.3</real></dict>"),
                      "<real> holds"},
        MalformedCase{"DataNotBase64", plistDocument("<dict><key>a</key><data>!!!!</data></dict>"),
                      "not base64"},
        MalformedCase{"DataAfterPadding", plistDocument("<dict><key>a</key><data>aA==aA</data></dict>"),
                      "not base64"},
        MalformedCase{"ElementInsideString",
                      plistDocument("<dict><key>a</key><string>x<b/>y</string></dict>"),
                      "<b> inside <string>"},
        MalformedCase{"ElementInsideKey", plistDocument("<dict><key>a<i/></key><true/></dict>"),
                      "<i> inside <key>"},
        MalformedCase{"TextInsideDict", plistDocument("<dict>loose<key>a</key><true/></dict>"),
                      "text inside <dict>"},
        MalformedCase{"TextInsideArray", plistDocument("<array>loose</array>"), "text inside <array>"},
        MalformedCase{"RootIsAnArray", plistDocument("<array><true/></array>"),
                      "holds an array, not a dictionary"},
        MalformedCase{"RootIsAString", plistDocument("<string>x</string>"), "holds a single value"},
        MalformedCase{"DeepInsideADict",
                      plistDocument("<dict><key>a</key>" + nestedArrays(Plist::kMaxDepth) + "</dict>"),
                      "nested deeper than"},
        MalformedCase{"VeryDeep", plistDocument(nestedArrays(200000)), "nested deeper than"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlistFixture, NestingUpToTheLimitIsAcceptedAndOneMoreIsNot) {
  Value deepest = Plist::parseValue(plistDocument(nestedArrays(Plist::kMaxDepth)));
  int depth = 0;
  // Follows the first element down and counts levels. The innermost array is empty and is counted
  // by hand, because `break` skips the loop's own increment. For two levels, the outer array gives
  // 1 and the inner one 2. A failed parse gives null, which is no vector, so the count would stay
  // 0.
  for (const Value* level = &deepest; level->getType() == Value::Type::Vector; ++depth) {
    if (level->asValueVector().empty()) {
      ++depth;
      break;
    }
    level = &level->asValueVector()[0];
  }
  EXPECT_EQ(depth, Plist::kMaxDepth);
  EXPECT_EQ(plistLogLines(), 0u);
  EXPECT_TRUE(Plist::parseValue(plistDocument(nestedArrays(Plist::kMaxDepth + 1))).isNull());
  EXPECT_EQ(plistLogLines(), 1u);
}

TEST_F(PlistFixture, MissingUnreadableAndEmptyFilesGiveEmptyResultsAndOneLineEach) {
  // A path that does not exist, a directory, and a file of no bytes. All three must look the same
  // to a caller: an empty or null result, and one line that names the path.
  const std::string paths[] = {dir / "missing.plist", dir.path(), dir.write("empty.plist", "")};
  for (const std::string& path : paths) {
    LogCapture::clear();
    EXPECT_TRUE(Plist::readMap(path).empty()) << path;
    EXPECT_TRUE(Plist::readVector(path).empty()) << path;
    EXPECT_TRUE(Plist::readValue(path).isNull()) << path;
    EXPECT_EQ(plistLogLines(), 3u) << path;
    EXPECT_TRUE(LogCapture::contains(path, "Plist"));
  }
}

TEST_F(PlistFixture, WrittenFilesReadBackEqualThroughOurReader) {
  ValueMap original = richMap();
  std::string path = dir / "round.plist";
  ASSERT_TRUE(Plist::writeMap(original, path));
  ValueMap back = Plist::readMap(path);
  EXPECT_EQ(back, original);
  // Checked apart from the equality above, so that the written order is certain to survive.
  EXPECT_EQ(keysOf(back), keysOf(original));
  // The writer has to keep 3.0 recognisable as a real; written as an integer it would come back
  // with another type.
  EXPECT_EQ(back.at("whole real").getType(), Value::Type::Double);
  EXPECT_EQ(plistLogLines(), 0u);

  ValueVector list{Value("a"), Value(1), Value(ValueVector{})};
  // The root may be an array as well, and the same path is used again, so the new file has to
  // replace the dictionary written before.
  ASSERT_TRUE(Plist::writeValue(Value(list), path));
  EXPECT_EQ(Plist::readVector(path), list);
}

TEST_F(PlistFixture, WrittenFilesHaveTheStandardHeaderAndLayout) {
  std::string text =
      Plist::serialize(Value(ValueMap{{"k", Value(ValueVector{Value(true)})}, {"e", ValueMap{}}}));
  // Compared character by character. The root value is not indented, each level below it adds one
  // tab, and an empty dictionary is written as a single closed tag. `k` stays before `e`, as it
  // was given.
  EXPECT_EQ(text,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
            "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
            "<plist version=\"1.0\">\n"
            "<dict>\n"
            "\t<key>k</key>\n"
            "\t<array>\n"
            "\t\t<true/>\n"
            "\t</array>\n"
            "\t<key>e</key>\n"
            "\t<dict/>\n"
            "</dict>\n"
            "</plist>\n");
}

TEST_F(PlistFixture, TextXmlCannotCarryIsReplacedAndNullsLeftOutWithOneLineEach) {
  // The literal is split because a hex escape takes in all hex digits that follow, and `b` is one.
  // The length 4 counts a, 01, b and 1F.
  ValueMap map{{"control", std::string("a\x01"
                                       "b\x1f",
                                       4)},
               {"broken utf8", std::string("ok\xC3(\xED\xA0\x80\xFF", 8)},
               {"nothing", Value()},
               {"list", Value(ValueVector{Value(), Value(1)})},
               {"fine", "yes"}};
  std::string path = dir / "sanitized.plist";
  ASSERT_TRUE(Plist::writeMap(map, path));
  // Several characters are replaced in two strings, but they are reported in one line for the
  // whole document. The same goes for the two nulls, one in the map and one in the list.
  EXPECT_EQ(LogCapture::count("U+FFFD", "Plist"), 1u);
  EXPECT_EQ(LogCapture::count("left out 2 null", "Plist"), 1u);
  LogCapture::clear();
  ValueMap back = Plist::readMap(path);
  EXPECT_EQ(plistLogLines(), 0u);
  EXPECT_EQ(back.at("control"), Value("a\uFFFD"
                                      "b\uFFFD"));
  // One replacement for each bad byte: one for C3, then the bracket, then three for ED A0 80 and
  // one for FF.
  EXPECT_EQ(back.at("broken utf8"), Value("ok\uFFFD(\uFFFD\uFFFD\uFFFD\uFFFD"));
  EXPECT_FALSE(back.contains("nothing"));
  // Leaving out the null moves the later elements of a list up, so 1 is now at index 0.
  EXPECT_EQ(back.at("list"), Value(ValueVector{Value(1)}));
  EXPECT_EQ(back.at("fine"), Value("yes"));
}

// Keys that differ only in bytes XML cannot carry come out alike: the file holds the one key a
// reader keeps (the first place, the last value), so that it reads back as it was written.
TEST_F(PlistFixture, KeysThatComeOutAlikeAreWrittenOnceWithTheLastValue) {
  // FF and 01 both become U+FFFD, so the first and third keys end up the same. The result has that
  // key first, with the value 3, and then `b`.
  ValueMap map{{std::string("a\xFF", 2), Value(1)}, {"b", Value(2)}, {std::string("a\x01", 2), Value(3)}};
  std::string written = Plist::serialize(Value(map));
  EXPECT_EQ(LogCapture::count("alike", "Plist"), 1u);
  std::size_t keys = 0;
  // Counts the opening tags in the text itself. Parsing would merge repeated keys and so hide a
  // key written twice.
  for (std::size_t at = written.find("<key>"); at != std::string::npos; at = written.find("<key>", at + 1))
    ++keys;
  EXPECT_EQ(keys, 2u) << written;
  Value back = Plist::parseValue(written, "written");
  EXPECT_EQ(back, Value(ValueMap{{"a\uFFFD", Value(3)}, {"b", Value(2)}}));
  // Writing what was read gives the same text again, so the replacement settles after one pass.
  EXPECT_EQ(Plist::serialize(back), written);
}

TEST_F(PlistFixture, AFailedWriteReturnsFalseWithOneLineAndLeavesNoFile) {
  EXPECT_FALSE(Plist::writeMap(ValueMap{{"a", 1}}, dir / "no/such/dir/x.plist"));
  EXPECT_EQ(LogCapture::count("no/such/dir/x.plist", "Plist"), 1u);
  // Not even the first missing directory may have been created by the attempt.
  EXPECT_FALSE(std::filesystem::exists(dir / "no"));
}

// Other plist tools must read what we write, and we must read what they write.
TEST_F(PlistFixture, PythonPlistlibReadsOurFilesWithTheirValuesAndOrder) {
  std::string plist = dir / "for python.plist";
  ASSERT_TRUE(Plist::writeMap(richMap(), plist));
  // The script compares types as well as values, because in Python `True == 1` and `3 == 3.0`
  // hold. It compares the key order separately, as equal dictionaries may differ in order. Any
  // problem is printed and turns into exit status 1.
  std::string script = dir.write("check.py", R"(import math, plistlib, sys
with open(sys.argv[1], 'rb') as f:
    d = plistlib.load(f)
inner = {'z': 1, 'a': [], 'm': {}}
expected = {
    'zeta': 'first',
    'markup & <tags> "quoted" \'single\' ]]>': 'a < b && c > d',
    'unicode': 'Grüße, Ёлка, 🐸, 日本',
    'lines': 'one\ntwo\r\nthree\ttab',
    'blank': '   ',
    'empty': '',
    'int': 42,
    'negative': -7,
    'big': 9007199254740993,
    'real': 2.5,
    'whole real': 3.0,
    'tiny': 1e-300,
    'yes': True,
    'no': False,
    'list': [1, 'two', inner, [False]],
    'alpha': inner,
}
problems = []
if list(d.keys()) != list(expected.keys()):
    problems.append('order %r' % list(d.keys()))
if list(d['alpha'].keys()) != ['z', 'a', 'm']:
    problems.append('inner order %r' % list(d['alpha'].keys()))
for key, want in expected.items():
    got = d.get(key)
    if got != want or type(got) is not type(want):
        problems.append('%r: got %r want %r' % (key, got, want))
print('\n'.join(problems))
sys.exit(1 if problems else 0)
)");
  // The command runs through a shell, so the paths are quoted; the file name has a space in it on
  // purpose to need that.
  std::string command = "python3 '" + script + "' '" + plist + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << testsupport::fileText(plist);
}

TEST_F(PlistFixture, ReadsWhatPythonPlistlibWrites) {
  std::string plist = dir / "from python.plist";
  // `sort_keys=False` matters: `plistlib` sorts keys by default, and the order b, a, c, e checked
  // below would be lost.
  std::string script = dir.write("write.py", R"(import plistlib, sys
d = {'b': 'x & <y>', 'a': [1, 2.5, True, {'n': 'Ünï'}], 'c': b'\x00\x01bytes', 'e': {}}
with open(sys.argv[1], 'wb') as f:
    plistlib.dump(d, f, sort_keys=False)
)");
  std::string command = "python3 '" + script + "' '" + plist + "'";
  // Stops the test if the script failed, since there would then be no file to read.
  ASSERT_EQ(std::system(command.c_str()), 0);
  ValueMap map = Plist::readMap(plist);
  EXPECT_EQ(keysOf(map), (std::vector<std::string>{"b", "a", "c", "e"}));
  EXPECT_EQ(map.at("b"), Value("x & <y>"));
  EXPECT_EQ(map.at("a"),
            Value(ValueVector{Value(1), Value(2.5), Value(true), Value(ValueMap{{"n", "Ünï"}})}));
  // Seven bytes, starting with a zero, so the length has to be given. The literal is split to keep
  // the `b` out of the hex escape.
  EXPECT_EQ(map.at("c"), Value(std::string("\0\x01"
                                           "bytes",
                                           7)));
  EXPECT_EQ(map.at("e"), Value(ValueMap{}));
  EXPECT_EQ(plistLogLines(), 0u);
}
