/*
 * Checks two pieces of window arithmetic by table: areaIn picks the part of a window that the
 * frame fills, and centredIn puts a frame of another size in the middle of such an area. Origin
 * and size are compared field by field with exact equality, so the tables also fix how halves are
 * rounded.
 */
#include "FrameShape.h"

#include <gtest/gtest.h>

#include "shell/CaseName.h"

namespace {

using shelltest::PrintTo;

struct Shape {
  const char* name;
  engine::Size window;
  engine::Rect area;
};

class FrameShapeTest : public ::testing::TestWithParam<Shape> {};

TEST_P(FrameShapeTest, TheFrameFillsLandscapeWindowsAndIsLetterboxedOutsideThem) {
  engine::Rect area = FrameShape::areaIn(GetParam().window);
  EXPECT_EQ(area.origin.x, GetParam().area.origin.x);
  EXPECT_EQ(area.origin.y, GetParam().area.origin.y);
  EXPECT_EQ(area.size.width, GetParam().area.size.width);
  EXPECT_EQ(area.size.height, GetParam().area.size.height);
}

// Windows from 4:3 to 21:9 are filled. UprightPhone: 640 wide at 4:3 is 480 high, leaving (960 -
// 480) / 2 = 240 above. WiderThanTwentyOneToNine: 800 * 21 / 9 = 1866.67 becomes 1866, leaving 67
// at each side. Square has 87.5 above and keeps 87. Design is a hair narrower than 4:3 (852 * 3 /
// 4 = 639) and still has to fill its window.
INSTANTIATE_TEST_SUITE_P(Windows, FrameShapeTest,
                         ::testing::Values(Shape{"Design", {852, 640}, {0, 0, 852, 640}},
                                           Shape{"FourToThree", {800, 600}, {0, 0, 800, 600}},
                                           Shape{"Wide", {1280, 720}, {0, 0, 1280, 720}},
                                           Shape{"TwentyOneToNine", {2100, 900}, {0, 0, 2100, 900}},
                                           Shape{"UprightPhone", {640, 960}, {0, 240, 640, 480}},
                                           Shape{"UprightSmall", {480, 800}, {0, 220, 480, 360}},
                                           Shape{"Square", {700, 700}, {0, 87, 700, 525}},
                                           Shape{"WiderThanTwentyOneToNine", {2000, 800}, {67, 0, 1866, 800}},
                                           Shape{"Strip", {3000, 300}, {1150, 0, 700, 300}}),
                         shelltest::CaseName());

// A screen kept through a resize is shown in the middle of the window's frame area.
struct Placing {
  const char* name;
  engine::Size frame;
  engine::Rect area;
  engine::Rect shown;
};

class FramePlacingTest : public ::testing::TestWithParam<Placing> {};

TEST_P(FramePlacingTest, AKeptFrameIsShownInTheMiddleOfTheArea) {
  engine::Rect shown = FrameShape::centredIn(GetParam().frame, GetParam().area);
  EXPECT_EQ(shown.origin.x, GetParam().shown.origin.x);
  EXPECT_EQ(shown.origin.y, GetParam().shown.origin.y);
  EXPECT_EQ(shown.size.width, GetParam().shown.size.width);
  EXPECT_EQ(shown.size.height, GetParam().shown.size.height);
}

// The area's own origin is added to half the space left over: InsideBands gives 240 + (480 - 275)
// / 2 = 342.5, cut to 342.
INSTANTIATE_TEST_SUITE_P(
    Frames, FramePlacingTest,
    ::testing::Values(Placing{"Filling", {852, 640}, {0, 0, 852, 640}, {0, 0, 852, 640}},
                      Placing{"WideInDesign", {852, 365}, {0, 0, 852, 640}, {0, 137, 852, 365}},
                      Placing{"DesignInWide", {852, 640}, {0, 0, 1493, 640}, {320, 0, 852, 640}},
                      Placing{"InsideBands", {640, 275}, {0, 240, 640, 480}, {0, 342, 640, 275}},
                      Placing{"InsideSideBands", {1000, 800}, {67, 0, 1866, 800}, {500, 0, 1000, 800}}),
    shelltest::CaseName());

}  // namespace
