#pragma once

#include <cstdint>

#include "engine/scene/Action.h"

namespace engine {

// Changes a node's opacity to a value over a duration, from the opacity it has at the start.
// Its reverse is a wait of the same duration: where it started from is not known until it runs.
//
//   rays->setOpacity(0);
//   rays->runAction(FadeTo::create(3, 255));
class FadeTo : public ActionInterval {
 public:
  static FadeTo* create(float duration, std::uint8_t opacity);

  std::uint8_t getEndOpacity() const { return end_; }

  void startWithTarget(Node* target) override;
  void update(float progress) override;
  FadeTo* clone() const override;
  ActionInterval* reverse() const override;

 protected:
  FadeTo() = default;

  std::uint8_t end_ = 255;

 private:
  std::uint8_t start_ = 255;
};

// Fades to fully opaque (255) from the current opacity. Its reverse is a FadeOut.
class FadeIn : public FadeTo {
 public:
  static FadeIn* create(float duration);

  FadeIn* clone() const override;
  ActionInterval* reverse() const override;

 protected:
  FadeIn() = default;
};

// Fades to fully transparent (0) from the current opacity. Its reverse is a FadeIn.
class FadeOut : public FadeTo {
 public:
  static FadeOut* create(float duration);

  FadeOut* clone() const override;
  ActionInterval* reverse() const override;

 protected:
  FadeOut() = default;
};

}  // namespace engine
