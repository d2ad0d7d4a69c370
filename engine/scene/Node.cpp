/*
 * Keeps the scene tree: each node's place, look, children and life cycle, with timers, actions and
 * event listeners delegated to shared services that know the node as their target. The child list
 * holds one reference per child, taken in insertChild and given back on removal or destruction.
 * Entering the stage runs onEnter and then onEntryFinished down the tree, and leaving it runs
 * onExit. Timers and actions are held unless the node is running and not paused; the two flags are
 * separate, so either can change first.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Touch.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/NodeVisitor.h"
#include "engine/scene/Services.h"

namespace engine {

namespace {

// The number breaks ties between equal z orders. It only rises, so the latest arrival goes on top.
std::uint64_t nextOrderOfArrival() {
  static std::uint64_t counter = 0;
  return ++counter;
}

Scheduler& scheduler() {
  return Services::scheduler();
}
ActionManager& actionManager() {
  return Services::actionManager();
}
EventDispatcher& eventDispatcher() {
  return Services::eventDispatcher();
}

// Children are visited through a retained copy: a hook may add or remove siblings on the way.
std::vector<RefPtr<Node>> snapshot(const std::vector<Node*>& children) {
  return std::vector<RefPtr<Node>>(children.begin(), children.end());
}

}  // namespace

Node* Node::create() {
  auto* node = new Node();
  return finishCreate(node, node->init());
}

Node::Node() = default;

Node::~Node() {
  for (Node* child : children_) {
    // A child may outlive its parent through another reference, so its back pointer is cleared
    // before the release.
    child->parent_ = nullptr;
    child->release();
  }
  children_.clear();
  // Timers scheduled by the node capture a bare `this`, so they must be gone before its memory is.
  // This also covers a node removed without cleanup.
  actionManager().removeAllActionsFromTarget(this);
  scheduler().unscheduleAllForTarget(this);
  eventDispatcher().removeEventListenersForTarget(this);
}

void Node::describe(ValueMap&) const {}

void Node::accept(NodeVisitor& visitor) const {
  visitor.visit(*this);
}

// --- Geometry -------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
  position_ = position;
  // A fixed position ends the normalized one, so later resizes of the parent no longer move the
  // node.
  usesNormalizedPosition_ = false;
}

void Node::setNormalizedPosition(const Vec2& fractions) {
  normalizedPosition_ = fractions;
  usesNormalizedPosition_ = true;
  applyNormalizedPosition();
}

void Node::applyNormalizedPosition() {
  // Without a parent there is no area to measure; insertChild calls this again once there is one.
  // Fractions (0.5, 0.25) in a 200 by 100 parent give (100, 25).
  if (!parent_) return;
  const Size& area = parent_->getContentSize();
  setPosition(Vec2(area.width * normalizedPosition_.x, area.height * normalizedPosition_.y));
  usesNormalizedPosition_ = true;  // setPosition ended it
}

void Node::setRotation(float degreesClockwise) {
  rotation_ = degreesClockwise;
}

void Node::setScale(float scale) {
  scaleX_ = scale;
  scaleY_ = scale;
}

void Node::setScaleX(float scaleX) {
  scaleX_ = scaleX;
}

void Node::setScaleY(float scaleY) {
  scaleY_ = scaleY;
}

void Node::setAnchorPoint(const Vec2& anchor) {
  anchorPoint_ = anchor;
}

Vec2 Node::getAnchorPointInPoints() const {
  return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
  ignoreAnchorPointForPosition_ = ignore;
}

void Node::setContentSize(const Size& size) {
  contentSize_ = size;
  for (Node* child : children_) {
    if (child->usesNormalizedPosition_) child->applyNormalizedPosition();
  }
}

AffineTransform Node::getNodeToParentTransform() const {
  float radians = rotation_ * std::numbers::pi_v<float> / 180.0f;
  float cosine = std::cos(radians), sine = std::sin(radians);
  // Clockwise rotation in a y-up space, after scaling, around the anchor.
  AffineTransform t;
  // A quarter turn at scale 1 gives a = 0, b = -1, c = 1, d = 0, which takes the point (1, 0) to
  // (0, -1): from right to down.
  t.a = cosine * scaleX_;
  t.b = -sine * scaleX_;
  t.c = sine * scaleY_;
  t.d = cosine * scaleY_;
  Vec2 anchor = getAnchorPointInPoints();
  Vec2 placed = ignoreAnchorPointForPosition_ ? position_ + anchor : position_;
  // The translation brings the scaled and rotated anchor onto `placed`. For a 100 by 40 node with
  // a centred anchor, scale 2 and no rotation, placed at (300, 200), tx is 300 - 100 = 200 and ty
  // is 200 - 40 = 160.
  t.tx = placed.x - (t.a * anchor.x + t.c * anchor.y);
  t.ty = placed.y - (t.b * anchor.x + t.d * anchor.y);
  return t;
}

AffineTransform Node::getParentToNodeTransform() const {
  return getNodeToParentTransform().inverted();
}

AffineTransform Node::getNodeToWorldTransform() const {
  AffineTransform t = getNodeToParentTransform();
  // Each ancestor's transform is applied after those gathered so far, from the nearest parent up
  // to the root. Nothing is cached, so the cost grows with depth.
  for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform().after(t);
  return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
  return getNodeToWorldTransform().inverted();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
  return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
  return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
  // Measured from the anchor instead of the lower-left corner: in a 100 by 40 node with a centred
  // anchor, (60, 20) becomes (10, 0).
  return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
  return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
  if (!touch) return {};
  return convertToNodeSpace(touch->getLocation());
}

Rect Node::getBoundingBox() const {
  return getNodeToParentTransform().apply(Rect(Vec2(), contentSize_));
}

// --- Appearance -----------------------------------------------------------------------------

void Node::setVisible(bool visible) {
  visible_ = visible;
}

bool Node::isVisibleInTree() const {
  for (const Node* n = this; n; n = n->parent_) {
    if (!n->visible_) return false;
  }
  return true;
}

void Node::setOpacity(std::uint8_t opacity) {
  opacity_ = opacity;
}

std::uint8_t Node::getDisplayedOpacity() const {
  if (!parent_ || !parent_->cascadeOpacity_) return opacity_;
  // The product is formed in int, so it does not wrap at 255 before the division. Opacity 128
  // under a displayed 128 gives 16384 / 255 = 64. The recursion stops at the first node whose
  // parent does not cascade.
  return static_cast<std::uint8_t>(opacity_ * parent_->getDisplayedOpacity() / 255);
}

void Node::setColor(const Color3B& color) {
  color_ = color;
}

Color3B Node::getDisplayedColor() const {
  if (!parent_ || !parent_->cascadeColor_) return color_;
  Color3B tint = parent_->getDisplayedColor();
  auto mix = [](std::uint8_t own, std::uint8_t by) { return static_cast<std::uint8_t>(own * by / 255); };
  return {mix(color_.r, tint.r), mix(color_.g, tint.g), mix(color_.b, tint.b)};
}

// --- Children -------------------------------------------------------------------------------

void Node::addChild(Node* child) {
  if (!child) {
    warn("Node", "addChild(null) ignored");
    return;
  }
  addChild(child, child->localZOrder_, child->tag_);
}

void Node::addChild(Node* child, int localZOrder) {
  if (!child) {
    warn("Node", "addChild(null) ignored");
    return;
  }
  addChild(child, localZOrder, child->tag_);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
  insertChild(child, localZOrder, tag);
}

void Node::insertChild(Node* child, int localZOrder, int tag) {
  if (!child) {
    warn("Node", "addChild(null) ignored");
    return;
  }
  if (child->parent_) {
    warnf("Node", "addChild ignored: the child (tag %d) has a parent already", child->tag_);
    return;
  }
  // The walk starts at this node, so adding a node to itself is refused too. With a cycle, walks
  // along parent_ would never end.
  for (const Node* n = this; n; n = n->parent_) {
    if (n == child) {
      warnf("Node", "addChild ignored: a node (tag %d) cannot be its own descendant", child->tag_);
      return;
    }
  }
  child->retain();
  child->parent_ = this;
  child->localZOrder_ = localZOrder;
  child->tag_ = tag;
  child->orderOfArrival_ = nextOrderOfArrival();
  children_.push_back(child);
  // Sorting waits until the list is next read through getChildren, so a run of additions can share
  // one sort.
  childrenNeedSorting_ = true;
  if (child->usesNormalizedPosition_) child->applyNormalizedPosition();
  // The child catches up with a running parent at once; its parent, order and tag are already set
  // when the hooks run.
  if (running_) {
    child->onEnter();
    child->onEntryFinished();
  }
}

Node* Node::getChildByTag(int tag) const {
  for (Node* child : getChildren()) {
    // With duplicate tags, the child lowest in drawing order wins.
    if (child->tag_ == tag) return child;
  }
  return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
  for (Node* child : getChildren()) {
    if (child->name_ == name) return child;
  }
  return nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
  if (!child || child->parent_ != this) {
    warn("Node", "removeChild ignored: not a child of this node");
    return;
  }
  detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
  RefPtr<Node> keep(child);  // the hooks below may drop other references
  if (running_ && child->running_) child->onExit();
  if (cleanup) child->cleanup();
  // Looked up after the hooks: they may have changed the list.
  auto found = std::find(children_.begin(), children_.end(), child);
  // A hook may have removed the child already. That nested call gave back the list's reference,
  // and a second release here would be one too many.
  if (found == children_.end()) return;
  children_.erase(found);
  child->parent_ = nullptr;
  child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (Node* child = getChildByTag(tag)) {
    removeChild(child, cleanup);
  } else {
    warnf("Node", "removeChildByTag(%d): no such child", tag);
  }
}

void Node::removeAllChildren(bool cleanup) {
  std::vector<Node*> leaving;
  // The list is emptied first, so a hook that removes its own node finds nothing to erase, and the
  // list's reference is released once, in the loop below.
  leaving.swap(children_);
  childrenNeedSorting_ = false;
  for (Node* child : leaving) {
    if (running_ && child->running_) child->onExit();
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    child->release();
  }
}

void Node::removeFromParent(bool cleanup) {
  if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
  if (!child || child->parent_ != this) {
    warn("Node", "reorderChild ignored: not a child of this node");
    return;
  }
  child->localZOrder_ = localZOrder;
  // A new arrival number puts the child above siblings of equal z order, even when its own is
  // unchanged: A, B at 0 become B, A after A is reordered to 0.
  child->orderOfArrival_ = nextOrderOfArrival();
  childrenNeedSorting_ = true;
}

void Node::setLocalZOrder(int localZOrder) {
  if (parent_) {
    parent_->reorderChild(this, localZOrder);
  } else {
    localZOrder_ = localZOrder;
  }
}

const std::vector<Node*>& Node::getChildren() const {
  sortChildrenIfNeeded();
  return children_;
}

void Node::sortChildrenIfNeeded() const {
  if (!childrenNeedSorting_) return;
  // std::sort may shuffle equal elements; the unique arrival number leaves none, so the drawing
  // order is stable.
  std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
    return a->localZOrder_ != b->localZOrder_ ? a->localZOrder_ < b->localZOrder_
                                              : a->orderOfArrival_ < b->orderOfArrival_;
  });
  childrenNeedSorting_ = false;
}

// --- Life cycle -----------------------------------------------------------------------------

void Node::onEnter() {
  // Set before the children enter, so a child added by one of their hooks is entered by
  // insertChild. The running_ test in the loop skips children that have entered already.
  running_ = true;
  if (!paused_) resumeOwnCallbacks();
  for (const RefPtr<Node>& child : snapshot(getChildren())) {
    if (child->parent_ == this && !child->running_) child->onEnter();
  }
}

void Node::onEntryFinished() {
  entryFinished_ = true;
  for (const RefPtr<Node>& child : snapshot(getChildren())) {
    if (child->parent_ == this && child->running_ && !child->entryFinished_) child->onEntryFinished();
  }
}

void Node::onExit() {
  pauseOwnCallbacks();
  // Lowered before the children exit, so a child added by one of their exit hooks is not entered.
  running_ = false;
  entryFinished_ = false;
  for (const RefPtr<Node>& child : snapshot(getChildren())) {
    if (child->parent_ == this && child->running_) child->onExit();
  }
}

void Node::cleanup() {
  stopAllActions();
  unscheduleAllCallbacks();
  for (const RefPtr<Node>& child : snapshot(getChildren())) child->cleanup();
}

// --- Timers ---------------------------------------------------------------------------------

bool Node::callbacksHeld() const {
  return !running_ || paused_;
}

void Node::scheduleUpdate() {
  // A node that is off the stage or paused registers its callback as held; onEnter or resume
  // releases it later.
  scheduler().scheduleUpdate(this, 0, callbacksHeld(), [this](float dt) {
    RefPtr<Node> keepAlive(this);  // update() may remove the node from its parent
    update(dt);
  });
  updateScheduled_ = true;
}

void Node::unscheduleUpdate() {
  scheduler().unscheduleUpdate(this);
  updateScheduled_ = false;
}

void Node::update(float) {}

void Node::schedule(TimerCallback callback, const std::string& key, float interval, unsigned repeat,
                    float delay) {
  if (!callback) {
    warnf("Node", "schedule '%s' ignored: no callback", key.c_str());
    return;
  }
  auto keptAlive = [this, callback = std::move(callback)](float dt) {
    RefPtr<Node> keepAlive(this);  // the callback may remove the node from its parent
    callback(dt);
  };
  scheduler().schedule(std::move(keptAlive), this, interval, repeat, delay, callbacksHeld(), key);
}

void Node::scheduleOnce(TimerCallback callback, const std::string& key, float delay) {
  schedule(std::move(callback), key, 0, 0, delay);
}

void Node::unschedule(const std::string& key) {
  scheduler().unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
  return scheduler().isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
  scheduler().unscheduleAllForTarget(this);
  updateScheduled_ = false;
}

// --- Actions --------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
  if (!action) {
    warn("Node", "runAction(null) ignored");
    return nullptr;
  }
  actionManager().addAction(action, this, callbacksHeld());
  return action;
}

void Node::stopAllActions() {
  actionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
  actionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
  actionManager().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
  return actionManager().getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
  return actionManager().getNumberOfRunningActionsInTarget(this);
}

// --- Pausing --------------------------------------------------------------------------------

void Node::pause() {
  // Outlasts leaving and re-entering the stage, since onEnter resumes callbacks only while this
  // flag is clear. Children are not paused along with the node.
  paused_ = true;
  pauseOwnCallbacks();
  eventDispatcher().pauseEventListenersForTarget(this);
}

void Node::resume() {
  paused_ = false;
  // Off the stage, timers and actions stay held and onEnter starts them; event listeners resume
  // right away.
  if (running_) resumeOwnCallbacks();
  eventDispatcher().resumeEventListenersForTarget(this);
}

void Node::pauseOwnCallbacks() {
  scheduler().pauseTarget(this);
  actionManager().pauseTarget(this);
}

void Node::resumeOwnCallbacks() {
  scheduler().resumeTarget(this);
  actionManager().resumeTarget(this);
}

}  // namespace engine
