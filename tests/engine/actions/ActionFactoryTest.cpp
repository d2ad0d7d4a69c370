/*
 * Runs the same two checks over a table of action factories: a usable duration is kept, and an
 * unusable one is replaced by zero and logged. Each table row wraps one create() call behind a
 * common signature, so the parameterized tests need to know only the row's name and function. A
 * separate test covers an argument that makes a factory return null.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

#include "engine/actions/Blink.h"
#include "engine/actions/CardinalSplineBy.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/RotateActions.h"
#include "engine/actions/ScaleActions.h"
#include "engine/actions/TintActions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "support/EngineTest.h"

namespace {

using namespace engine;

// Every timed factory with a given duration.
struct TimedFactory {
  // Serves as test name suffix and as the expected start of the log line, as in "MoveBy:
  // duration", so it must equal the class name used in the log.
  std::string name;
  std::function<ActionInterval*(float)> make;
};
// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const TimedFactory& f, std::ostream* out) {
  *out << f.name;
}

// A new row gets both tests at once. The arguments besides the duration must be valid, because a
// null result would break the tests: Blink gets 2 blinks and the spline gets one control point.
const TimedFactory kTimedFactories[] = {
    {"MoveBy",
     [](float d) {
       return MoveBy::create(d, {1, 1});
     }},
    {"MoveTo",
     [](float d) {
       return MoveTo::create(d, {1, 1});
     }},
    {"RotateBy", [](float d) { return RotateBy::create(d, 1); }},
    {"RotateTo", [](float d) { return RotateTo::create(d, 1); }},
    {"ScaleTo", [](float d) { return ScaleTo::create(d, 2); }},
    {"ScaleBy", [](float d) { return ScaleBy::create(d, 2); }},
    {"FadeTo", [](float d) { return FadeTo::create(d, 9); }},
    {"FadeIn", [](float d) { return FadeIn::create(d); }},
    {"FadeOut", [](float d) { return FadeOut::create(d); }},
    {"TintTo", [](float d) { return TintTo::create(d, 1, 2, 3); }},
    {"TintBy", [](float d) { return TintBy::create(d, 1, 2, 3); }},
    {"Blink", [](float d) { return Blink::create(d, 2); }},
    {"DelayTime", [](float d) { return DelayTime::create(d); }},
    {"CardinalSplineBy",
     [](float d) {
       return CardinalSplineBy::create(d, PointArray::create({{0, 0}}), 0);
     }},
};

class ActionFactoryTest : public testsupport::EngineTest,
                          public ::testing::WithParamInterface<TimedFactory> {};

TEST_P(ActionFactoryTest, AnUnusableDurationBecomesZeroWithALogLine) {
  // NaN and infinity stand beside the negative value because a plain `d < 0` test would let both
  // through.
  for (float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    // Cleared per value, so the count of one below belongs to this value alone.
    LogCapture::clear();
    ActionInterval* action = GetParam().make(bad);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->getDuration(), 0);
    EXPECT_EQ(LogCapture::count(GetParam().name + ": duration"), 1u) << bad;
  }
}

TEST_P(ActionFactoryTest, MakesAnAutoreleasedActionWithTheDuration) {
  ActionInterval* action = GetParam().make(1.5f);
  EXPECT_FLOAT_EQ(action->getDuration(), 1.5f);
  // The single reference is the pool's, so the raw pointer is good only until the pool drains.
  EXPECT_EQ(action->getReferenceCount(), 1u);
  EXPECT_TRUE(AutoreleasePool::current().contains(action));
  EXPECT_EQ(action->getTag(), Action::kInvalidTag);
}

INSTANTIATE_TEST_SUITE_P(Factories, ActionFactoryTest, ::testing::ValuesIn(kTimedFactories),
                         [](const auto& info) { return info.param.name; });

class ActionArgumentsTest : public testsupport::EngineTest {};

TEST_F(ActionArgumentsTest, BlinkNeedsAtLeastOneBlink) {
  // Unlike a bad duration, a count of zero is not repaired: the caller gets null.
  EXPECT_EQ(Blink::create(1, 0), nullptr);
  EXPECT_TRUE(LogCapture::contains("Blink: needs at least one blink"));
}

}  // namespace
