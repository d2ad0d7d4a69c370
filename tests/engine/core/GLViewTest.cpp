/*
 * Checks how a GLView maps a window's frame onto a design resolution under FixedHeight, alone and
 * through the director. The parameterized suites run a table of sizes through one body each; the
 * other tests cover call order, rejected sizes, the default view size and resizing under a running
 * screen. A view is given a frame size and a design size, and the visible size and scales follow
 * from both. The default view size is static state that outlives a director reset, so the test
 * that changes it must put it back.
 */
#include "engine/core/GLView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

using engine::GLView;
using engine::ResolutionPolicy;

namespace {

struct ViewCase {
  // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;
  float frameWidth, frameHeight;
  float visibleWidth;
  float scale;
};

class FixedHeightView : public testsupport::EngineTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(FixedHeightView, KeepsTheDesignHeightAndFollowsTheFrameWidth) {
  const ViewCase& c = GetParam();
  GLView* view = GLView::create("test");
  view->setFrameSize(c.frameWidth, c.frameHeight);
  // Only the 640 is kept. The 852 gives way to the frame's shape, which is why Portrait expects a
  // width of 384 (480 / 1.25).
  view->setDesignResolutionSize(852, 640, ResolutionPolicy::FixedHeight);
  director().setOpenGLView(view);
  EXPECT_FLOAT_EQ(director().getVisibleSize().width, c.visibleWidth);
  EXPECT_FLOAT_EQ(director().getVisibleSize().height, 640);
  EXPECT_EQ(director().getWinSize(), director().getVisibleSize());
  EXPECT_EQ(director().getVisibleOrigin(), engine::Vec2(0, 0));
  // The view reports the adjusted size as its design resolution, not the 852x640 it was given.
  EXPECT_EQ(view->getDesignResolutionSize(), director().getVisibleSize());
  EXPECT_FLOAT_EQ(view->getScaleX(), c.scale);
  EXPECT_FLOAT_EQ(view->getScaleY(), c.scale);
}

INSTANTIATE_TEST_SUITE_P(Frames, FixedHeightView,
                         ::testing::Values(ViewCase{"Default", 852, 640, 852, 1},
                                           ViewCase{"FourToThree", 1024, 768, 853.33333f, 1.2f},
                                           ViewCase{"Wide", 1920, 1080, 1137.7778f, 1.6875f},
                                           ViewCase{"Doubled", 1704, 1280, 852, 2},
                                           ViewCase{"Portrait", 480, 800, 384, 1.25f}),
                         [](const auto& info) { return std::string(info.param.name); });

class GLViewTest : public testsupport::EngineTest {};

// Takes the setters in the opposite order to the other tests. At 1280x640 the scale is 1, so a
// width still worked out from the earlier frame would not be 1280.
TEST_F(GLViewTest, FrameSizeChangeAfterTheDesignResolutionRecomputesIt) {
  engine::RefPtr<GLView> view = GLView::create("test");
  view->setDesignResolutionSize(852, 640, ResolutionPolicy::FixedHeight);
  view->setFrameSize(1280, 640);
  EXPECT_FLOAT_EQ(view->getVisibleSize().width, 1280);
}

TEST_F(GLViewTest, UnusableSizesAreIgnored) {
  engine::RefPtr<GLView> view = GLView::create("test");
  view->setFrameSize(852, 640);
  view->setDesignResolutionSize(852, 640, ResolutionPolicy::FixedHeight);
  view->setFrameSize(0, 480);
  // NaN compares false with every number, so a plain "width <= 0" test would let it through; it
  // needs its own case beside the zero.
  view->setFrameSize(std::nanf(""), 480);
  view->setDesignResolutionSize(852, -5, ResolutionPolicy::FixedHeight);
  EXPECT_EQ(view->getFrameSize(), engine::Size(852, 640));
  EXPECT_EQ(view->getVisibleSize(), engine::Size(852, 640));
}

// The first two checks hold only while no earlier test in the process has left another default
// behind.
TEST_F(GLViewTest, TheDefaultViewHasTheSizeTheProgramGivesAndKeepsItAcrossResets) {
  // Test programs give the game's design size before any test runs.
  EXPECT_EQ(engine::Director::getDefaultViewSize(), engine::Size(852, 640));
  EXPECT_EQ(director().getVisibleSize(), engine::Size(852, 640));
  engine::Director::setDefaultViewSize(engine::Size(1024, 768));
  EXPECT_EQ(director().getVisibleSize(), engine::Size(1024, 768));  // at once
  engine::Director::resetForTesting();
  // The reset drops the director's state but not the static default, so the view it has afterwards
  // is 1024x768 again.
  EXPECT_EQ(director().getOpenGLView()->getFrameSize(), engine::Size(1024, 768));
  engine::Director::setDefaultViewSize(engine::Size(0, 768));
  EXPECT_TRUE(engine::LogCapture::contains("default view size 0x768 ignored", "Director"));
  EXPECT_EQ(engine::Director::getDefaultViewSize(), engine::Size(1024, 768));
  // Puts back the size other tests in this program count on; resetForTesting would not undo the
  // change.
  engine::Director::setDefaultViewSize(engine::Size(852, 640));
  EXPECT_EQ(director().getVisibleSize(), engine::Size(852, 640));
}

TEST_F(GLViewTest, FrameToDesignDividesByTheScale) {
  engine::RefPtr<GLView> view = GLView::create("test");
  view->setFrameSize(1704, 1280);
  view->setDesignResolutionSize(852, 640, ResolutionPolicy::FixedHeight);
  // The frame is twice the design in both directions, so (100, 300) is halved to (50, 150).
  EXPECT_EQ(view->frameToDesign({100, 300}), engine::Vec2(50, 150));
  // The far edge counts as inside: a point at exactly the frame's width and height is accepted.
  EXPECT_TRUE(view->isInsideFrame({1704, 1280}));
  EXPECT_FALSE(view->isInsideFrame({-1, 10}));
}

// After a resize the running screen keeps its design size, drawn into the largest frame of its
// shape inside the window's; touches on that frame land on its design points.
struct ResizeCase {
  const char* name;
  engine::Size window, resized;
  engine::Size frame;  // drawn into
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it the
// struct would be shown as raw bytes.
void PrintTo(const ResizeCase& c, std::ostream* out) {
  *out << c.name;
}

class ResizedView : public testsupport::EngineTest, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(ResizedView, KeepsTheDesignSizeInAFrameThatFitsTheWindow) {
  const ResizeCase& c = GetParam();
  GLView* view = GLView::create("test");
  view->setFrameSize(c.window.width, c.window.height);
  view->setDesignResolutionSize(852, 640, ResolutionPolicy::FixedHeight);
  // Taken before the resize, because FixedHeight has already widened or narrowed it: a 1493x640
  // window gives 1493x640, not 852x640.
  const engine::Size design = view->getVisibleSize();
  view->resizeWindowFrame(c.resized.width, c.resized.height);
  EXPECT_EQ(view->getVisibleSize(), design);
  // The frame is in whole pixels. WideToDesign scales by 852 / 1493, and 640 times that is 365.2,
  // so 365; DesignToSmallWide is limited by height, 400 / 640 = 0.625, and 852 times that is
  // 532.5, so 533.
  EXPECT_EQ(view->getFrameSize(), c.frame);
  EXPECT_EQ(view->getWindowFrameSize(), c.resized);
  // Rounding the frame makes the two scales differ slightly, so each is checked against its own
  // side: 852 / 1493 = 0.5707 across but 365 / 640 = 0.5703 down.
  EXPECT_FLOAT_EQ(view->getScaleX(), c.frame.width / design.width);
  EXPECT_FLOAT_EQ(view->getScaleY(), c.frame.height / design.height);
  // The frame's far corner is the design's, across and down.
  engine::Vec2 corner = view->frameToDesign({c.frame.width, c.frame.height});
  EXPECT_FLOAT_EQ(corner.x, design.width);
  EXPECT_FLOAT_EQ(corner.y, design.height);
  EXPECT_TRUE(view->isInsideFrame({c.frame.width, c.frame.height}));
  // One pixel past the frame is outside even where the window goes on, as in DesignToWide, whose
  // frame ends at 852 in a window 1493 wide.
  EXPECT_FALSE(view->isInsideFrame({c.frame.width + 1, c.frame.height}));
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ResizedView,
    ::testing::Values(ResizeCase{"WideToDesign", {1493, 640}, {852, 640}, {852, 365}},
                      ResizeCase{"DesignToWide", {852, 640}, {1493, 640}, {852, 640}},
                      ResizeCase{"DesignToDoubled", {852, 640}, {1704, 1280}, {1704, 1280}},
                      ResizeCase{"DesignToSmallWide", {852, 640}, {1000, 400}, {533, 400}},
                      ResizeCase{"Unchanged", {1280, 720}, {1280, 720}, {1280, 720}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GLViewTest, TheNextScreenTakesTheWindowsShapeAndTheRunningOneKeepsItsOwn) {
  GLView* view = GLView::create("test");
  view->setFrameSize(1493, 640);
  view->setDesignResolutionSize(852, 640, ResolutionPolicy::FixedHeight);
  director().setOpenGLView(view);
  view->resizeWindowFrame(852, 640);
  // What the running screen adds (an overlay, say) is laid out as the screen was.
  EXPECT_EQ(engine::Layer::create()->getContentSize(), engine::Size(1493, 640));

  engine::Layer* screen = nullptr;
  // The layer has to be made inside the callback: there it gets the new 852x640 size, while the
  // layer created above, outside it, still got the running screen's 1493x640.
  engine::Scene* next = engine::Scene::createWith([&screen] { return screen = engine::Layer::create(); });
  EXPECT_EQ(next->getContentSize(), engine::Size(852, 640));
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->getParent(), next);
  EXPECT_EQ(screen->getContentSize(), engine::Size(852, 640));
  // Making the next scene also refits the view. The frame fills the whole window again and the
  // scale returns to 1, where the running screen was drawn shrunk.
  EXPECT_EQ(view->getFrameSize(), engine::Size(852, 640));
  EXPECT_FLOAT_EQ(view->getScaleX(), 1);
  EXPECT_FLOAT_EQ(view->getScaleY(), 1);
}

TEST_F(GLViewTest, AnUnusableWindowFrameIsIgnored) {
  engine::RefPtr<GLView> view = GLView::create("test");
  view->setFrameSize(852, 640);
  view->setDesignResolutionSize(852, 640, ResolutionPolicy::FixedHeight);
  view->resizeWindowFrame(0, 640);
  view->resizeWindowFrame(852, std::nanf(""));
  EXPECT_TRUE(engine::LogCapture::contains("window frame 0x640 ignored", "GLView"));
  // Neither the drawn frame nor the remembered window size may take part of a rejected call, such
  // as the valid 640 of the first one.
  EXPECT_EQ(view->getFrameSize(), engine::Size(852, 640));
  EXPECT_EQ(view->getWindowFrameSize(), engine::Size(852, 640));
}

}  // namespace
