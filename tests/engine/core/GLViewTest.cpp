/*
 * Checks how a view turns a frame size and a design resolution into a scale, a visible size and
 * design coordinates under the fixed-height policy. The parameterised suite sizes a view, hands it
 * to the director and compares what both report. The other tests use a view on its own, or the
 * director's default view, whose size is static state that outlives a director reset.
 */
#include "engine/core/GLView.h"

#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "support/EngineTest.h"

using engine::GLView;
using engine::ResolutionPolicy;

namespace {

// One frame and what it gives with an 852x640 design. The scale is the frame height over 640, and
// the visible width is the frame width over that scale: 1920x1080 gives 1080 / 640 = 1.6875 and
// 1920 / 1.6875 = 1137.78.
struct ViewCase {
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
  view->setDesignResolutionSize(852, 640, ResolutionPolicy::FixedHeight);
  director().setOpenGLView(view);
  EXPECT_FLOAT_EQ(director().getVisibleSize().width, c.visibleWidth);
  EXPECT_FLOAT_EQ(director().getVisibleSize().height, 640);
  EXPECT_EQ(director().getWinSize(), director().getVisibleSize());
  EXPECT_EQ(director().getVisibleOrigin(), engine::Vec2(0, 0));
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

TEST_F(GLViewTest, FrameSizeChangeAfterTheDesignResolutionRecomputesIt) {
  engine::RefPtr<GLView> view = GLView::create("test");
  view->setDesignResolutionSize(852, 640, ResolutionPolicy::FixedHeight);
  // The stored policy has to be applied again here: at scale 640 / 640 = 1 the visible width
  // follows the new frame to 1280.
  view->setFrameSize(1280, 640);
  EXPECT_FLOAT_EQ(view->getVisibleSize().width, 1280);
}

TEST_F(GLViewTest, UnusableSizesAreIgnored) {
  engine::RefPtr<GLView> view = GLView::create("test");
  view->setFrameSize(852, 640);
  view->setDesignResolutionSize(852, 640, ResolutionPolicy::FixedHeight);
  // A zero, a NaN and a negative size must each leave the last good values in place.
  view->setFrameSize(0, 480);
  view->setFrameSize(std::nanf(""), 480);
  view->setDesignResolutionSize(852, -5, ResolutionPolicy::FixedHeight);
  EXPECT_EQ(view->getFrameSize(), engine::Size(852, 640));
  EXPECT_EQ(view->getVisibleSize(), engine::Size(852, 640));
}

TEST_F(GLViewTest, TheDefaultViewHasTheSizeTheProgramGivesAndKeepsItAcrossResets) {
  // Test programs give the game's design size before any test runs.
  EXPECT_EQ(engine::Director::getDefaultViewSize(), engine::Size(852, 640));
  EXPECT_EQ(director().getVisibleSize(), engine::Size(852, 640));
  engine::Director::setDefaultViewSize(engine::Size(1024, 768));
  EXPECT_EQ(director().getVisibleSize(), engine::Size(1024, 768));  // at once
  engine::Director::resetForTesting();
  EXPECT_EQ(director().getOpenGLView()->getFrameSize(), engine::Size(1024, 768));
  engine::Director::setDefaultViewSize(engine::Size(0, 768));
  EXPECT_TRUE(engine::LogCapture::contains("default view size 0x768 ignored", "Director"));
  EXPECT_EQ(engine::Director::getDefaultViewSize(), engine::Size(1024, 768));
  // The default size survives resetForTesting, so without putting 852x640 back later tests in this
  // process would start with 1024x768.
  engine::Director::setDefaultViewSize(engine::Size(852, 640));
  EXPECT_EQ(director().getVisibleSize(), engine::Size(852, 640));
}

TEST_F(GLViewTest, FrameToDesignDividesByTheScale) {
  engine::RefPtr<GLView> view = GLView::create("test");
  // Twice the design size, so the scale is 2 and the frame point (100, 300) lands on (50, 150).
  view->setFrameSize(1704, 1280);
  view->setDesignResolutionSize(852, 640, ResolutionPolicy::FixedHeight);
  EXPECT_EQ(view->frameToDesign({100, 300}), engine::Vec2(50, 150));
  // A point exactly on the far corner still counts as inside.
  EXPECT_TRUE(view->isInsideFrame({1704, 1280}));
  EXPECT_FALSE(view->isInsideFrame({-1, 10}));
}

}  // namespace
