/*
 * Checks that rectangles count their edges as inside or touching, and that affine transforms
 * compose, invert and map rectangles.
 */
#include "engine/base/Geometry.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Geometry, RectContainsItsEdges) {
  Rect r(10, 20, 30, 40);
  EXPECT_TRUE(r.containsPoint({10, 20}));
  EXPECT_TRUE(r.containsPoint({40, 60}));
  EXPECT_FALSE(r.containsPoint({40.01f, 60}));
  EXPECT_TRUE(r.intersectsRect(Rect(40, 60, 5, 5)));
  EXPECT_FALSE(r.intersectsRect(Rect(41, 60, 5, 5)));
}

TEST(Geometry, TransformComposesAndInverts) {
  AffineTransform scale{2, 0, 0, 3, 0, 0};
  AffineTransform move{1, 0, 0, 1, 5, 7};
  AffineTransform both = move.after(scale);  // scale first, then move
  // The scale takes (1, 1) to (2, 3) and the move adds (5, 7), giving (7, 10); the opposite order
  // would give (12, 24).
  Vec2 p = both.apply(Vec2(1, 1));
  EXPECT_FLOAT_EQ(p.x, 7);
  EXPECT_FLOAT_EQ(p.y, 10);
  Vec2 back = both.inverted().apply(p);
  EXPECT_NEAR(back.x, 1, 1e-5);
  EXPECT_NEAR(back.y, 1, 1e-5);
  Rect box = scale.apply(Rect(0, 0, 1, 1));
  EXPECT_EQ(box, Rect(0, 0, 2, 3));
}
