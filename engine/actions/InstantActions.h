#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Action.h"

namespace engine {

// Actions that happen at once, mostly as steps of a sequence:
//
//   star->runAction(Sequence::create(DelayTime::create(2.5f), Show::create(), DelayTime::create(0.5f),
//                                    Hide::create()));

// Makes the node visible. Its reverse is a Hide.
class Show : public ActionInstant {
 public:
  static Show* create();

  void update(float progress) override;
  Show* clone() const override;
  ActionInstant* reverse() const override;

 protected:
  Show() = default;
};

// Makes the node invisible. Its reverse is a Show.
class Hide : public ActionInstant {
 public:
  static Hide* create();

  void update(float progress) override;
  Hide* clone() const override;
  ActionInstant* reverse() const override;

 protected:
  Hide() = default;
};

// Flips the node's visibility. Its reverse is another flip.
class ToggleVisibility : public ActionInstant {
 public:
  static ToggleVisibility* create();

  void update(float progress) override;
  ToggleVisibility* clone() const override;
  ToggleVisibility* reverse() const override;

 protected:
  ToggleVisibility() = default;
};

// Puts the node at a position. It has no reverse (`reverse()` logs and returns null).
class Place : public ActionInstant {
 public:
  static Place* create(const Vec2& position);

  const Vec2& getPlacePosition() const { return position_; }

  void update(float progress) override;
  Place* clone() const override;
  Place* reverse() const override;

 protected:
  Place() = default;

 private:
  Vec2 position_;
};

// Removes the node from its parent (with cleanup by default, which also stops this action). Ending
// a sequence with it removes the node once the rest has played. It has no reverse.
class RemoveSelf : public ActionInstant {
 public:
  static RemoveSelf* create(bool cleanup = true);

  void update(float progress) override;
  RemoveSelf* clone() const override;
  RemoveSelf* reverse() const override;

 protected:
  RemoveSelf() = default;

 private:
  bool cleanup_ = true;
};

}  // namespace engine
