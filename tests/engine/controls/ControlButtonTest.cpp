/*
 * Drives a ControlButton with simulated touches and checks the control events, pushed and
 * highlighted states, and size that result. The fixture registers a handler for all six events
 * that writes their names into journal_, so a test can compare the whole sequence in order. The
 * button covers x from 200 to 400 and y from 250 to 350, and the touch positions are chosen
 * against those edges. The last test uses its own button with a title and checks only its layout.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/ControlButton.h"
#include "support/EngineTest.h"
#include "support/TouchDriver.h"

using namespace engine;

namespace {

// Names a single event; a value that joins several with | matches no case and gives "?".
std::string eventName(ControlEvent event) {
  switch (event) {
    case ControlEvent::TouchDown:
      return "down";
    case ControlEvent::DragInside:
      return "drag inside";
    case ControlEvent::DragOutside:
      return "drag outside";
    case ControlEvent::TouchUpInside:
      return "up inside";
    case ControlEvent::TouchUpOutside:
      return "up outside";
    case ControlEvent::TouchCancel:
      return "cancel";
  }
  return "?";
}

constexpr ControlEvent kAllEvents = ControlEvent::TouchDown | ControlEvent::DragInside |
                                    ControlEvent::DragOutside | ControlEvent::TouchUpInside |
                                    ControlEvent::TouchUpOutside | ControlEvent::TouchCancel;

// A 200 x 100 button centred at (300, 300) in a holder node on a running scene.
class ControlButtonTest : public testsupport::EngineTest {
 protected:
  // Also called by the table test for each row, so it must leave nothing over: the journal is
  // emptied and holder_ and button_ point to newly created nodes.
  void SetUp() override {
    EngineTest::SetUp();
    journal_.clear();
    Scene* scene = runScene();
    holder_ = Node::create();
    scene->addChild(holder_);
    button_ = ControlButton::create();
    button_->setPreferredSize(Size(200, 100));
    button_->setPosition(Vec2(300, 300));
    button_->addHandlerForControlEvents([this](Ref*, ControlEvent e) { journal_.add(eventName(e)); },
                                        kAllEvents);
    holder_->addChild(button_);
  }

  Node* holder_ = nullptr;
  ControlButton* button_ = nullptr;
  testsupport::Journal journal_;
  testsupport::TouchDriver finger_;
};

TEST_F(ControlButtonTest, TouchesBecomeControlEvents) {
  using Steps = std::function<void(testsupport::TouchDriver&)>;
  struct Case {
    const char* name;
    // Runs after the row's SetUp(). The lambdas capture this rather than the button, so they reach
    // the button that SetUp() has just made.
    std::function<void()> arrange;
    Steps steps;
    std::vector<std::string> events;
  } cases[] = {
      {"tap", [] {}, [](auto& f) { f.tap(300, 300); }, {"down", "up inside"}},
      {"drag inside",
       [] {},
       [](auto& f) {
         f.down(300, 300);
         f.move(350, 330);
         f.up(350, 330);
       },
       {"down", "drag inside", "up inside"}},
      {"drag out and lift outside",
       [] {},
       [](auto& f) {
         f.down(300, 300);
         // x = 500 is beyond the right edge at 400, so the move is a drag outside and the lift an
         // up outside.
         f.move(500, 300);
         f.up(500, 300);
       },
       {"down", "drag outside", "up outside"}},
      {"out and back in",
       [] {},
       [](auto& f) {
         f.down(300, 300);
         // y = 400 is above the top edge at 350 and y = 340 is back under it, so the two moves
         // give one event of each kind.
         f.move(300, 400);
         f.move(300, 340);
         f.up(300, 340);
       },
       {"down", "drag outside", "drag inside", "up inside"}},
      {"cancelled",
       [] {},
       [](auto& f) {
         f.down(300, 300);
         f.cancel(300, 300);
       },
       {"down", "cancel"}},
      {"begins outside", [] {}, [](auto& f) { f.tap(300, 360); }, {}},
      {"disabled", [this] { button_->setEnabled(false); }, [](auto& f) { f.tap(300, 300); }, {}},
      {"invisible parent", [this] { holder_->setVisible(false); }, [](auto& f) { f.tap(300, 300); }, {}},
      {"paused", [this] { button_->pause(); }, [](auto& f) { f.tap(300, 300); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // GoogleTest has already called SetUp() before the body and calls TearDown() after it. Tearing
    // down first keeps the calls paired, with the last row's scene left for the final TearDown().
    TearDown();
    SetUp();
    c.arrange();
    c.steps(finger_);
    EXPECT_EQ(journal_.entries, c.events);
    // However the touch ended, and even if it was refused, the button must not stay pushed or
    // highlighted.
    EXPECT_FALSE(button_->isPushed());
    EXPECT_FALSE(button_->isHighlighted());
  }
}

TEST_F(ControlButtonTest, HighlightedFollowsTheFingerWhilePushed) {
  finger_.down(300, 300);
  EXPECT_TRUE(button_->isPushed());
  EXPECT_TRUE(button_->isHighlighted());
  finger_.move(300, 500);
  // Pushed lasts as long as the finger that began on the button is down; highlighted also needs
  // the finger to be over it.
  EXPECT_TRUE(button_->isPushed());
  EXPECT_FALSE(button_->isHighlighted());
  finger_.move(300, 310);
  EXPECT_TRUE(button_->isHighlighted());
  finger_.up(300, 310);
  EXPECT_FALSE(button_->isHighlighted());
}

TEST_F(ControlButtonTest, HandlersHearOnlyTheEventsTheyAskedFor) {
  std::vector<std::string> upOnly, downAndUp;
  button_->addHandlerForControlEvents([&](Ref*, ControlEvent e) { upOnly.push_back(eventName(e)); },
                                      ControlEvent::TouchUpInside);
  button_->addHandlerForControlEvents([&](Ref*, ControlEvent e) { downAndUp.push_back(eventName(e)); },
                                      ControlEvent::TouchDown | ControlEvent::TouchUpInside);
  finger_.down(300, 300);
  // This move is a drag inside, which neither of the two handlers asked for, so it must show up in
  // neither list.
  finger_.move(310, 300);
  finger_.up(310, 300);
  EXPECT_EQ(upOnly, std::vector<std::string>{"up inside"});
  EXPECT_EQ(downAndUp, (std::vector<std::string>{"down", "up inside"}));
}

TEST_F(ControlButtonTest, AHandlerThatRemovesTheButtonIsSafe) {
  // The button leaves its parent while its own event is being delivered. The journal's handler was
  // added first and must still have recorded "up inside".
  button_->addHandlerForControlEvents([this](Ref*, ControlEvent) { button_->removeFromParent(); },
                                      ControlEvent::TouchUpInside);
  finger_.tap(300, 300);
  runFrames(1);
  EXPECT_EQ(holder_->getChildrenCount(), 0u);
  EXPECT_EQ(journal_.entries, (std::vector<std::string>{"down", "up inside"}));
}

TEST_F(ControlButtonTest, TheSizeIsTheTitlePlusMarginsOrThePreferredSize) {
  Label* title = Label::create("0123 456 789", "Helvetica", 32);
  ControlButton* button = ControlButton::create(title, Scale9Sprite::create());
  const Size text = title->getContentSize();
  const Size fitted(text.width + 2 * ControlButton::kMarginX, text.height + 2 * ControlButton::kMarginY);
  EXPECT_EQ(button->getContentSize(), fitted);
  EXPECT_EQ(button->getBackgroundSprite()->getPreferredSize(), fitted);
  EXPECT_EQ(title->getPosition(), Vec2(fitted.width / 2, fitted.height / 2));
  // Width and height are settled separately: the preferred width is larger than the fitted one and
  // wins, while a height of 10 is less than title plus margins and gives way to the fitted height.
  button->setPreferredSize(Size(fitted.width + 100, 10));
  EXPECT_EQ(button->getContentSize(), Size(fitted.width + 100, fitted.height));
  title->setString("0");
  // Lays the button out again for the shorter title; the width stays because the preferred width
  // still applies.
  button->needsLayout();
  EXPECT_EQ(button->getContentSize().width, fitted.width + 100);
  ValueMap fields;
  button->describe(fields);
  EXPECT_EQ(fields.at("text").asString(), "0");
}

}  // namespace
