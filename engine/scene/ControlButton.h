#pragma once

#include <functional>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scale9Sprite.h"

namespace engine {

class Event;
class Touch;

// What a control reports to its handlers; bit flags, so one handler can listen to several.
enum class ControlEvent : unsigned {
  TouchDown = 1u << 0,       // a touch began on the control
  DragInside = 1u << 1,      // a claimed touch moved and is on the control
  DragOutside = 1u << 2,     // a claimed touch moved and is off the control
  TouchUpInside = 1u << 3,   // a claimed touch lifted on the control
  TouchUpOutside = 1u << 4,  // a claimed touch lifted off the control
  TouchCancel = 1u << 5,     // a claimed touch was cancelled
};
constexpr ControlEvent operator|(ControlEvent a, ControlEvent b) {
  return static_cast<ControlEvent>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
// Whether `mask` holds any of the events of `events`.
constexpr bool hasControlEvent(ControlEvent mask, ControlEvent events) {
  return (static_cast<unsigned>(mask) & static_cast<unsigned>(events)) != 0;
}

// A button made of a stretchable background (a nine-slice sprite) and an optional title label,
// reporting its touches as control events.
//
// The button's size is the title's size plus a margin on each side (kMarginX, kMarginY), or the
// preferred size when that is larger; the background is stretched to it and the title centred on
// it. Anchor: the centre. A touch that begins on an enabled button that is visible with all its
// ancestors and running is claimed and swallowed: the button becomes pushed and highlighted and
// sends TouchDown; each move sends DragInside or DragOutside (highlighted follows); the lift sends
// TouchUpInside or TouchUpOutside, a cancel TouchCancel, and both end the push and the highlight.
// The touch handlers are virtual and public so that a subclass can add to them (for instance pass
// each touch on to an enclosing scroll view).
//
//   auto* phone = ControlButton::create(Label::create(number, "Helvetica", 32), Scale9Sprite::create());
//   phone->addHandlerForControlEvents([this](Ref* sender, ControlEvent) { callPhone(sender); },
//                                     ControlEvent::TouchUpInside);
class ControlButton : public Node {
 public:
  using Handler = std::function<void(Ref* sender, ControlEvent event)>;
  static constexpr float kMarginX = 12;
  static constexpr float kMarginY = 6;

  // An empty stretchable background and no title.
  static ControlButton* create();
  static ControlButton* create(Scale9Sprite* background);
  static ControlButton* create(Label* title, Scale9Sprite* background);

  const char* kindName() const override { return "ControlButton"; }
  void describe(ValueMap& fields) const override;

  // --- Events -----------------------------------------------------------------------------
  void addHandlerForControlEvents(Handler handler, ControlEvent events);
  void removeAllHandlers() { handlers_.clear(); }
  // Runs the handlers of each event in `events`, in the order they were added; the button stays
  // alive until they return.
  void sendActionsForControlEvents(ControlEvent events);

  // --- State ------------------------------------------------------------------------------
  // Enabling also registers the button's touch listener again when every listener was removed.
  virtual void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  virtual void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
  bool isHighlighted() const { return highlighted_; }
  // A claimed touch is in progress.
  bool isPushed() const { return pushed_; }

  // --- Parts and size ---------------------------------------------------------------------
  void setTitleLabel(Label* title);
  Label* getTitleLabel() const { return title_.get(); }
  void setBackgroundSprite(Scale9Sprite* background);
  Scale9Sprite* getBackgroundSprite() const { return background_.get(); }
  void setPreferredSize(const Size& size);
  Size getPreferredSize() const { return preferredSize_; }
  // Sizes the button to its parts again (after the title's text changed, for instance).
  void needsLayout();

  // --- Touches ----------------------------------------------------------------------------
  // Whether the touch lies on the button's content (edges included) where no clipping scroll view
  // around the button hides it.
  bool isTouchInside(Touch* touch) const;
  virtual bool onTouchBegan(Touch* touch, Event* event);
  virtual void onTouchMoved(Touch* touch, Event* event);
  virtual void onTouchEnded(Touch* touch, Event* event);
  virtual void onTouchCancelled(Touch* touch, Event* event);

 protected:
  ControlButton() = default;
  bool initWithTitleAndBackground(Label* title, Scale9Sprite* background);
  void setPushed(bool pushed) { pushed_ = pushed; }

 private:
  struct Registration {
    Handler handler;
    ControlEvent events;
  };

  RefPtr<Label> title_;
  RefPtr<Scale9Sprite> background_;
  RefPtr<EventListenerTouchOneByOne> listener_;
  std::vector<Registration> handlers_;
  Size preferredSize_;
  bool enabled_ = true;
  bool highlighted_ = false;
  bool pushed_ = false;
};

}  // namespace engine
