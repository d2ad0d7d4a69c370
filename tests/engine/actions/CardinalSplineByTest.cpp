/*
 * Checks a spline move whose control points are offsets from the node's position at the start. The
 * progress is split evenly over the segments, so the tests can work out which point belongs to
 * which progress value. Most set a position, start the action through the hand-driven fixture and
 * call update() with an exact progress, without a frame clock. The parameterized tests run at
 * three tensions, because passing through the points and reversing must not depend on the tension.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ActionTestSupport.h"
#include "engine/actions/CardinalSplineBy.h"
#include "engine/actions/MoveActions.h"
#include "engine/base/Log.h"

namespace {

using namespace engine;

// The balloon's rise: offsets from the start, swinging left, right and left.
const std::vector<Vec2> kPath = {{0, 0}, {-45, 320}, {45, 640}, {-45, 790}};
// Away from the origin, so treating offsets as absolute positions would fail.
const Vec2 kStart(200, -60);

void expectNear(const Vec2& actual, const Vec2& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-2);
  EXPECT_NEAR(actual.y, expected.y, 1e-2);
}

class CardinalSplineByTest : public actionstest::HandDrivenTest, public ::testing::WithParamInterface<float> {
 protected:
  float tension() const { return GetParam(); }
};

TEST_P(CardinalSplineByTest, PassesEachControlPointAtItsSegmentBoundary) {
  node().setPosition(kStart);
  CardinalSplineBy* spline = start(CardinalSplineBy::create(10, PointArray::create(kPath), tension()));
  for (std::size_t k = 0; k < kPath.size(); ++k) {
    // Four points make three segments, so point k is reached at k/3: point 1 at 1/3, the last at
    // 1. The 3 must follow the length of kPath.
    spline->update(static_cast<float>(k) / 3);
    expectNear(node().getPosition(), kStart + kPath[k]);
  }
}

TEST_P(CardinalSplineByTest, ReverseRetracesTheCurveBackToTheStart) {
  node().setPosition(kStart);
  CardinalSplineBy* forward = CardinalSplineBy::create(10, PointArray::create(kPath), tension());
  CardinalSplineBy* back = forward->reverse();
  for (float t : {0.1f, 0.5f, 0.8f}) {
    node().setPosition(kStart);
    start(forward)->update(t);
    Vec2 forwardAt = node().getPosition();
    // The reverse starts where the forward curve ends: (200, -60) plus (-45, 790) is (155, 730).
    node().setPosition(kStart + kPath.back());
    // Forward at 0.1 and backward at 0.9 must be the same place on the curve.
    start(back)->update(1 - t);
    expectNear(node().getPosition(), forwardAt);
  }
  // `back` is still started from the last round, so it can simply be taken to its end.
  back->update(1);
  expectNear(node().getPosition(), kStart);
}

INSTANTIATE_TEST_SUITE_P(Tensions, CardinalSplineByTest, ::testing::Values(0.0f, 0.5f, 1.0f));

class CardinalSplineShapeTest : public actionstest::HandDrivenTest {};

TEST_F(CardinalSplineShapeTest, TensionZeroBendsAndTensionOneRunsStraight) {
  // Three points in an L: a round curve leaves the straight line between the first two.
  std::vector<Vec2> corner = {{0, 0}, {100, 0}, {100, 100}};
  node().setPosition(0, 0);
  // With two segments, progress 0.25 is halfway along the first. The straight line would be at
  // (50, 0) there, so a y away from 0 shows the bend.
  start(CardinalSplineBy::create(2, PointArray::create(corner), 0))->update(0.25f);
  EXPECT_GT(std::abs(node().getPositionY()), 1);
  node().setPosition(0, 0);
  start(CardinalSplineBy::create(2, PointArray::create(corner), 1))->update(0.25f);
  expectNear(node().getPosition(), {50, 0});
}

TEST_F(CardinalSplineShapeTest, EqualTimePerSegmentWhateverTheirLengths) {
  std::vector<Vec2> uneven = {{0, 0}, {10, 0}, {1000, 0}};
  node().setPosition(0, 0);
  start(CardinalSplineBy::create(2, PointArray::create(uneven), 0));
  // One of two seconds is the end of the first segment. The node is then at x = 10, although that
  // is only 1% of the whole length.
  advance(1);
  expectNear(node().getPosition(), {10, 0});
}

TEST_F(CardinalSplineShapeTest, AddsUpWithOtherMovesAndCopiesItsPoints) {
  PointArray* points = PointArray::create({{0, 0}, {0, 100}});
  node().setPosition(0, 0);
  CardinalSplineBy* spline = start(CardinalSplineBy::create(1, points, 1));
  points->addControlPoint({500, 500});  // no effect on the action made before
  MoveBy* drift = MoveBy::create(1, {30, 0});
  // Started directly, because start() keeps track of a single action and that is the spline.
  drift->startWithTarget(&node());
  spline->update(1);
  drift->update(1);
  // Each action adds its own change to the current position: 30 in x from the move and 100 in y
  // from the spline. Setting absolute positions would lose one of them.
  expectNear(node().getPosition(), {30, 100});
}

TEST_F(CardinalSplineShapeTest, OnePointHoldsTheNodeAndNoPointsAreRefused) {
  node().setPosition(5, 5);
  start(CardinalSplineBy::create(1, PointArray::create({{2, 3}}), 0))->update(0.5f);
  // A single point is a constant offset: (5, 5) plus (2, 3), here at progress 0.5.
  expectNear(node().getPosition(), {7, 8});
  EXPECT_EQ(CardinalSplineBy::create(1, PointArray::create(), 0), nullptr);
  EXPECT_EQ(CardinalSplineBy::create(1, nullptr, 0), nullptr);
  EXPECT_EQ(LogCapture::count("needs at least one control point"), 2u);
}

}  // namespace
