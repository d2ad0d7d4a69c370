/*
 * Builds a button from a background and a title, sizes it to them and turns the touches it claims
 * into calls of the registered handlers. Creation sets both parts and then registers one touch
 * listener, whose callbacks lead to the four touch methods. pushed_ ties these together:
 * onTouchBegan sets it, and the move, end and cancel methods do nothing without it. Changing a
 * part or the preferred size lays the button out again at once.
 */
#include "engine/scene/ControlButton.h"

#include <algorithm>

#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/Touch.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Services.h"

namespace engine {

ControlButton* ControlButton::create() {
  return create(nullptr, Scale9Sprite::create());
}

ControlButton* ControlButton::create(Scale9Sprite* background) {
  return create(nullptr, background);
}

ControlButton* ControlButton::create(Label* title, Scale9Sprite* background) {
  auto* button = new ControlButton();
  return finishCreate(button, button->initWithTitleAndBackground(title, background));
}

bool ControlButton::initWithTitleAndBackground(Label* title, Scale9Sprite* background) {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  // Either part may be null: its setter then adds no child, and needsLayout skips it.
  setBackgroundSprite(background);
  setTitleLabel(title);

  listener_ = EventListenerTouchOneByOne::create();
  listener_->setSwallowTouches(true);
  // The lambdas capture a plain this: the button retains the listener, so retaining the button
  // here would form a cycle. They call virtual methods, so a subclass's overrides receive the
  // touches.
  listener_->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
  listener_->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
  listener_->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
  listener_->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
  Services::eventDispatcher().addEventListenerWithSceneGraphPriority(listener_, this);
  return true;
}

void ControlButton::describe(ValueMap& fields) const {
  Node::describe(fields);
  fields["enabled"] = Value(enabled_);
  fields["highlighted"] = Value(highlighted_);
  if (title_) fields["text"] = Value(title_->getString());
}

// --- Events ---------------------------------------------------------------------------------

void ControlButton::addHandlerForControlEvents(Handler handler, ControlEvent events) {
  // An empty std::function is dropped, since calling one would throw.
  if (handler) handlers_.push_back({std::move(handler), events});
}

void ControlButton::sendActionsForControlEvents(ControlEvent events) {
  RefPtr<ControlButton> keepAlive(this);
  // A copy: a handler may add or remove handlers.
  const std::vector<Registration> handlers = handlers_;
  // Walks the flags from the lowest bit up, and each handler gets a single event, never the mask.
  // For TouchDown | TouchUpInside (1 | 8 = 9) the TouchDown handlers all run at bit 1, then the
  // TouchUpInside ones at bit 8. TouchCancel must stay the highest flag, or the loop ends too
  // early.
  for (unsigned bit = 1; bit != 0 && bit <= static_cast<unsigned>(ControlEvent::TouchCancel); bit <<= 1) {
    const auto event = static_cast<ControlEvent>(bit);
    if (!hasControlEvent(events, event)) continue;
    for (const Registration& registration : handlers) {
      if (hasControlEvent(registration.events, event)) registration.handler(this, event);
    }
  }
}

// --- State and parts ------------------------------------------------------------------------

void ControlButton::setEnabled(bool enabled) {
  enabled_ = enabled;
  // Disabling in the middle of a touch drops the push without sending an event; the later moves
  // and the lift of that touch then return early.
  if (!enabled) {
    pushed_ = false;
    highlighted_ = false;
  } else if (listener_ && !listener_->isRegistered()) {
    Services::eventDispatcher().addEventListenerWithSceneGraphPriority(listener_, this);
  }
}

void ControlButton::setTitleLabel(Label* title) {
  if (title_) removeChild(title_.get(), true);
  title_ = title;
  if (title) addChild(title, 1);
  needsLayout();
}

void ControlButton::setBackgroundSprite(Scale9Sprite* background) {
  if (background_) removeChild(background_.get(), true);
  background_ = background;
  if (background) addChild(background, 0);
  needsLayout();
}

void ControlButton::setPreferredSize(const Size& size) {
  preferredSize_ = size;
  needsLayout();
}

// With a preferred size of 80 x 50 and an unscaled title of 100 x 30, the width is max(80, 100 +
// 24) = 124 and the height max(50, 30 + 12) = 50. Without a title the preferred size is used as it
// is.
void ControlButton::needsLayout() {
  Size size = preferredSize_;
  if (title_) {
    const Size text = title_->getContentSize();
    size.width = std::max(size.width, text.width * title_->getScaleX() + 2 * kMarginX);
    size.height = std::max(size.height, text.height * title_->getScaleY() + 2 * kMarginY);
  }
  setContentSize(size);
  const Vec2 centre(size.width / 2, size.height / 2);
  if (background_) {
    background_->setPreferredSize(size);
    background_->setAnchorPoint(Vec2(0.5f, 0.5f));
    background_->setPosition(centre);
  }
  if (title_) {
    title_->setAnchorPoint(Vec2(0.5f, 0.5f));
    title_->setPosition(centre);
  }
}

// --- Touches --------------------------------------------------------------------------------

bool ControlButton::isTouchInside(Touch* touch) const {
  const Vec2 local = convertToNodeSpace(touch->getLocation());
  return Rect(Vec2(), getContentSize()).containsPoint(local) &&
         !ScrollView::isClippedAway(this, touch->getLocation());
}

bool ControlButton::onTouchBegan(Touch* touch, Event*) {
  // A second touch is refused while one is held, so pushed_ stands for a single touch.
  if (!enabled_ || pushed_ || !isRunning() || !isVisibleInTree() || !isTouchInside(touch)) return false;
  // The state is set before the handlers run, so they see the button as pushed.
  pushed_ = true;
  highlighted_ = true;
  sendActionsForControlEvents(ControlEvent::TouchDown);
  return true;
}

void ControlButton::onTouchMoved(Touch* touch, Event*) {
  if (!pushed_) return;
  const bool inside = isTouchInside(touch);
  setHighlighted(inside);
  sendActionsForControlEvents(inside ? ControlEvent::DragInside : ControlEvent::DragOutside);
}

void ControlButton::onTouchEnded(Touch* touch, Event*) {
  if (!pushed_) return;
  pushed_ = false;
  setHighlighted(false);
  // The position is tested before any handler runs, so a handler that moves the button cannot
  // change which event is sent.
  sendActionsForControlEvents(isTouchInside(touch) ? ControlEvent::TouchUpInside
                                                   : ControlEvent::TouchUpOutside);
}

void ControlButton::onTouchCancelled(Touch*, Event*) {
  if (!pushed_) return;
  pushed_ = false;
  setHighlighted(false);
  sendActionsForControlEvents(ControlEvent::TouchCancel);
}

}  // namespace engine
