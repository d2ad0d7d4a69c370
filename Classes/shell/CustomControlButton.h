#pragma once

#include "engine/scene/ControlButton.h"

namespace engine {
class ScrollView;
}

// A control button for a scroll view's container: it hands each of its touches on to the
// enclosing scroll view too, so a drag that starts on the button still scrolls the view, and it
// reports a lift (touch-up inside or outside) only when the touch was not dragged. A touch counts
// as dragged once one move goes more than 5 points up or down; a slow drag of small moves is a tap.
// The scroll view is the button's grandparent when that is a scroll view, looked up at each touch
// event; without one the button is the engine's control button.
//
//   auto* button = CustomControlButton::create(engine::Scale9Sprite::create("frame.png"));
//   button->addHandlerForControlEvents(handler, engine::ControlEvent::TouchUpInside);
//   scrollView->addChild(button);
class CustomControlButton : public engine::ControlButton {
 public:
  static constexpr int kDragThreshold = 5;  // points of one move's vertical delta

  static CustomControlButton* create();
  static CustomControlButton* create(engine::Scale9Sprite* background);

  const char* kindName() const override { return "CustomControlButton"; }

  bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
  void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
  void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

  // The current touch has moved more than kDragThreshold points vertically in one move event.
  bool getIsDragged() const { return isDragged; }

 private:
  CustomControlButton() = default;
  engine::ScrollView* enclosingScrollView() const;

  bool isDragged = false;
};
