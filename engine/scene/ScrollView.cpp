/*
 * Scrolls by moving one container node inside a fixed view rectangle. Children and content size
 * given to the scroll view are passed on to the container, whose position is the scroll offset, so
 * no second copy of the offset has to be kept in step. A touch is claimed in onTouchBegan, shifts
 * the container in onTouchMoved and is released by an end, a cancel or by switching touch off.
 * Only the claimed touch can move the content.
 */
#include "engine/scene/ScrollView.h"

#include <algorithm>

#include "engine/core/Touch.h"

namespace engine {

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
  auto* view = new ScrollView();
  return finishCreate(view, view->initWithViewSize(viewSize, container));
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
  if (!Layer::init()) return false;
  viewSize_ = viewSize;
  // The container must exist before setContentSize, which forwards the size to it; a container
  // passed in by the caller is therefore resized to the view.
  setContainer(container ? container : Node::create());
  setContentSize(viewSize);
  setTouchEnabled(true);
  return true;
}

void ScrollView::describe(ValueMap& fields) const {
  Layer::describe(fields);
  const Vec2 offset = getContentOffset();
  fields["offsetX"] = Value(offset.x);
  fields["offsetY"] = Value(offset.y);
}

void ScrollView::setContentSize(const Size& size) {
  Layer::setContentSize(size);
  // The check lets the layer be sized before it has a container.
  if (container_) container_->setContentSize(size);
}

void ScrollView::setContainer(Node* container) {
  // Ignoring null keeps the container that the offset methods use without a check of their own.
  if (!container || container == container_.get()) return;
  if (container_) Layer::removeChild(container_.get(), true);
  // Set before the node is added, so that addChild can recognise it as the container and attach it
  // to the layer instead of to itself.
  container_ = container;
  container->setIgnoreAnchorPointForPosition(false);
  container->setAnchorPoint(Vec2(0, 0));
  container->setPosition(Vec2(0, 0));
  Layer::addChild(container, 0);
  container->setContentSize(getContentSize());
}

// --- Offset ---------------------------------------------------------------------------------

void ScrollView::setContentOffset(Vec2 offset, bool) {
  container_->setPosition(offset);
}

Vec2 ScrollView::getContentOffset() const {
  return container_->getPosition();
}

// The scaled content size counts: a view 640 high with content 500 high at scale 2 gives 640 -
// 1000 = -360.
Vec2 ScrollView::minContainerOffset() const {
  const Size content = container_->getContentSize();
  return Vec2(viewSize_.width - content.width * container_->getScaleX(),
              viewSize_.height - content.height * container_->getScaleY());
}

Vec2 ScrollView::clampedOffset(Vec2 offset) const {
  // When the content is smaller than the view, min > max and the min wins: the content stays
  // hung from the top (and from the left).
  const Vec2 low = minContainerOffset();
  const Vec2 high = maxContainerOffset();
  return Vec2(std::max(std::min(offset.x, high.x), low.x), std::max(std::min(offset.y, high.y), low.y));
}

// --- Children -------------------------------------------------------------------------------

void ScrollView::addChild(Node* child) {
  addChild(child, child ? child->getLocalZOrder() : 0);
}

void ScrollView::addChild(Node* child, int localZOrder) {
  addChild(child, localZOrder, child ? child->getTag() : Node::kInvalidTag);
}

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
  if (!container_ || child == container_.get()) {
    Layer::addChild(child, localZOrder, tag);
    return;
  }
  container_->addChild(child, localZOrder, tag);
}

// --- Touches --------------------------------------------------------------------------------

Rect ScrollView::getViewRect() const {
  return getNodeToWorldTransform().apply(Rect(Vec2(), viewSize_));
}

// Starts at the parent, so a scroll view is not tested against its own rectangle. With nested
// views, one clipping ancestor that misses the point is enough.
bool ScrollView::isClippedAway(const Node* node, const Vec2& worldPoint) {
  for (const Node* ancestor = node ? node->getParent() : nullptr; ancestor;
       ancestor = ancestor->getParent()) {
    const auto* view = dynamic_cast<const ScrollView*>(ancestor);
    if (view && view->isClippingToBounds() && !view->getViewRect().containsPoint(worldPoint)) return true;
  }
  return false;
}

void ScrollView::setTouchEnabled(bool enabled) {
  Layer::setTouchEnabled(enabled);
  if (!enabled) {
    touch_ = nullptr;
    dragging_ = false;
  }
}

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
  // Returning before lastLocation_ is touched keeps the movement measured so far when the same
  // touch arrives again.
  if (touch_) return touch_.get() == touch;  // handed over again by a child, or a second finger
  if (!isTouchEnabled() || !isRunning() || !isVisibleInTree()) return false;
  if (!getViewRect().containsPoint(touch->getLocation())) return false;
  touch_ = touch;
  // Measured in the scroll view's own space, not the container's, so moving the container does not
  // shift the reference point.
  lastLocation_ = convertToNodeSpace(touch->getLocation());
  dragging_ = false;
  return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
  if (touch_.get() != touch || !isTouchEnabled()) return;
  const Vec2 location = convertToNodeSpace(touch->getLocation());
  Vec2 delta = location - lastLocation_;
  // Stored before the direction filter, so sideways movement in a vertical view is discarded and
  // does not build up. A second call for the same move finds a delta of zero and stops below.
  lastLocation_ = location;
  if (direction_ == Direction::Vertical) delta.x = 0;
  if (direction_ == Direction::Horizontal) delta.y = 0;
  if (delta.x == 0 && delta.y == 0) return;
  dragging_ = true;
  setContentOffset(clampedOffset(getContentOffset() + delta));
}

void ScrollView::onTouchEnded(Touch* touch, Event*) {
  // Another finger's end leaves the drag alone; a repeated end for the released touch does
  // nothing.
  if (touch_.get() != touch) return;
  touch_ = nullptr;
  dragging_ = false;
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
  onTouchEnded(touch, event);
}

}  // namespace engine
