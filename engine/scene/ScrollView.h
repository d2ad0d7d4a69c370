#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/NodeVisitor.h"

namespace engine {

class Touch;

// A window onto a larger container that the finger drags around.
//
// The view is `viewSize` large with its lower-left corner at the scroll view's position. The
// container is the scroll view's one child: `addChild` on the scroll view adds to the container,
// and `setContentSize` sizes the container (the scrollable area). The content offset is the
// container's position: (0, 0) shows the container's lower-left corner at the view's, and
// (0, view height - content height) shows its top edge at the view's top.
//
// A touch that begins inside the view (while touch is on and the view is visible and running) is
// claimed; each move shifts the content by the finger's movement along the allowed direction,
// kept between the offsets that show the content's far edges (a content smaller than the view
// stays hung from the top-left). Children that take touches themselves (buttons) may pass them on
// by calling the public touch handlers, so a drag that starts on a button still scrolls; a touch
// handed over twice is applied once. `setContentOffset` moves at once and is not limited.
//
//   auto* scroll = ScrollView::create(Size(852, 640));
//   scroll->setDirection(ScrollView::Direction::Vertical);
//   scroll->addChild(label);
//   scroll->setContentSize(Size(852, columnHeight));
//   scroll->setContentOffset(Vec2(0, 640 - columnHeight));
//
// A renderer clips the container to getViewRect() (world space) when isClippingToBounds(), and
// so do the hit tests of buttons and menu items inside it (isClippedAway): what cannot be seen
// cannot be touched.
class ScrollView : public Layer {
 public:
  enum class Direction { Horizontal, Vertical, Both };

  // A plain node as the container.
  static ScrollView* create(const Size& viewSize, Node* container = nullptr);

  const char* kindName() const override { return "ScrollView"; }
  void accept(NodeVisitor& visitor) const override { visitor.visit(*this); }
  void describe(ValueMap& fields) const override;

  // --- Geometry ---------------------------------------------------------------------------
  void setViewSize(const Size& size) { viewSize_ = size; }
  const Size& getViewSize() const { return viewSize_; }
  // The scrollable size: the container's content size.
  void setContentSize(const Size& size) override;
  void setContainer(Node* container);
  Node* getContainer() const { return container_.get(); }
  void setDirection(Direction direction) { direction_ = direction; }
  Direction getDirection() const { return direction_; }

  // --- Offset -----------------------------------------------------------------------------
  // Moves the container at once; `animated` is accepted for callers that ask for it and ignored.
  void setContentOffset(Vec2 offset, bool animated = false);
  Vec2 getContentOffset() const;
  // The offsets that show the content's right / top edge at the view's (min) and its left /
  // bottom edge (max, which is (0, 0)).
  Vec2 minContainerOffset() const;
  Vec2 maxContainerOffset() const { return Vec2(0, 0); }

  // --- Children go to the container -------------------------------------------------------
  void addChild(Node* child) override;
  void addChild(Node* child, int localZOrder) override;
  void addChild(Node* child, int localZOrder, int tag) override;

  // --- Touches ----------------------------------------------------------------------------
  // Off also forgets a touch in progress.
  void setTouchEnabled(bool enabled) override;
  bool onTouchBegan(Touch* touch, Event* event) override;
  void onTouchMoved(Touch* touch, Event* event) override;
  void onTouchEnded(Touch* touch, Event* event) override;
  void onTouchCancelled(Touch* touch, Event* event) override;
  // A claimed touch has moved the content.
  bool isDragging() const { return dragging_; }

  // --- Drawing ----------------------------------------------------------------------------
  void setClippingToBounds(bool clipping) { clipping_ = clipping; }
  bool isClippingToBounds() const { return clipping_; }
  // The view rectangle in world space.
  Rect getViewRect() const;
  // Whether a clipping scroll view among the node's ancestors hides the world point.
  static bool isClippedAway(const Node* node, const Vec2& worldPoint);

 protected:
  ScrollView() = default;
  bool initWithViewSize(const Size& viewSize, Node* container);

 private:
  Vec2 clampedOffset(Vec2 offset) const;

  Size viewSize_;
  RefPtr<Node> container_;
  Direction direction_ = Direction::Both;
  bool clipping_ = true;
  RefPtr<Touch> touch_;  // the claimed touch
  Vec2 lastLocation_;    // in node space, where the content was last moved from
  bool dragging_ = false;
};

}  // namespace engine
