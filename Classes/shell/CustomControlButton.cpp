/*
 * Shares each touch between the button and the scroll view two levels up. Begin and move events go
 * to both; inside a scroll view the lift skips the engine button's own ending and is settled here
 * from the drag flag. That flag is cleared at the begin, set by a large vertical move, read at the
 * lift and cleared again at the end or a cancel.
 */
#include "shell/CustomControlButton.h"

#include <cstdlib>

#include "engine/core/Touch.h"
#include "engine/scene/ScrollView.h"

CustomControlButton* CustomControlButton::create() {
  return create(engine::Scale9Sprite::create());
}

CustomControlButton* CustomControlButton::create(engine::Scale9Sprite* background) {
  auto* button = new CustomControlButton();
  return finishCreate(button, button->initWithTitleAndBackground(nullptr, background));
}

// A button without a parent or grandparent gives null, since dynamic_cast passes a null pointer
// through.
engine::ScrollView* CustomControlButton::enclosingScrollView() const {
  engine::Node* parent = getParent();
  engine::Node* grandparent = parent ? parent->getParent() : nullptr;
  return dynamic_cast<engine::ScrollView*>(grandparent);
}

bool CustomControlButton::onTouchBegan(engine::Touch* touch, engine::Event* event) {
  isDragged = false;
  if (engine::ScrollView* view = enclosingScrollView()) view->onTouchBegan(touch, event);
  return ControlButton::onTouchBegan(touch, event);
}

void CustomControlButton::onTouchMoved(engine::Touch* touch, engine::Event* event) {
  // The cast drops the fraction before the comparison: a delta of 5.9 counts as 5 and is no drag,
  // while 6 or -6 is one.
  const int dy = static_cast<int>(touch->getDelta().y);
  if (std::abs(dy) > kDragThreshold) isDragged = true;
  ControlButton::onTouchMoved(touch, event);
  if (engine::ScrollView* view = enclosingScrollView()) view->onTouchMoved(touch, event);
}

void CustomControlButton::onTouchEnded(engine::Touch* touch, engine::Event* event) {
  engine::ScrollView* view = enclosingScrollView();
  if (!view) {
    ControlButton::onTouchEnded(touch, event);
  } else {
    setPushed(false);
    setHighlighted(false);
    if (!isDragged) {
      sendActionsForControlEvents(isTouchInside(touch) ? engine::ControlEvent::TouchUpInside
                                                       : engine::ControlEvent::TouchUpOutside);
    }
    view->onTouchEnded(touch, event);
  }
  isDragged = false;
}

void CustomControlButton::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
  ControlButton::onTouchCancelled(touch, event);
  isDragged = false;
}
