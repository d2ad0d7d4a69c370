// The window loop in a window of SDL's offscreen display, on the sample pack's screens: a resize keeps
// the running screen whole inside the window and under the mouse, and the next screen fills the new
// shape.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "FrameShape.h"
#include "SdlWindow.h"
#include "WindowLoop.h"
#include "engine/core/GLView.h"
#include "engine/testing/GameDriver.h"
#include "puzzle/HelloWorld.h"
#include "puzzle/PuzzleStartLayer.h"
#include "shell/CMenuButton.h"
#include "shell/MenuContentLayer.h"
#include "support/MainMenuLevels.h"
#include "support/SamplePackTest.h"

namespace {

using engine::GameDriver;

constexpr engine::Size kNarrow{852, 640};  // the design screen's shape
constexpr engine::Size kWide{1493, 640};   // 21:9, the widest the frame fills

bool contains(const engine::Rect& outer, const engine::Rect& inner) {
  return inner.getMinX() >= outer.getMinX() && inner.getMaxX() <= outer.getMaxX() &&
         inner.getMinY() >= outer.getMinY() && inner.getMaxY() <= outer.getMaxY();
}

// Whole numbers where they are whole: "(320, 0) 852 x 640".
std::string number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}
std::string describe(const engine::Size& size) {
  return number(size.width) + " x " + number(size.height);
}
std::string describe(const engine::Rect& rect) {
  return "(" + number(rect.origin.x) + ", " + number(rect.origin.y) + ") " + describe(rect.size);
}

class WindowLoopTest : public SamplePackTest {
 protected:
  void SetUp() override {
    SamplePackTest::SetUp();
    // No display needed: SDL draws the window in memory.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  }
  void TearDown() override {
    loop_.reset();
    window_.reset();
    SamplePackTest::TearDown();
  }

  // A window of `size` pixels and the view the program gives it; the loop shows the scene
  // `makeScene` makes for it.
  void open(engine::Size size, const std::function<engine::Scene*()>& makeScene) {
    std::string error;
    window_ = SdlWindow::open("test", static_cast<int>(size.width), static_cast<int>(size.height), error);
    ASSERT_TRUE(window_) << error;
    engine::Rect area = FrameShape::areaIn(window_->pixelSize());
    engine::GLView* view = engine::GLView::create("test");
    view->setFrameSize(area.size.width, area.size.height);
    view->setDesignResolutionSize(852, 640, engine::ResolutionPolicy::FixedHeight);
    director().setOpenGLView(view);
    director().runWithScene(makeScene());
    loop_ = std::make_unique<WindowLoop>(*window_, ShotTimer(), WindowLoop::Lifecycle{});
  }

  // Runs `steps` with every frame shown in the window and the window's events heard between frames.
  void play(const std::function<void()>& steps) { loop_->runScript(steps); }
  void frames(int count) {
    for (int frame = 0; frame < count; ++frame) director().mainLoop(kFrame);
  }
  void resize(engine::Size size) {
    SDL_SetWindowSize(SDL_GetWindowFromID(window_->windowId()), static_cast<int>(size.width),
                      static_cast<int>(size.height));
    frames(2);
  }
  // A click of the left mouse button at `point` (window units).
  void click(engine::Vec2 point) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event event{};
      event.button.type = type;
      event.button.windowID = window_->windowId();
      event.button.button = SDL_BUTTON_LEFT;
      event.button.x = static_cast<int>(std::lround(point.x));
      event.button.y = static_cast<int>(std::lround(point.y));
      SDL_PushEvent(&event);
    }
    frames(2);
  }

  // Where `node` shows in the window (pixels, y down).
  engine::Rect inWindow(const engine::Node* node) const {
    const engine::Size& size = node->getContentSize();
    engine::Vec2 a = GameDriver::designToFrame(node->convertToWorldSpace({0, 0}));
    engine::Vec2 b = GameDriver::designToFrame(node->convertToWorldSpace({size.width, size.height}));
    const engine::Vec2& shown = window_->frameArea().origin;
    return {shown.x + std::min(a.x, b.x), shown.y + std::min(a.y, b.y), std::abs(b.x - a.x),
            std::abs(b.y - a.y)};
  }
  static engine::Vec2 centre(const engine::Rect& rect) { return {rect.getMidX(), rect.getMidY()}; }

  // The frame is shown inside the window and `node` inside the frame.
  void expectShown(const engine::Node* node, const std::string& what) {
    ASSERT_NE(node, nullptr) << what;
    const engine::Rect window(engine::Vec2(), window_->pixelSize());
    const engine::Rect& frame = window_->frameArea();
    EXPECT_TRUE(contains(window, frame)) << "frame " << describe(frame) << " in window " << describe(window);
    EXPECT_TRUE(contains(frame, inWindow(node)))
        << what << " " << describe(inWindow(node)) << " in frame " << describe(frame);
  }

  template <typename Screen>
  Screen* runningScreen() {
    engine::Node* found = GameDriver::findNode(director().getRunningScene(), [](const engine::Node& node) {
      return dynamic_cast<const Screen*>(&node) != nullptr;
    });
    return dynamic_cast<Screen*>(found);
  }

  engine::Node* playHomeButton() {
    return GameDriver::findVisibleNodeByTagPath(
        director().getRunningScene(), {PuzzleStartLayer::kTagBackMenu, PuzzleStartLayer::kTagBackButton});
  }

  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<WindowLoop> loop_;
};

