/*
 * Tests easing in two layers: the plain curve functions from progress to progress, and the ease
 * actions that apply such a curve to an inner action. The curve table gives hand-computed values,
 * and further tests pin the end points and the symmetry between in and out curves. The action
 * table wraps a one-second move by 100 in each ease, so the node's x reads directly as the eased
 * progress in percent. Reversing is checked by comparing positions at t on the way out and at 1 -
 * t on the way back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "ActionTestSupport.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/Easing.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/RepeatActions.h"
#include "engine/base/Log.h"

namespace {

using namespace engine;

// A curve, a point and its value there.
struct CurvePoint {
  std::string name;
  // A std::function, so the table can mix the plain easing functions with the lambdas that fix a
  // rate.
  std::function<float(float)> curve;
  float t;
  float expected;
};
void PrintTo(const CurvePoint& c, std::ostream* out) {
  *out << c.name;
}

// The rated curves take a second argument; these bind it so that they fit the one-argument form of
// the table.
const auto kIn2 = [](float t) { return easing::in(t, 2); };
const auto kOut2 = [](float t) { return easing::out(t, 2); };
const auto kInOut2 = [](float t) { return easing::inOut(t, 2); };
const auto kIn3 = [](float t) { return easing::in(t, 3); };

// Worked values: out with rate 2 at 0.1 is 1 - 0.9² = 0.19; in-out with rate 2 at 0.25 is half of
// 0.5², so 0.125, and at 0.75 it is 1 - 0.125. Exponential in at 0.5 is 2^-5 = 0.03125, and sine
// in at 0.5 is 1 - cos 45° = 0.29289.
const CurvePoint kCurvePoints[] = {
    {"InRate2", kIn2, 0.5f, 0.25f},
    {"InRate3", kIn3, 0.5f, 0.125f},
    {"OutRate2", kOut2, 0.5f, 0.75f},
    {"OutRate2Early", kOut2, 0.1f, 0.19f},
    {"InOutRate2FirstQuarter", kInOut2, 0.25f, 0.125f},
    {"InOutRate2Middle", kInOut2, 0.5f, 0.5f},
    {"InOutRate2LastQuarter", kInOut2, 0.75f, 0.875f},
    {"ExponentialInMiddle", easing::exponentialIn, 0.5f, 0.03125f},
    {"ExponentialOutMiddle", easing::exponentialOut, 0.5f, 0.96875f},
    {"ExponentialInOutQuarter", easing::exponentialInOut, 0.25f, 0.015625f},
    {"ExponentialInOutMiddle", easing::exponentialInOut, 0.5f, 0.5f},
    {"SineInMiddle", easing::sineIn, 0.5f, 0.29289322f},
    {"SineOutMiddle", easing::sineOut, 0.5f, 0.70710678f},
    {"SineInOutQuarter", easing::sineInOut, 0.25f, 0.14644661f},
    {"SineInOutMiddle", easing::sineInOut, 0.5f, 0.5f},
};

class EasingCurveTest : public ::testing::TestWithParam<CurvePoint> {};

TEST_P(EasingCurveTest, HasItsValueAtThePoint) {
  EXPECT_NEAR(GetParam().curve(GetParam().t), GetParam().expected, 1e-5);
}

TEST_P(EasingCurveTest, StartsAtZeroAndEndsAtOneExactly) {
  // Compared exactly, with no tolerance. The formula 2^(10(t - 1)) alone would give about 0.001 at
  // t = 0, so the exponential curves have to meet their ends precisely.
  EXPECT_EQ(GetParam().curve(0), 0);
  EXPECT_EQ(GetParam().curve(1), 1);
}

INSTANTIATE_TEST_SUITE_P(Curves, EasingCurveTest, ::testing::ValuesIn(kCurvePoints),
                         [](const auto& info) { return info.param.name; });

TEST(EasingMirrorTest, EachOutCurveMirrorsItsInCurveAndInOutMirrorsItself) {
  for (float t : {0.1f, 0.3f, 0.5f, 0.8f}) {
    // For example at t = 0.1: out gives 0.19, in at 0.9 gives 0.81, and 1 - 0.81 is 0.19.
    EXPECT_NEAR(kOut2(t), 1 - kIn2(1 - t), 1e-5) << t;
    EXPECT_NEAR(easing::exponentialOut(t), 1 - easing::exponentialIn(1 - t), 1e-5) << t;
    EXPECT_NEAR(easing::sineOut(t), 1 - easing::sineIn(1 - t), 1e-5) << t;
    EXPECT_NEAR(kInOut2(t), 1 - kInOut2(1 - t), 1e-5) << t;
    EXPECT_NEAR(easing::exponentialInOut(t), 1 - easing::exponentialInOut(1 - t), 1e-5) << t;
    EXPECT_NEAR(easing::sineInOut(t), 1 - easing::sineInOut(1 - t), 1e-5) << t;
  }
}

// An ease action over a 1 s move by 100: where it is at t = 0.5, and that its reverse retraces it.
struct EaseCase {
  std::string name;
  // Wraps the given action in the ease; the refusal test also passes it null and an endless
  // action.
  std::function<ActionEase*(ActionInterval*)> make;
  // 100 times the curve's value at 0.5.
  float xAtMiddle;
};
void PrintTo(const EaseCase& c, std::ostream* out) {
  *out << c.name;
}

// EaseIn with rate 2 reaches 0.5² of the way, so 25, and EaseOut mirrors it at 75. The in-out
// kinds are at 50 whatever their rate, because they are symmetric about the middle.
const EaseCase kEaseCases[] = {
    {"EaseIn", [](ActionInterval* a) { return EaseIn::create(a, 2); }, 25},
    {"EaseOut", [](ActionInterval* a) { return EaseOut::create(a, 2); }, 75},
    {"EaseInOut", [](ActionInterval* a) { return EaseInOut::create(a, 3); }, 50},
    {"EaseExponentialIn", [](ActionInterval* a) { return EaseExponentialIn::create(a); }, 3.125f},
    {"EaseExponentialOut", [](ActionInterval* a) { return EaseExponentialOut::create(a); }, 96.875f},
    {"EaseExponentialInOut", [](ActionInterval* a) { return EaseExponentialInOut::create(a); }, 50},
    {"EaseSineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }, 29.289322f},
    {"EaseSineOut", [](ActionInterval* a) { return EaseSineOut::create(a); }, 70.710678f},
    {"EaseSineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); }, 50},
};

class EaseActionTest : public actionstest::HandDrivenTest, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(EaseActionTest, BendsTheProgressOfItsAction) {
  node().setPosition(0, 0);
  ActionEase* ease = start(GetParam().make(MoveBy::create(1, {100, 0})));
  // Easing bends the progress, not the length: the duration is the inner action's.
  EXPECT_FLOAT_EQ(ease->getDuration(), 1);
  ease->update(0.5f);
  EXPECT_NEAR(node().getPositionX(), GetParam().xAtMiddle, 1e-3);
  ease->update(1);
  EXPECT_FLOAT_EQ(node().getPositionX(), 100);
}

TEST_P(EaseActionTest, ReverseRetracesThePathBackwardsInTime) {
  node().setPosition(0, 0);
  ActionEase* forward = GetParam().make(MoveBy::create(1, {100, 0}));
  // Taken before `forward` has been started, so reversing may not rely on a target or a start
  // position.
  ActionEase* back = forward->reverse();
  ASSERT_NE(back, nullptr);
  for (float t : {0.2f, 0.5f, 0.9f}) {
    node().setPosition(0, 0);
    start(forward)->update(t);
    float forwardX = node().getPositionX();
    node().setPosition(100, 0);
    // For EaseIn with rate 2 and t = 0.2, the way out is at x = 4. The way back starts from 100
    // and at 0.8 must have covered 96, which is an ease-out of the opposite move.
    start(back)->update(1 - t);
    EXPECT_NEAR(node().getPositionX(), forwardX, 1e-3) << t;
  }
}

TEST_P(EaseActionTest, NullAndEndlessActionsAreRefused) {
  EXPECT_EQ(GetParam().make(nullptr), nullptr);
  // RepeatForever never finishes, so there is no end to which a progress from 0 to 1 could be
  // mapped.
  EXPECT_EQ(GetParam().make(RepeatForever::create(MoveBy::create(1, {1, 0}))), nullptr);
  EXPECT_TRUE(LogCapture::contains("cannot ease an endless action"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, EaseActionTest, ::testing::ValuesIn(kEaseCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
