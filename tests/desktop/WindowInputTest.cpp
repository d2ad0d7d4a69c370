/*
 * Feeds hand-made SDL events to WindowInput and checks what the game would hear: touches in design
 * points, tilt samples and lifecycle callbacks. The fixture registers listeners with the engine's
 * real event dispatcher, so an event travels from WindowInput through the view's coordinate
 * mapping to the listeners, which note it in heard_. Tests that use positions have to set the
 * window and frame sizes first. Time moves only when a test calls update, so the tilt stream does
 * not depend on the speed of the machine.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <string>
#include <vector>

#include "WindowInput.h"
#include "engine/core/Device.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerAcceleration.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/GLView.h"
#include "shell/CaseName.h"
#include "support/EngineTest.h"

namespace {

using shelltest::PrintTo;

// What the game heard: touches in design points (y up), by phase, and tilt samples.
struct Heard {
  // One touch event as the listener got it. The position is copied when the event arrives, so
  // later moves of the same touch do not change earlier entries.
  struct Touch {
    std::string phase;
    int id;
    engine::Vec2 at;
  };
  std::vector<Touch> touches;
  std::vector<engine::Acceleration> tilts;
};

class WindowInputTest : public testsupport::EngineTest {
 protected:
  // The base SetUp runs first because the listeners below are added to the director's dispatcher.
  // The device is reset both here and in TearDown, since the accelerometer settings are shared by
  // the whole process.
  void SetUp() override {
    EngineTest::SetUp();
    engine::Device::resetForTesting();
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
      record("began", touch);
      // Returning true claims the touch. Without it the one-by-one listener would not be told of
      // the moves, end or cancelling that follow.
      return true;
    };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) { record("moved", touch); };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) { record("ended", touch); };
    listener->onTouchCancelled = [this](engine::Touch* touch, engine::Event*) { record("cancelled", touch); };
    dispatcher().addEventListenerWithFixedPriority(listener, 1);
    dispatcher().addEventListenerWithFixedPriority(
        engine::EventListenerAcceleration::create(
            [this](const engine::Acceleration& sample, engine::Event*) { heard_.tilts.push_back(sample); }),
        1);
  }
  void TearDown() override {
    engine::Device::resetForTesting();
    EngineTest::TearDown();
  }

  // A window of `window` units showing a frame of `frame` pixels.
  void useWindow(engine::Size window, engine::Size frame) {
    // The view is given the frame in pixels, while WindowInput gets both sizes, because SDL
    // reports the mouse in window units. With a fixed height of 640 the visible width is frame
    // width * 640 / frame height.
    director().getOpenGLView()->setFrameSize(frame.width, frame.height);
    director().getOpenGLView()->setDesignResolutionSize(852, 640, engine::ResolutionPolicy::FixedHeight);
    input_.setSizes(window, frame);
  }

  // The defaults describe the left button of an ordinary mouse, so tests name a button or device
  // only when it matters. The y here counts down from the top, as SDL has it.
  void mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event event{};
    event.button.type = type;
    event.button.button = button;
    event.button.which = which;
    event.button.x = x;
    event.button.y = y;
    input_.handle(event);
  }
  void mouseMotion(int x, int y) {
    SDL_Event event{};
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    input_.handle(event);
  }
  // SDL gives finger positions as fractions of the window from 0 to 1, with y downwards, and not
  // in pixels.
  void finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.tfinger.type = type;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    input_.handle(event);
  }
  void key(Uint32 type, SDL_Scancode code, bool repeat = false) {
    SDL_Event event{};
    event.key.type = type;
    event.key.repeat = repeat;
    event.key.keysym.scancode = code;
    input_.handle(event);
  }
  void windowEvent(Uint8 what) {
    SDL_Event event{};
    event.window.type = SDL_WINDOWEVENT;
    event.window.event = what;
    input_.handle(event);
  }

  // Only the phases in order, so a test can compare a whole gesture in one line before it looks at
  // single touches.
  std::vector<std::string> phases() const {
    std::vector<std::string> result;
    for (const auto& touch : heard_.touches) result.push_back(touch.phase);
    return result;
  }

  Heard heard_;
  std::vector<std::string> lifecycle_;
  // Declared after heard_ and lifecycle_, and so destroyed before them: its callbacks write to
  // lifecycle_ through the fixture.
  WindowInput input_{{.background = [this] { lifecycle_.push_back("background"); },
                      .foreground = [this] { lifecycle_.push_back("foreground"); },
                      .quit = [this] { lifecycle_.push_back("quit"); },
                      .resized = [this] { lifecycle_.push_back("resized"); }}};

 private:
  engine::EventDispatcher& dispatcher() { return *director().getEventDispatcher(); }
  void record(const char* phase, engine::Touch* touch) {
    heard_.touches.push_back({phase, touch->getID(), touch->getLocation()});
  }
};

// A mouse position and the design point it must reach. The window and frame sizes differ only in
// the high-density cases.
struct MouseMapping {
  const char* name;
  engine::Size window;  // mouse units
  engine::Size frame;   // pixels
  engine::Vec2 mouse;
  engine::Vec2 design;  // y up, 640 points high
};

class MouseMappingTest : public WindowInputTest, public ::testing::WithParamInterface<MouseMapping> {};

// DoubleDensityWide shows all the steps: the mouse at (750, 80) in a 1000x320 window is pixel
// (1500, 160) of the 2000x640 frame. The scale is 640 / 640 = 1, and turning y upwards gives
// (1500, 640 - 160) = (1500, 480). In VeryWideNearTheRight the scale is 640 / 400 = 1.6, so x
// becomes 1900 * 1.6 = 3040.
TEST_P(MouseMappingTest, TheMouseLandsOnTheDesignPointUnderIt) {
  const MouseMapping& mapping = GetParam();
  useWindow(mapping.window, mapping.frame);
  mouseButton(SDL_MOUSEBUTTONDOWN, static_cast<int>(mapping.mouse.x), static_cast<int>(mapping.mouse.y));
  ASSERT_EQ(heard_.touches.size(), 1u);
  EXPECT_NEAR(heard_.touches[0].at.x, mapping.design.x, 0.01);
  EXPECT_NEAR(heard_.touches[0].at.y, mapping.design.y, 0.01);
}

// An upright window shows a 4:3 frame between bands: the mouse lands on the frame's own points.
TEST_F(WindowInputTest, InALetterboxedWindowTheMouseLandsOnTheFrameUnderIt) {
  // The view gets the size of the frame, not of the window, so useWindow does not fit here.
  director().getOpenGLView()->setFrameSize(640, 480);
  director().getOpenGLView()->setDesignResolutionSize(852, 640, engine::ResolutionPolicy::FixedHeight);
  // The window has two pixels to a mouse unit. The press at (160, 240) is pixel (320, 480); taking
  // off the band of 240 leaves (320, 240), the centre of the 640x480 frame.
  input_.setSizes({320, 480}, {640, 960});
  input_.setFrameArea({0, 240, 640, 480});
  mouseButton(SDL_MOUSEBUTTONDOWN, 160, 240);  // the window's centre
  // y = 359 is pixel 718, or 478 inside the frame. That is two pixels above its lower edge, and
  // each pixel is 640 / 480 design points.
  mouseButton(SDL_MOUSEBUTTONUP, 0, 359);      // two pixels above the frame's lower-left corner
  ASSERT_EQ(heard_.touches.size(), 2u);
  EXPECT_NEAR(heard_.touches[0].at.x, 853.333f / 2, 0.01);
  EXPECT_NEAR(heard_.touches[0].at.y, 320, 0.01);
  EXPECT_NEAR(heard_.touches[1].at.x, 0, 0.01);
  EXPECT_NEAR(heard_.touches[1].at.y, 2 * 640.0f / 480, 0.01);
}

// 640 design points high whatever the window; wider windows show more points across.
INSTANTIATE_TEST_SUITE_P(
    Windows, MouseMappingTest,
    ::testing::Values(MouseMapping{"DefaultCentre", {852, 640}, {852, 640}, {426, 320}, {426, 320}},
                      MouseMapping{"WideTopLeft", {1280, 480}, {1280, 480}, {0, 0}, {0, 640}},
                      MouseMapping{"WideCentre", {1280, 480}, {1280, 480}, {640, 240}, {853.333f, 320}},
                      MouseMapping{"WideBottomRight", {1280, 480}, {1280, 480}, {1280, 480}, {1706.667f, 0}},
                      MouseMapping{
                          "VeryWideNearTheRight", {2000, 400}, {2000, 400}, {1900, 100}, {3040, 480}},
                      MouseMapping{"DoubleDensity", {852, 320}, {1704, 640}, {426, 160}, {852, 320}},
                      MouseMapping{"DoubleDensityWide", {1000, 320}, {2000, 640}, {750, 80}, {1500, 480}}),
    shelltest::CaseName());

// Window, frame and design have the same size here, so only y changes: the press at y = 540 is
// heard at 640 - 540 = 100. Motion counts only between the press and the release.
TEST_F(WindowInputTest, TheLeftButtonIsFingerZeroFromDownToUp) {
  useWindow({852, 640}, {852, 640});
  mouseMotion(10, 10);  // hovering is no touch
  mouseButton(SDL_MOUSEBUTTONDOWN, 100, 540);
  mouseMotion(200, 440);
  mouseButton(SDL_MOUSEBUTTONUP, 300, 340);
  mouseMotion(400, 240);  // nor is moving afterwards
  ASSERT_EQ(phases(), (std::vector<std::string>{"began", "moved", "ended"}));
  EXPECT_EQ(heard_.touches[0].id, 0);
  EXPECT_EQ(heard_.touches[1].at, engine::Vec2(200, 200));
  EXPECT_EQ(heard_.touches[2].at, engine::Vec2(300, 300));
}

// SDL marks the mouse events it makes from touches with SDL_TOUCH_MOUSEID. If they were taken as
// well, one finger on a touch screen would be heard as two touches.
TEST_F(WindowInputTest, OtherButtonsAndTouchScreenMiceAreNoFinger) {
  useWindow({852, 640}, {852, 640});
  mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_RIGHT);
  mouseButton(SDL_MOUSEBUTTONUP, 100, 100, SDL_BUTTON_RIGHT);
  // The copy of a touch-screen finger SDL also sends as a mouse.
  mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
  EXPECT_TRUE(heard_.touches.empty());
}

// SDL's finger ids 5 and 9 need not be the ids the game sees. What matters is that the two touches
// differ and that each keeps its id until it is lifted.
TEST_F(WindowInputTest, TouchScreenFingersKeepTheirOwnIds) {
  useWindow({852, 640}, {852, 640});
  finger(SDL_FINGERDOWN, 5, 0.25f, 0.5f);
  finger(SDL_FINGERDOWN, 9, 0.75f, 0.5f);
  finger(SDL_FINGERMOTION, 9, 0.75f, 0.25f);
  finger(SDL_FINGERUP, 5, 0.25f, 0.5f);
  finger(SDL_FINGERUP, 9, 0.75f, 0.25f);
  ASSERT_EQ(phases(), (std::vector<std::string>{"began", "began", "moved", "ended", "ended"}));
  const int first = heard_.touches[0].id, second = heard_.touches[1].id;
  EXPECT_NE(first, second);
  // The move of finger 9 is the second touch's, and each lifts where it was.
  EXPECT_EQ(heard_.touches[2].id, second);
  // Finger 9 is at 0.75 * 852 = 639 across and 0.25 * 640 = 160 from the top, which is 480 from
  // the bottom.
  EXPECT_EQ(heard_.touches[2].at, engine::Vec2(639, 480));
  EXPECT_EQ(heard_.touches[3].id, first);
  EXPECT_EQ(heard_.touches[3].at, engine::Vec2(213, 320));
  EXPECT_EQ(heard_.touches[4].id, second);
}

TEST_F(WindowInputTest, AHeldArrowKeyTiltsInAStreamAndLettingGoLevels) {
  engine::Device::setAccelerometerEnabled(true);
  // The accelerometer is switched on and given its interval before the key goes down, so the first
  // sample comes with the key press itself.
  engine::Device::setAccelerometerInterval(0.1f);
  key(SDL_KEYDOWN, SDL_SCANCODE_LEFT);
  ASSERT_EQ(heard_.tilts.size(), 1u);
  EXPECT_DOUBLE_EQ(heard_.tilts[0].x, -WindowInput::kTilt);
  key(SDL_KEYDOWN, SDL_SCANCODE_LEFT, true);                         // the keyboard's own repeat adds nothing
  // Thirty frames of 1/60 make half a second, which at an interval of 0.1 adds five samples to the
  // one from the key press.
  for (int frame = 0; frame < 30; ++frame) input_.update(1.0 / 60);  // half a second held
  EXPECT_EQ(heard_.tilts.size(), 6u);
  key(SDL_KEYUP, SDL_SCANCODE_LEFT);
  // Letting go sends one level sample at once, without waiting for the next interval, so the game
  // does not keep the last tilt.
  ASSERT_EQ(heard_.tilts.size(), 7u);
  EXPECT_EQ(heard_.tilts.back().x, 0);
  EXPECT_EQ(heard_.tilts.back().z, -1);
  // The time stamp is the sum of the update steps, not the time on a real clock.
  EXPECT_NEAR(heard_.tilts.back().timestamp, 0.5, 1e-9);
  for (int frame = 0; frame < 30; ++frame) input_.update(1.0 / 60);
  EXPECT_EQ(heard_.tilts.size(), 7u);  // level and still: no more samples
}

// A press, a full second of holding and a release would each give a sample if the accelerometer
// were on.
TEST_F(WindowInputTest, NoTiltReachesTheGameWhileTheAccelerometerIsOff) {
  engine::Device::setAccelerometerEnabled(false);
  key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT);
  input_.update(1);
  key(SDL_KEYUP, SDL_SCANCODE_RIGHT);
  EXPECT_TRUE(heard_.tilts.empty());
}

struct ArrowTilt {
  const char* name;
  bool left, right, up, down;
  double x, y;
};

// tiltOf is static and depends only on the four keys, so this suite needs neither the engine nor
// the listeners.
class ArrowTiltTest : public ::testing::TestWithParam<ArrowTilt> {};

TEST_P(ArrowTiltTest, EachArrowTiltsAlongItsAxisAndGravityKeepsItsLength) {
  const ArrowTilt& arrows = GetParam();
  engine::Acceleration sample = WindowInput::tiltOf(arrows.left, arrows.right, arrows.up, arrows.down);
  EXPECT_DOUBLE_EQ(sample.x, arrows.x);
  EXPECT_DOUBLE_EQ(sample.y, arrows.y);
  EXPECT_LT(sample.z, 0);
  // The sample is a gravity vector of length 1, so z makes up the rest: with x = -0.5 and y = 0.5
  // it is -sqrt(1 - 0.25 - 0.25), about -0.707.
  EXPECT_NEAR(std::sqrt(sample.x * sample.x + sample.y * sample.y + sample.z * sample.z), 1, 1e-9);
}

// Opposite arrows held together cancel out and give the same sample as no arrow. Arrows on
// different axes add up.
INSTANTIATE_TEST_SUITE_P(Keys, ArrowTiltTest,
                         ::testing::Values(ArrowTilt{"None", false, false, false, false, 0, 0},
                                           ArrowTilt{"Left", true, false, false, false, -0.5, 0},
                                           ArrowTilt{"Right", false, true, false, false, 0.5, 0},
                                           ArrowTilt{"Up", false, false, true, false, 0, 0.5},
                                           ArrowTilt{"Down", false, false, false, true, 0, -0.5},
                                           ArrowTilt{"LeftAndUp", true, false, true, false, -0.5, 0.5},
                                           ArrowTilt{"LeftAndRight", true, true, false, false, 0, 0}),
                         shelltest::CaseName());

// Six events give four callbacks: the restore with no minimise before it and the repeated minimise
// must not reach the game.
TEST_F(WindowInputTest, MinimiseAndRestoreAreBackgroundAndForegroundOnce) {
  windowEvent(SDL_WINDOWEVENT_RESTORED);  // restored from maximised: not from the background
  windowEvent(SDL_WINDOWEVENT_MINIMIZED);
  windowEvent(SDL_WINDOWEVENT_MINIMIZED);
  windowEvent(SDL_WINDOWEVENT_RESTORED);
  windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
  windowEvent(SDL_WINDOWEVENT_CLOSE);
  EXPECT_EQ(lifecycle_, (std::vector<std::string>{"background", "foreground", "resized", "quit"}));
}

TEST_F(WindowInputTest, MinimisingUnderAPressedMouseCancelsItsTouch) {
  useWindow({852, 640}, {852, 640});
  mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100);
  windowEvent(SDL_WINDOWEVENT_MINIMIZED);
  // The touch has already been closed by the cancel, so this release has no touch left to end.
  mouseButton(SDL_MOUSEBUTTONUP, 100, 100);  // the button let go elsewhere is no second end
  EXPECT_EQ(phases(), (std::vector<std::string>{"began", "cancelled"}));
}

// Closing the window and SDL's own quit event are different events, and both have to reach the
// same quit callback.
TEST_F(WindowInputTest, TheQuitEventQuits) {
  SDL_Event event{};
  event.type = SDL_QUIT;
  input_.handle(event);
  EXPECT_EQ(lifecycle_, (std::vector<std::string>{"quit"}));
}

}  // namespace
