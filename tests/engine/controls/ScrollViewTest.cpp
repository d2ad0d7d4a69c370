/*
 * Drives a scroll view with simulated touches and checks where its content ends up. The fixture
 * builds one view on a running scene; a test sets the content offset, moves a finger and reads the
 * offset back. Coordinates grow upwards, so a finger moving up raises the offset. Two further
 * tests skip the usual route: one has a button pass its touches on to the view, and the other
 * calls the view's touch handlers directly.
 */
#include <gtest/gtest.h>

#include "engine/core/Touch.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/ScrollView.h"
#include "support/EngineTest.h"
#include "support/TouchDriver.h"

using namespace engine;

namespace {

// A 400 x 300 vertical view at (100, 100) over a 400 x 1000 column.
class ScrollViewTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    scene_ = runScene();
    view_ = ScrollView::create(Size(400, 300));
    view_->setPosition(Vec2(100, 100));
    view_->setDirection(ScrollView::Direction::Vertical);
    // The content is 700 taller than the view, so vertical offsets run from 300 - 1000 = -700,
    // where the top of the column shows, to 0, where its bottom shows.
    view_->setContentSize(Size(400, 1000));
    scene_->addChild(view_);
  }
  Scene* scene_ = nullptr;
  // Held by the scene as a child; the fixture keeps a plain pointer.
  ScrollView* view_ = nullptr;
  testsupport::TouchDriver finger_;
};

TEST_F(ScrollViewTest, TheOffsetIsTheContainersPositionAndChildrenGoIntoTheContainer) {
  Node* element = Node::create();
  // 3 is the z-order and 5 the tag; both must survive the redirection into the container.
  view_->addChild(element, 3, 5);
  EXPECT_EQ(element->getParent(), view_->getContainer());
  EXPECT_EQ(view_->getContainer()->getChildByTag(5), element);
  EXPECT_EQ(element->getLocalZOrder(), 3);
  EXPECT_EQ(view_->getContainer()->getContentSize(), Size(400, 1000));
  EXPECT_EQ(view_->minContainerOffset(), Vec2(0, -700));

  view_->setContentOffset(Vec2(0, 300 - 1000));
  EXPECT_EQ(view_->getContentOffset(), Vec2(0, -700));
  EXPECT_EQ(view_->getContainer()->getPosition(), Vec2(0, -700));
  // Not limited when set directly.
  view_->setContentOffset(Vec2(0, 50), true);
  // Dragging stops at 0, so 50 lies beyond the range a finger can reach. The value reads back at
  // once although the second argument is true.
  EXPECT_EQ(view_->getContentOffset(), Vec2(0, 50));
  EXPECT_EQ(view_->getViewRect(), Rect(100, 100, 400, 300));
}

