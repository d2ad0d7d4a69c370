#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"

namespace engine {

class Action;
class NodeVisitor;
class Touch;

// The base of everything on screen: a transform, children, a life cycle, timers and actions.
//
// A node is owned by its parent once added (the parent retains it). Children are kept sorted by
// local z, then by order of arrival, which is also the drawing order: children with z < 0, the node
// itself, then the rest. Positions are in the parent's content space, origin at its lower-left
// corner; rotation is in degrees clockwise; the anchor point (fractions of the content size) is the
// point that sits at the position and around which the node turns and scales.
//
//   auto* hand = Sprite::create("hand.png");
//   hand->setPosition({100, 200});
//   layer->addChild(hand, 5, kHandTag);
//   hand->runAction(RepeatForever::create(Blink::create(1, 2)));
//
// Life cycle: `onEnter` when the node joins a running scene (recursively), `onEntryFinished` right
// after it, `onExit` when it leaves, `cleanup` when it is removed with cleanup (stops its actions
// and timers, recursively). Timers and actions set up before the node runs start when it enters.
// `pause` / `resume` affect only the node's own timers, actions and touch listeners.
class Node : public Ref {
 public:
  static constexpr int kInvalidTag = -1;  // the default tag; never 0

  static Node* create();
  ~Node() override;

  // --- Kind: the scene dump and drawing ----------------------------------------------------
  // What a node is, told by the node itself: each kind overrides what it needs, so that neither
  // the scene dump nor the renderer asks a node its type.
  // A short kind name for the scene dump ("Node", "Sprite", "Label", ...).
  virtual const char* kindName() const { return "Node"; }
  // Adds kind-specific fields (frame name, label text, ...) to a scene-dump entry.
  virtual void describe(ValueMap& fields) const;
  // Hands the node to the visitor's visit for its kind (NodeVisitor: the renderer draws through
  // one); a plain node is visited as a Node.
  virtual void accept(NodeVisitor& visitor) const;

  // --- Geometry ---------------------------------------------------------------------------
  virtual void setPosition(const Vec2& position);
  const Vec2& getPosition() const { return position_; }
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
  void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }
  // A position given as fractions of the parent's content size ((0.5, 0.5) is the parent's
  // centre). It holds from the moment the node has a parent and follows the parent's later
  // resizes, until a plain setPosition (or a move action) places the node in points again.
  void setNormalizedPosition(const Vec2& fractions);
  const Vec2& getNormalizedPosition() const { return normalizedPosition_; }
  bool usesNormalizedPosition() const { return usesNormalizedPosition_; }

