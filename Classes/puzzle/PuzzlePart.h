#pragma once

#include <optional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/scene/Sprite.h"
#include "puzzle/PuzzlePartListener.h"

// Where a part is in its life on the play screen.
enum PartState {
  PartStateIdle = 0,       // resting at its start place
  PartStateGrabbed = 1,    // touched
  PartStateDragged = 2,    // moving under the finger
  PartStatePlaced = 3,     // on a place
  PartStateReturning = 4,  // flying back to its start place
};

// One cut-out part of the level picture. It takes the first finger with a touch listener of its
// own (registered while it is on stage), follows it, and tells its listener, the play screen, what
// happens to it, so that the screen can tell whether it has reached a place that accepts it.
//
// A part's own place (`targetPlace`) inside the silhouette is a place of the puzzle: it accepts a
// part while it is free and the part is its owner or both carry the same swap group. It catches a
// part whose position lies within a third of the owner's content width and height of it.
//
//   PuzzlePart* part = PuzzlePart::create(frame, playScreen);
//   part->setStartPlace(start);
//   part->setTargetPlace(target);
//   part->setPartId("3");
class PuzzlePart : public engine::Sprite {
 public:
  // Tags of the actions a part runs, so they can be stopped.
  static constexpr int kScaleBackActionTag = 900;  // back to its resting size while flying back
  static constexpr int kFlyBackActionTag = 901;    // the flight to the start place
  static constexpr int kBlinkActionTag = 902;      // the endless blink after a fly-back
  // Margin around the content box inside which a finger grabs the part.
  static constexpr float kTouchMargin = 25;

  // A part showing `frame`, handed to deferred release; resting, no listener yet.
  static PuzzlePart* create(engine::SpriteFrame* frame, PuzzlePartListener* playLayer);
  // A part showing a picture file, with no play screen.
  static PuzzlePart* create(const std::string& fileName);
  ~PuzzlePart() override;

  const char* kindName() const override { return "PuzzlePart"; }
  // Adds "partId" and "state" to the scene dump.
  void describe(engine::ValueMap& fields) const override;

  // --- Life cycle -------------------------------------------------------------------------
  // Registers a swallowing touch listener.
  void onEnter() override;
  // Removes the listener and the children.
  void onExit() override;

  // --- Touch registration -----------------------------------------------------------------
  void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return touchEnabled; }
  // A changed value takes effect by registering the listener anew.
  void setSwallowsTouches(bool swallows);
  bool isSwallowsTouches() const { return swallowsTouches; }
  // Kept only; the listener takes one touch at a time whatever it holds.
  void setTouchMode(int mode);
  int getTouchMode() const { return touchMode; }
  engine::EventListenerTouchOneByOne* getTouchListener() const { return touchListener.get(); }

  // --- Touches ----------------------------------------------------------------------------
  bool onTouchBegan(engine::Touch* touch, engine::Event* event);
  void onTouchMoved(engine::Touch* touch, engine::Event* event);
  void onTouchEnded(engine::Touch* touch, engine::Event* event);
  // The content box with kTouchMargin on every side, in node space relative to the anchor.
  engine::Rect rect() const;
  // Whether the touch lies in rect(), edges included (the margin scales with the part).
  bool containsTouchLocation(const engine::Touch* touch) const;

  // --- This part's place -----------------------------------------------------------------
  // Whether this part's place takes `part`: it is free and `part` is this part or shares its swap group.
  bool acceptsPart(const PuzzlePart& part) const;
  // Centred on targetPlace, two thirds of the content width and height (content size, not shown size).
  engine::Rect catchZone() const;
  // Whether `point` lies in catchZone(), edges included.
  bool catches(const engine::Vec2& point) const;

  // --- Z-order and references ---------------------------------------------------------------
  virtual void zOrderDecrement();
  virtual void touchDelegateRetain();
  virtual void touchDelegateRelease();

  // --- State --------------------------------------------------------------------------------
  const std::string& getPartId() const { return partId; }
  void setPartId(std::string id) { partId = std::move(id); }
  const std::optional<std::string>& getSwapGroup() const { return swapGroup; }
  void setSwapGroup(std::optional<std::string> group) { swapGroup = std::move(group); }
  const engine::Vec2& getStartPlace() const { return startPlace; }
  void setStartPlace(const engine::Vec2& place) { startPlace = place; }
  const engine::Vec2& getTargetPlace() const { return targetPlace; }
  void setTargetPlace(const engine::Vec2& place) { targetPlace = place; }
  const engine::Vec2& getDragOffset() const { return dragOffset; }
  float getScaleDivisor() const { return scaleDivisor; }
  void setScaleDivisor(float divisor) { scaleDivisor = divisor; }
  bool isSlotTaken() const { return slotTaken; }
  void setSlotTaken(bool taken) { slotTaken = taken; }
  bool isLocked() const { return locked; }
  void setLocked(bool value) { locked = value; }
  PartState getState() const { return state; }
  void setState(PartState value) { state = value; }
  PuzzlePartListener* getPlayLayer() const { return playLayer; }

 protected:
  PuzzlePart() = default;
  bool initWithFile(const std::string& fileName);
  bool initWithFile(engine::SpriteFrame* frame);

 private:
  void registerListener();
  void unregisterListener();
  void grabFromRest(engine::Touch* touch);
  void grabInFlight();

  bool touchEnabled = false;
  bool swallowsTouches = false;
  engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
  int touchMode = 0;
  std::optional<std::string> swapGroup;  // copies, owned by the part
  std::string partId;
  engine::Vec2 dragOffset;
  engine::Vec2 startPlace;
  engine::Vec2 targetPlace;
  float scaleDivisor = 1;
  bool slotTaken = false;
  bool locked = false;
  PuzzlePartListener* playLayer = nullptr;  // not owned: the play screen owns the part
  PartState state = PartStateIdle;
};
