#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Action.h"

namespace engine {

// Changes a node's colour to a value over a duration, from the colour it has at the start.
// A zero duration sets the colour on the first step ("make it white at once"). It has no reverse
// (`reverse()` logs and returns null).
//
//   part->runAction(TintTo::create(0, 255, 255, 255));
class TintTo : public ActionInterval {
 public:
  static TintTo* create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
  static TintTo* create(float duration, const Color3B& color);

  const Color3B& getEndColor() const { return end_; }

  void startWithTarget(Node* target) override;
  void update(float progress) override;
  TintTo* clone() const override;
  TintTo* reverse() const override;

 protected:
  TintTo() = default;

 private:
  Color3B end_;
  Color3B start_;
};

// Adds signed amounts to a node's red, green and blue over a duration. Each channel wraps around
// in 8 bits (255 + 1 gives 0), so a large tint cycles the colour: from white, a tint by
// (+255, 0, +255) turns red and blue dark at once and brightens them again, a blink of colour.
// Channel value at progress p: (start + delta * p, the product truncated toward zero) mod 256.
//
//   part->runAction(RepeatForever::create(TintBy::create(1.5f, 255, 0, 255)));
class TintBy : public ActionInterval {
 public:
  static TintBy* create(float duration, int deltaRed, int deltaGreen, int deltaBlue);

  int getDeltaRed() const { return deltaRed_; }
  int getDeltaGreen() const { return deltaGreen_; }
  int getDeltaBlue() const { return deltaBlue_; }

  void startWithTarget(Node* target) override;
  void update(float progress) override;
  TintBy* clone() const override;
  // The tint by the opposite amounts.
  TintBy* reverse() const override;

 protected:
  TintBy() = default;

 private:
  int deltaRed_ = 0, deltaGreen_ = 0, deltaBlue_ = 0;
  Color3B start_;
};

}  // namespace engine