TEST_F(WindowLoopTest, ANarrowedPuzzleStaysWholeAndItsHomeButtonTakesTheClickToAMenuOfTheNewShape) {
  std::optional<SceneParametrs> level = testsupport::mainMenuLevel(0, 1);
  ASSERT_TRUE(level);
  open(kWide, [&level] {
    return engine::Scene::createWith([&level] { return PuzzleStartLayer::PuzzleCreator(&*level); });
  });
  play([&] {
    frames(3);
    resize(kNarrow);
    // The wide screen is drawn smaller, between bands above and below.
    EXPECT_EQ(describe(director().getVisibleSize()), describe(kWide));
    EXPECT_LT(window_->frameArea().size.height, 640);
    expectShown(playHomeButton(), "home button");
    auto* play = runningScreen<PuzzleStartLayer>();
    ASSERT_NE(play, nullptr);
    for (engine::Node* child : play->getChildren()) {
      if (child->getTag() == PuzzleStartLayer::kTagPart ||
          child->getTag() == PuzzleStartLayer::kTagSilhouette)
        expectShown(child, "part or silhouette " + std::to_string(child->getTag()));
    }

    click(centre(inWindow(playHomeButton())));
    ASSERT_NE(runningScreen<HelloWorld>(), nullptr) << "the home button did not take the click";
    // The main menu is made for the window as it is now.
    EXPECT_EQ(describe(director().getVisibleSize()), describe(kNarrow));
    EXPECT_EQ(describe(window_->frameArea()), describe(engine::Rect(engine::Vec2(), kNarrow)));
  });
}

TEST_F(WindowLoopTest, AWidenedMainMenuStaysWholeInTheMiddleAndItsLevelOpensAPuzzleOfTheNewShape) {
  open(kNarrow, [] { return HelloWorld::scene(); });
  play([&] {
    frames(3);
    resize(kWide);
    // The narrow menu is drawn as it was, in the middle, between bands at the sides.
    EXPECT_EQ(describe(director().getVisibleSize()), describe(kNarrow));
    EXPECT_EQ(describe(window_->frameArea()), describe(engine::Rect(320, 0, 852, 640)));
    engine::Scene* scene = director().getRunningScene();
    expectShown(GameDriver::findVisibleNodeByTagPath(
                    scene, {HelloWorld::kTagSettingsMenu, HelloWorld::kTagSettingsButton}),
                "settings button");
    engine::Node* arrows = GameDriver::findVisibleNodeByTagPath(runningScreen<MenuContentLayer>(),
                                                                {MenuContentLayer::kArrowMenuTag});
    ASSERT_NE(arrows, nullptr);
    ASSERT_EQ(arrows->getChildrenCount(), 2u);
    for (engine::Node* arrow : arrows->getChildren()) expectShown(arrow, "arrow");

    // The level in the middle of the carousel.
    click({320 + 426, 320});
    ASSERT_NE(runningScreen<PuzzleStartLayer>(), nullptr) << "the level did not take the click";
    EXPECT_EQ(describe(window_->frameArea()), describe(engine::Rect(engine::Vec2(), kWide)));
    EXPECT_NEAR(director().getVisibleSize().width, 1493, 0.01);
    // Laid out for the wide screen: its home button in the top-right corner of the window.
    expectShown(playHomeButton(), "home button");
    EXPECT_GT(inWindow(playHomeButton()).getMaxX(), kWide.width - 100);
  });
}

}  // namespace
