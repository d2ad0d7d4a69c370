#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeVisitor.h"
#include "engine/scene/Sprite.h"

namespace engine {

// A progress bar: shows the part of a sprite's picture that a percentage uncovers.
//
// Bar type: the midpoint (fractions of the content, 0..1 per axis) is where the bar grows from,
// and the change rate (0 or 1 per axis) says along which axes it grows. With p = percentage / 100,
// along each axis the shown extent is e = 1 - rate + rate x p (the whole axis when the rate is 0)
// starting at midpoint x (1 - e). Midpoint (0, 0) with rate (0, 1) fills from the bottom up; rate
// (1, 0) fills from the left; midpoint (0.5, 0.5) with rate (1, 1) grows from the centre. The
// percentage is kept on 0..100. The timer takes the sprite's content size and is drawn in its
// place (the sprite itself is not a child); its anchor is the centre.
//
//   auto* bar = ProgressTimer::create(Sprite::create("hd/prize_bar_1.png"));
//   bar->setType(ProgressTimer::Type::Bar);
//   bar->setMidpoint(Vec2(0, 0));
//   bar->setBarChangeRate(Vec2(0, 1));
//   bar->setPercentage(40);
//
// A renderer draws getQuad() (the uncovered part of the sprite's picture, in the timer's content
// space, with its texels) from the sprite's texture, modulated by the timer's displayed colour and
// opacity; nothing when hasVisiblePart() is false.
class ProgressTimer : public Node {
 public:
  enum class Type { Bar };

  static ProgressTimer* create(Sprite* sprite);

  const char* kindName() const override { return "ProgressTimer"; }
  void accept(NodeVisitor& visitor) const override { visitor.visit(*this); }
  void describe(ValueMap& fields) const override;

  // --- Settings ---------------------------------------------------------------------------
  void setType(Type type) { type_ = type; }
  Type getType() const { return type_; }
  void setMidpoint(Vec2 midpoint);
  Vec2 getMidpoint() const { return midpoint_; }
  void setBarChangeRate(Vec2 rate);
  Vec2 getBarChangeRate() const { return barChangeRate_; }
  void setPercentage(float percentage);
  float getPercentage() const { return percentage_; }
  // Takes the sprite's content size.
  void setSprite(Sprite* sprite);
  Sprite* getSprite() const { return sprite_.get(); }

  // --- What a renderer reads --------------------------------------------------------------
  // The uncovered rectangle as fractions of the content (0..1 per axis).
  Rect getVisibleFraction() const;
  // The uncovered rectangle in content space.
  Rect getVisibleRect() const;
  bool hasVisiblePart() const;
  // The uncovered part of the sprite's drawn picture (see Sprite::Quad).
  Sprite::Quad getQuad() const;

 protected:
  ProgressTimer() = default;
  bool initWithSprite(Sprite* sprite);

 private:
  RefPtr<Sprite> sprite_;
  Type type_ = Type::Bar;
  Vec2 midpoint_{0.5f, 0.5f};
  Vec2 barChangeRate_{1, 1};
  float percentage_ = 0;
};

}  // namespace engine
