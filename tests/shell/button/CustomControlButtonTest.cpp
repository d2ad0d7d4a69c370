/*
 * Checks how CustomControlButton shares a touch with the scroll view around it: a tap fires the
 * button, a quick drag scrolls the view instead, and the view is handed the touch in both cases.
 * The button's handler and the recording view write to one journal, so its entries show which
 * events came and in what order. A test first places the button, in the view or straight on the
 * scene, and then moves a simulated finger in screen coordinates.
 */
#include "shell/CustomControlButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/ScrollView.h"
#include "support/EngineTest.h"
#include "support/TouchDriver.h"

using engine::ControlEvent;
using engine::Size;
using engine::Vec2;

namespace {

// A scroll view that notes the touches handed to it.
class RecordingScrollView : public engine::ScrollView {
 public:
  static RecordingScrollView* create(const Size& viewSize, testsupport::Journal& journal) {
    auto* view = new RecordingScrollView(journal);
    return finishCreate(view, view->initWithViewSize(viewSize, nullptr));
  }
  bool onTouchBegan(engine::Touch* touch, engine::Event* event) override {
    // Noted before the base class acts, so the entry marks the moment the view is handed the
    // touch, whatever the base class then makes of it.
    journal_.add("view began");
    return ScrollView::onTouchBegan(touch, event);
  }
  void onTouchEnded(engine::Touch* touch, engine::Event* event) override {
    journal_.add("view ended");
    ScrollView::onTouchEnded(touch, event);
  }

 private:
  explicit RecordingScrollView(testsupport::Journal& journal) : journal_(journal) {}
  // The view only borrows the journal, which must outlive it.
  testsupport::Journal& journal_;
};

// A 400 x 300 vertical view at (100, 100) over a 400 x 1000 column whose top is shown; the
// 100 x 100 button sits in the column at (200, 850), on screen at (300, 250).
class CustomControlButtonTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    scene_ = runScene();
    button_ = CustomControlButton::create();
    button_->setPreferredSize(Size(100, 100));
    button_->addHandlerForControlEvents(
        [this](engine::Ref*, ControlEvent event) {
          // Everything but TouchUpInside is written as "up outside", which holds only while these
          // two events are the ones registered.
          journal_.add(event == ControlEvent::TouchUpInside ? "up inside" : "up outside");
        },
        ControlEvent::TouchUpInside | ControlEvent::TouchUpOutside);
  }
  void putInScrollView() {
    view_ = RecordingScrollView::create(Size(400, 300), journal_);
    view_->setPosition(Vec2(100, 100));
    view_->setDirection(engine::ScrollView::Direction::Vertical);
    view_->setContentSize(Size(400, 1000));
    // 300 - 1000 = -700 lines up the top of the column with the top of the view. The button's 850
    // then becomes 850 - 700 + 100 = 250 on screen.
    view_->setContentOffset(Vec2(0, -700));
    scene_->addChild(view_);
    button_->setPosition(Vec2(200, 850));
    view_->addChild(button_);
  }
  void putOnTheScene() {
    button_->setPosition(Vec2(300, 250));
    scene_->addChild(button_);
  }
  std::vector<std::string> entries() const { return journal_.entries; }

  engine::Scene* scene_ = nullptr;
  CustomControlButton* button_ = nullptr;
  RecordingScrollView* view_ = nullptr;
  testsupport::Journal journal_;
  testsupport::TouchDriver finger_;
};

TEST_F(CustomControlButtonTest, ATapInsideAScrollViewFiresOnceAndTheViewSeesTheTouch) {
  putInScrollView();
  finger_.down(300, 250);
  finger_.move(302, 254);
  finger_.up(302, 254);
  // The button fires before the view gets the end of the touch.
  EXPECT_EQ(entries(), (std::vector<std::string>{"view began", "up inside", "view ended"}));
  EXPECT_FALSE(button_->isPushed());
  EXPECT_FALSE(button_->isHighlighted());
}

TEST_F(CustomControlButtonTest, ADragOfMoreThanFivePointsInOneMoveScrollsAndFiresNothing) {
  putInScrollView();
  finger_.down(300, 250);
  finger_.move(300, 256);
  // Has to be read while the finger is down, because the end of the touch clears it.
  EXPECT_TRUE(button_->getIsDragged());
  finger_.up(300, 256);
  EXPECT_EQ(entries(), (std::vector<std::string>{"view began", "view ended"}));
  // The finger rose 6 points and the content followed: -700 + 6 = -694.
  EXPECT_EQ(view_->getContentOffset(), Vec2(0, -694));
  EXPECT_FALSE(button_->getIsDragged());  // cleared for the next touch
}

TEST_F(CustomControlButtonTest, ASlowDragOfSmallMovesCountsAsATap) {
  putInScrollView();
  finger_.down(300, 250);
  // Each move is exactly 5 points and is measured from the one before, not from the start of the
  // touch, so none exceeds the limit although they add up to 30. The view still scrolls by all 30,
  // which carries the button along under the finger.
  for (int i = 1; i <= 6; ++i) finger_.move(300, 250 + 5 * i);
  finger_.up(300, 280);
  EXPECT_EQ(entries(), (std::vector<std::string>{"view began", "up inside", "view ended"}));
  EXPECT_EQ(view_->getContentOffset(), Vec2(0, -670));
}

TEST_F(CustomControlButtonTest, AButtonScrolledOutOfTheViewFiresNothing) {
  putInScrollView();
  view_->setContentOffset(Vec2(0, -500));  // the button now sits at (300, 450), above the view
  finger_.tap(300, 450);
  // Only the button's entry is counted; what the view notes for this tap does not matter here.
  EXPECT_EQ(std::count(journal_.entries.begin(), journal_.entries.end(), "up inside"), 0);
  EXPECT_FALSE(button_->isPushed());
}

TEST_F(CustomControlButtonTest, OutsideAScrollViewItIsAPlainControlButton) {
  putOnTheScene();
  finger_.down(300, 250);
  finger_.move(300, 270);  // a drag, but there is no view to scroll
  finger_.up(300, 270);
  finger_.down(300, 250);
  finger_.move(300, 400);
  finger_.up(300, 400);
  // The button spans y 200 to 300, so the release at 270 is inside and the one at 400 outside.
  EXPECT_EQ(entries(), (std::vector<std::string>{"up inside", "up outside"}));
}

}  // namespace