TEST_F(ScrollViewTest, DraggingMovesTheContentAlongTheDirectionWithinItsEdges) {
  // One drag: the offset it starts from, the finger's total travel and the offset it must leave.
  struct Case {
    const char* name;
    ScrollView::Direction direction;
    Vec2 start;
    Vec2 drag;
    Vec2 expected;
  } cases[] = {
      {"up by 200", ScrollView::Direction::Vertical, Vec2(0, -700), Vec2(30, 200), Vec2(0, -500)},
      {"up past the bottom edge", ScrollView::Direction::Vertical, Vec2(0, -300), Vec2(0, 450), Vec2(0, 0)},
      {"down past the top edge", ScrollView::Direction::Vertical, Vec2(0, -600), Vec2(0, -150),
       Vec2(0, -700)},
      {"horizontal only", ScrollView::Direction::Horizontal, Vec2(0, -700), Vec2(-50, 120), Vec2(-50, -700)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The view is shared by the cases, so size, direction and offset are set afresh. A width of
    // 600 gives the horizontal case 200 to move in; the vertical cases must keep x at 0 even when
    // the finger strays sideways by 30.
    view_->setContentSize(Size(600, 1000));
    view_->setDirection(c.direction);
    view_->setContentOffset(c.start);
    finger_.down(200, 150);
    // The travel is split into two moves, so that dragging can be checked midway and the steps
    // must add up to the full distance.
    finger_.move(200 + c.drag.x / 2, 150 + c.drag.y / 2);
    EXPECT_TRUE(view_->isDragging());
    finger_.move(200 + c.drag.x, 150 + c.drag.y);
    finger_.up(200 + c.drag.x, 150 + c.drag.y);
    // For example, -600 - 150 = -750 is held at -700, and -300 + 450 = 150 is held at 0.
    EXPECT_EQ(view_->getContentOffset(), c.expected);
    EXPECT_FALSE(view_->isDragging());
  }
}

TEST_F(ScrollViewTest, AColumnShorterThanTheViewStaysHungFromTheTop) {
  view_->setContentSize(Size(400, 120));
  // With 120 of content in a view of 300, the offset that lines up the tops is 180. Neither the
  // pull down by 100 nor the push up by 300 may shift it.
  view_->setContentOffset(Vec2(0, 300 - 120));
  finger_.down(200, 150);
  finger_.move(200, 50);
  finger_.move(200, 350);
  finger_.up(200, 350);
  EXPECT_EQ(view_->getContentOffset(), Vec2(0, 180));
}

TEST_F(ScrollViewTest, TouchesOutsideTheViewOrWithTouchOffAreNotClaimed) {
  view_->setContentOffset(Vec2(0, -700));
  finger_.down(50, 150);  // left of the view
  finger_.move(50, 250);
  finger_.up(50, 250);
  EXPECT_EQ(view_->getContentOffset(), Vec2(0, -700));

  view_->setTouchEnabled(false);
  finger_.down(200, 150);
  finger_.move(200, 250);
  finger_.up(200, 250);
  EXPECT_EQ(view_->getContentOffset(), Vec2(0, -700));

  view_->setTouchEnabled(true);
  finger_.down(200, 150);
  // Switching touch off must drop the drag in progress: the finger is still down when touch comes
  // back on, yet its next move has no effect.
  view_->setTouchEnabled(false);  // switched off mid-drag
  view_->setTouchEnabled(true);
  finger_.move(200, 250);
  EXPECT_EQ(view_->getContentOffset(), Vec2(0, -700));
}

// A button that also hands each touch to the scroll view it lies in (its grandparent).
class ForwardingButton : public ControlButton {
 public:
  static ForwardingButton* create() {
    auto* button = new ForwardingButton();
    return finishCreate(button, button->initWithTitleAndBackground(nullptr, Scale9Sprite::create()));
  }
  // The view hears the touch first, but its answer is ignored; whether the touch is claimed is the
  // button's decision.
  bool onTouchBegan(Touch* touch, Event* event) override {
    if (ScrollView* view = scrollView()) view->onTouchBegan(touch, event);
    return ControlButton::onTouchBegan(touch, event);
  }
  // The button handles the move before the view shifts the content, and with it the button.
  void onTouchMoved(Touch* touch, Event* event) override {
    ControlButton::onTouchMoved(touch, event);
    if (ScrollView* view = scrollView()) view->onTouchMoved(touch, event);
  }
  void onTouchEnded(Touch* touch, Event* event) override {
    ControlButton::onTouchEnded(touch, event);
    if (ScrollView* view = scrollView()) view->onTouchEnded(touch, event);
  }

 private:
  // Children of a scroll view sit in its container, hence two steps up. Gives null when the button
  // has no parent or its grandparent is no scroll view, and the touch then stays with the button.
  ScrollView* scrollView() const {
    return getParent() ? dynamic_cast<ScrollView*>(getParent()->getParent()) : nullptr;
  }
};

TEST_F(ScrollViewTest, AButtonInsideMayHandItsTouchesToTheView) {
  view_->setContentOffset(Vec2(0, -700));
  ForwardingButton* button = ForwardingButton::create();
  button->setPreferredSize(Size(200, 100));
  button->setPosition(Vec2(200, 800));  // container point; on screen at (300, 200)
  int upInside = 0;
  button->addHandlerForControlEvents([&](Ref*, ControlEvent) { ++upInside; }, ControlEvent::TouchUpInside);
  view_->addChild(button);

  finger_.tap(300, 200);
  EXPECT_EQ(upInside, 1);
  EXPECT_EQ(view_->getContentOffset(), Vec2(0, -700));

  finger_.down(300, 200);
  finger_.move(300, 230);
  finger_.move(300, 260);
  finger_.up(300, 260);
  // The finger rose from 200 to 260, so the offset is -700 + 60 = -640, and the button's point on
  // screen is now (300, 260).
  EXPECT_EQ(view_->getContentOffset(), Vec2(0, -640));
  EXPECT_EQ(upInside, 2);  // the button moved with the content, so the finger lifted on it
}

TEST_F(ScrollViewTest, ATouchHandedOverTwiceMovesTheContentOnce) {
  view_->setContentOffset(Vec2(0, -700));
  const float viewHeight = director().getVisibleSize().height;
  Touch* touch = Touch::create(0);
  // Touch info counts y downwards from the top, so viewHeight - 150 is the point 150 above the
  // bottom.
  touch->setTouchInfo(Vec2(200, viewHeight - 150), viewHeight);
  EXPECT_TRUE(view_->onTouchBegan(touch, nullptr));
  EXPECT_TRUE(view_->onTouchBegan(touch, nullptr));  // the same touch again: still claimed
  touch->setTouchInfo(Vec2(200, viewHeight - 190), viewHeight);
  view_->onTouchMoved(touch, nullptr);
  view_->onTouchMoved(touch, nullptr);
  // The touch rose by 40, giving -700 + 40 = -660; applying the repeated move as well would give
  // -620.
  EXPECT_EQ(view_->getContentOffset(), Vec2(0, -660));
  Touch* other = Touch::create(1);
  other->setTouchInfo(Vec2(250, viewHeight - 150), viewHeight);
  EXPECT_FALSE(view_->onTouchBegan(other, nullptr));  // one finger at a time
  view_->onTouchEnded(touch, nullptr);
  view_->onTouchEnded(touch, nullptr);
  EXPECT_FALSE(view_->isDragging());
}

}  // namespace
