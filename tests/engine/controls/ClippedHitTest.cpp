#include <gtest/gtest.h>

#include <string>

#include "engine/scene/ControlButton.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/ScrollView.h"
#include "support/EngineTest.h"
#include "support/TouchDriver.h"

using namespace engine;

namespace {

// A 400 x 300 vertical view at (100, 100) over a 400 x 1000 column; in the column, a control
// button and a menu item, each 100 x 100, centred at (100, y) and (300, y).
struct ClipCase {
  const char* name;
  float y;        // the centres' height in the column (offset 0: the column's bottom in view)
  float touchDy;  // where the finger lands, from the centres
  bool clipping;
  bool hears;
};

void PrintTo(const ClipCase& c, std::ostream* out) {
  *out << c.name;
}

class ClippedHitTest : public testsupport::EngineTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ClippedHitTest, APartScrolledOutOfTheViewGetsNoTouch) {
  const ClipCase& c = GetParam();
  Scene* scene = runScene();
  ScrollView* view = ScrollView::create(Size(400, 300));
  view->setPosition(Vec2(100, 100));
  view->setDirection(ScrollView::Direction::Vertical);
  view->setContentSize(Size(400, 1000));
  view->setClippingToBounds(c.clipping);
  scene->addChild(view);

  int buttonPresses = 0, itemPresses = 0;
  ControlButton* button = ControlButton::create();
  button->setPreferredSize(Size(100, 100));
  button->setPosition(Vec2(100, c.y));
  button->addHandlerForControlEvents([&](Ref*, ControlEvent) { ++buttonPresses; },
                                     ControlEvent::TouchUpInside);
  view->addChild(button);
  MenuItem* item = MenuItem::create([&](Ref*) { ++itemPresses; });
  item->setContentSize(Size(100, 100));
  item->setPosition(Vec2(300, c.y));
  Menu* menu = Menu::create(item);
  menu->setPosition(Vec2(0, 0));
  view->addChild(menu);
  runFrames(1);

  testsupport::TouchDriver finger;
  // The column's (x, y) is on screen at (100 + x, 100 + y).
  finger.tap(200, 100 + c.y + c.touchDy);
  finger.tap(400, 100 + c.y + c.touchDy);
  EXPECT_EQ(buttonPresses, c.hears ? 1 : 0);
  EXPECT_EQ(itemPresses, c.hears ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, ClippedHitTest,
                         ::testing::Values(ClipCase{"InsideTheView", 150, 0, true, true},
                                           ClipCase{"BelowTheView", -60, 0, true, false},
                                           ClipCase{"AboveTheView", 400, 0, true, false},
                                           ClipCase{"StraddlingTheTopOnTheVisibleHalf", 300, -25, true, true},
                                           ClipCase{"StraddlingTheTopOnTheHiddenHalf", 300, 25, true, false},
                                           ClipCase{"BelowAViewThatDoesNotClip", -60, 0, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A touch that began on a visible button and lifts where the view hides it is no press.
TEST_F(ClippedHitTest, LiftingWhereTheViewHidesTheButtonIsAnUpOutside) {
  Scene* scene = runScene();
  ScrollView* view = ScrollView::create(Size(400, 300));
  view->setPosition(Vec2(100, 100));
  view->setTouchEnabled(false);
  scene->addChild(view);
  ControlButton* button = ControlButton::create();
  button->setPreferredSize(Size(100, 100));
  button->setPosition(Vec2(100, 300));  // the top half lies above the view
  ControlEvent last{};
  button->addHandlerForControlEvents([&](Ref*, ControlEvent event) { last = event; },
                                     ControlEvent::TouchUpInside | ControlEvent::TouchUpOutside);
  view->addChild(button);
  runFrames(1);

  testsupport::TouchDriver finger;
  finger.down(200, 380);
  finger.up(200, 425);
  EXPECT_EQ(last, ControlEvent::TouchUpOutside);
}

}  // namespace
