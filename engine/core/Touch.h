#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

// One finger as the platform reports it: its platform id and its position in frame pixels, y down.
struct TouchInput {
  int id = 0;
  float x = 0;
  float y = 0;
};

// One finger on the screen, from touch-down to lift-off. The id is the finger's slot: the first
// finger down is 0, a second finger while it stays is 1, and a freed slot is reused. Locations are
// in design points, y up (`getLocation`), or y down from the top of the view (`getLocationInView`).
class Touch : public Ref {
 public:
  static Touch* create(int id);

  int getID() const { return id_; }

  // --- Locations (design points, y up) ----------------------------------------------------
  Vec2 getLocation() const { return flipped(location_); }
  Vec2 getPreviousLocation() const { return flipped(previous_); }
  Vec2 getStartLocation() const { return flipped(start_); }
  // Location minus previous location.
  Vec2 getDelta() const { return getLocation() - getPreviousLocation(); }

  // --- Locations (design points, y down) --------------------------------------------------
  Vec2 getLocationInView() const { return location_; }
  Vec2 getPreviousLocationInView() const { return previous_; }
  Vec2 getStartLocationInView() const { return start_; }

  // Moves the touch to `locationInView` in a view `viewHeight` points tall; the first call also
  // sets the start and previous locations.
  void setTouchInfo(Vec2 locationInView, float viewHeight);

 private:
  explicit Touch(int id) : id_(id) {}
  Vec2 flipped(Vec2 inView) const { return {inView.x, viewHeight_ - inView.y}; }

  int id_;
  bool started_ = false;
  float viewHeight_ = 0;
  Vec2 location_;
  Vec2 previous_;
  Vec2 start_;
};

}  // namespace engine