  virtual void setRotation(float degreesClockwise);
  float getRotation() const { return rotation_; }
  virtual void setScale(float scale);
  virtual void setScaleX(float scaleX);
  virtual void setScaleY(float scaleY);
  // The uniform scale (scaleX; meaningful when both are equal).
  float getScale() const { return scaleX_; }
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }

  virtual void setAnchorPoint(const Vec2& anchor);
  const Vec2& getAnchorPoint() const { return anchorPoint_; }
  // The anchor in points: anchor x content size.
  Vec2 getAnchorPointInPoints() const;
  // Layers, scenes and menus place their lower-left corner at the position whatever the anchor.
  void setIgnoreAnchorPointForPosition(bool ignore);
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }

  virtual void setContentSize(const Size& size);
  const Size& getContentSize() const { return contentSize_; }

  // Transforms. Node space: content coordinates of this node, origin at its lower-left corner.
  AffineTransform getNodeToParentTransform() const;
  AffineTransform getParentToNodeTransform() const;
  AffineTransform getNodeToWorldTransform() const;
  AffineTransform getWorldToNodeTransform() const;
  Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
  Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
  // Node space relative to the anchor point.
  Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
  Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
  // A touch's location (design points, y up) in node space.
  Vec2 convertTouchToNodeSpace(const Touch* touch) const;
  // The content rectangle in the parent's space.
  Rect getBoundingBox() const;

  // --- Appearance -------------------------------------------------------------------------
  virtual void setVisible(bool visible);
  bool isVisible() const { return visible_; }
  // Visible with every ancestor.
  bool isVisibleInTree() const;

  virtual void setOpacity(std::uint8_t opacity);
  std::uint8_t getOpacity() const { return opacity_; }
  // Own opacity times the parent's displayed opacity when the parent cascades (off by default:
  // a translucent colour layer does not fade what it holds; menus and menu items cascade).
  std::uint8_t getDisplayedOpacity() const;
  void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
  bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }

  virtual void setColor(const Color3B& color);
  const Color3B& getColor() const { return color_; }
  // Own colour tinted by the parent's displayed colour when the parent cascades (off by default).
  Color3B getDisplayedColor() const;
  void setCascadeColorEnabled(bool enabled) { cascadeColor_ = enabled; }
  bool isCascadeColorEnabled() const { return cascadeColor_; }

  // --- Identity ---------------------------------------------------------------------------
  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& getName() const { return name_; }
  // Retained for the node's life (or until replaced).
  void setUserObject(Ref* object) { userObject_ = object; }
  Ref* getUserObject() const { return userObject_.get(); }

  // --- Children ---------------------------------------------------------------------------
  virtual void addChild(Node* child);
  virtual void addChild(Node* child, int localZOrder);
  virtual void addChild(Node* child, int localZOrder, int tag);
  // First child with the tag in sorted order; null when none.
  Node* getChildByTag(int tag) const;
  Node* getChildByName(const std::string& name) const;
  // Removing a node that is not a child logs and does nothing.
  virtual void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  virtual void removeAllChildren(bool cleanup = true);
  void removeFromParent(bool cleanup = true);
  // Changes the child's z and re-sorts (arrival order renewed, as a re-added child).
  virtual void reorderChild(Node* child, int localZOrder);
  void setLocalZOrder(int localZOrder);
  int getLocalZOrder() const { return localZOrder_; }
  // Order of arrival among siblings (grows with every add or reorder).
  std::uint64_t getOrderOfArrival() const { return orderOfArrival_; }
  Node* getParent() const { return parent_; }
  // Sorted by z, then arrival.
  const std::vector<Node*>& getChildren() const;
  std::size_t getChildrenCount() const { return children_.size(); }

  // --- Life cycle -------------------------------------------------------------------------
  virtual void onEnter();
  virtual void onEntryFinished();
  virtual void onExit();
  virtual void cleanup();
  bool isRunning() const { return running_; }

  // --- Timers -----------------------------------------------------------------------------
  using TimerCallback = std::function<void(float)>;
  // Runs `update(dt)` every frame while the node runs and is not paused.
  void scheduleUpdate();
  void unscheduleUpdate();
  virtual void update(float dt);
  // A timer keyed by `key` on this node: fires every `interval` s (0 = every frame), `repeat` times
  // after the first fire (kRepeatForever = endless), first after `delay`. Re-scheduling the same key
  // changes its interval. At most one fire per frame.
  static constexpr unsigned kRepeatForever = 0xffffffffu;
  void schedule(TimerCallback callback, const std::string& key, float interval = 0,
                unsigned repeat = kRepeatForever, float delay = 0);
  void scheduleOnce(TimerCallback callback, const std::string& key, float delay);
  void unschedule(const std::string& key);
  bool isScheduled(const std::string& key) const;
  void unscheduleAllCallbacks();

  // --- Actions ----------------------------------------------------------------------------
  Action* runAction(Action* action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  Action* getActionByTag(int tag) const;
  std::size_t getNumberOfRunningActions() const;

  // --- Pausing ----------------------------------------------------------------------------
  // Pauses this node's timers, actions and event listeners (not its children's).
  virtual void pause();
  virtual void resume();
  bool isPaused() const { return paused_; }

 protected:
  Node();
  virtual bool init() { return true; }
  // The end of every factory: deletes the node when its init failed, else autoreleases it.
  //   auto* sprite = new Sprite();
  //   return finishCreate(sprite, sprite->initWithFile(file));
  template <typename T>
  static T* finishCreate(T* node, bool initialized) {
    if (!initialized) {
      delete node;
      return nullptr;
    }
    node->autorelease();
    return node;
  }

 private:
  void insertChild(Node* child, int localZOrder, int tag);
  void sortChildrenIfNeeded() const;
  void detachChild(Node* child, bool cleanup);
  void applyNormalizedPosition();
  // Timers and actions wait while the node is off stage or paused.
  bool callbacksHeld() const;
  void pauseOwnCallbacks();
  void resumeOwnCallbacks();

  Vec2 position_;
  Vec2 normalizedPosition_;
  bool usesNormalizedPosition_ = false;
  float rotation_ = 0;
  float scaleX_ = 1;
  float scaleY_ = 1;
  Vec2 anchorPoint_;
  Size contentSize_;
  bool ignoreAnchorPointForPosition_ = false;

  bool visible_ = true;
  std::uint8_t opacity_ = 255;
  bool cascadeOpacity_ = false;
  Color3B color_;
  bool cascadeColor_ = false;

  int tag_ = kInvalidTag;
  std::string name_;
  RefPtr<Ref> userObject_;

  Node* parent_ = nullptr;               // not retained: the parent owns the child
  mutable std::vector<Node*> children_;  // each retained
  mutable bool childrenNeedSorting_ = false;
  int localZOrder_ = 0;
  std::uint64_t orderOfArrival_ = 0;

  bool running_ = false;
  bool paused_ = false;
  bool entryFinished_ = false;
  bool updateScheduled_ = false;
};

}  // namespace engine
