/*
 * Checks Value's conversions, its equality and copying, and the insertion order of ValueMap. The
 * conversions run from a table in which each row gives one value and its expected text, int,
 * double and bool. The container tests then show that lookups leave a map unchanged in order, that
 * copies share nothing, and that 64-bit integers keep their exact value or saturate.
 */
#include "engine/base/Value.h"

#include <climits>

#include <gtest/gtest.h>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

struct ConversionCase {
  Value value;
  std::string text;
  int integer;
  double real;
  bool flag;
};

void PrintTo(const ConversionCase& c, std::ostream* out) {
  // Indexed by the numeric value of the type, so the names must stay in the order of Value::Type.
  static const char* const kTypeNames[] = {"null", "bool", "int", "double", "string", "vector", "map"};
  *out << kTypeNames[static_cast<int>(c.value.getType())] << " \"" << c.text << "\"";
}

class ValueConversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ValueConversion, GivesTheGameExpectedForms) {
  const ConversionCase& c = GetParam();
  EXPECT_EQ(c.value.asString(), c.text);
  EXPECT_EQ(c.value.asInt(), c.integer);
  EXPECT_DOUBLE_EQ(c.value.asDouble(), c.real);
  EXPECT_EQ(c.value.asBool(), c.flag);
}

// Numbers are cut towards zero, so -2.5 gives -2. Text is read up to the first character that
// doesn't fit: "12abc" gives 12 and "abc" gives 0. Text too large for an int saturates at
// 2147483647 while its double keeps 99999999999. Text is false when it is empty, "0" or "false";
// "abc" and "true" are true although their int is 0.
INSTANTIATE_TEST_SUITE_P(
    Table, ValueConversion,
    ::testing::Values(
        ConversionCase{Value(), "", 0, 0, false}, ConversionCase{Value(true), "true", 1, 1, true},
        ConversionCase{Value(false), "false", 0, 0, false}, ConversionCase{Value(42), "42", 42, 42, true},
        ConversionCase{Value(-7), "-7", -7, -7, true}, ConversionCase{Value(2.5), "2.5", 2, 2.5, true},
        ConversionCase{Value(-2.5), "-2.5", -2, -2.5, true},
        ConversionCase{Value("12abc"), "12abc", 12, 12, true},
        ConversionCase{Value("3.75"), "3.75", 3, 3.75, true}, ConversionCase{Value("abc"), "abc", 0, 0, true},
        ConversionCase{Value(""), "", 0, 0, false}, ConversionCase{Value("0"), "0", 0, 0, false},
        ConversionCase{Value("false"), "false", 0, 0, false},
        ConversionCase{Value("true"), "true", 0, 0, true}, ConversionCase{Value(" 5"), " 5", 5, 5, true},
        ConversionCase{Value("99999999999"), "99999999999", 2147483647, 99999999999.0, true},
        ConversionCase{Value(ValueVector{Value(1)}), "", 0, 0, false}));

TEST(ValueMapOrder, KeepsInsertionOrderAndPlaceOnReplace) {
  ValueMap map;
  map["zeta"] = 1;
  map["alpha"] = 2;
  map["mid"] = 3;
  // Assigning to a key that exists replaces its value but leaves it second, between "zeta" and
  // "mid".
  map["alpha"] = 20;
  std::vector<std::string> keys;
  for (const auto& [key, value] : map) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid"}));
  EXPECT_EQ(map.at("alpha").asInt(), 20);
  // A missing key reads as a null value through at() and as a null pointer through find().
  EXPECT_TRUE(map.at("missing").isNull());
  EXPECT_EQ(map.find("missing"), nullptr);
}

TEST(ValueMapOrder, EraseKeepsTheRestFindable) {
  // Erasing the first of three entries moves the others forward, so finding "c" afterwards shows
  // that lookups follow the move.
  ValueMap map{{"a", 1}, {"b", 2}, {"c", 3}};
  EXPECT_TRUE(map.erase("a"));
  EXPECT_FALSE(map.erase("a"));
  EXPECT_EQ(map.size(), 2u);
  EXPECT_EQ(map.at("c").asInt(), 3);
  EXPECT_EQ(map.begin()->first, "b");
}

TEST(ValueContainers, CopiesAreDeepAndMutableAccessConverts) {
  ValueMap inner{{"k", "v"}};
  Value original(ValueVector{Value(inner), Value(1)});
  Value copy = original;
  // Writes through two levels of the copy; had the levels been shared, the original would read
  // "changed" as well.
  copy.asValueVector()[0].asValueMap()["k"] = "changed";
  EXPECT_EQ(original.asValueVector()[0].asValueMap().at("k").asString(), "v");
  EXPECT_NE(original, copy);

  Value number(5);
  EXPECT_TRUE(number.asValueMap().empty());  // const view of a non-map is empty
  number.asValueMap()["x"] = 1;
  EXPECT_EQ(number.getType(), Value::Type::Map);
}

TEST(ValueInt64, KeepsIntegersBeyondTheIntRangeAndSaturates) {
  struct Case {
    Value value;
    long long expected;
  };
  // 9007199254740993 is 2^53 + 1, which a double can't hold, so a conversion by way of double
  // would give 9007199254740992. Values beyond the range stop at LLONG_MAX or LLONG_MIN.
  const Case cases[] = {
      {Value(9007199254740993LL), 9007199254740993LL},
      {Value(-5000000000LL), -5000000000LL},
      {Value("123456789012345abc"), 123456789012345LL},
      {Value("99999999999999999999"), LLONG_MAX},
      {Value("-2.9"), -2},
      {Value(1e300), LLONG_MAX},
      {Value(-1e300), LLONG_MIN},
      {Value(true), 1},
      {Value(ValueMap{}), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value.asInt64(), c.expected) << c.value.asString();
  EXPECT_EQ(Value(5000000000LL).asInt(), INT_MAX);
}
