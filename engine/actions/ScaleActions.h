#pragma once

#include "engine/scene/Action.h"

namespace engine {

// Scales a node to given scale factors over a duration, from the scale it has at the start.
// Its reverse is a wait of the same duration: where it started from is not known until it runs.
//
//   part->runAction(ScaleTo::create(1, 1.0f / scaleDivisor));
class ScaleTo : public ActionInterval {
 public:
  static ScaleTo* create(float duration, float scale);
  static ScaleTo* create(float duration, float scaleX, float scaleY);

  float getEndScaleX() const { return endX_; }
  float getEndScaleY() const { return endY_; }

  void startWithTarget(Node* target) override;
  void update(float progress) override;
  ScaleTo* clone() const override;
  ActionInterval* reverse() const override;  // a DelayTime

 protected:
  ScaleTo() = default;

 private:
  float endX_ = 1, endY_ = 1;
  float startX_ = 1, startY_ = 1;
};

// Multiplies a node's scale by factors over a duration (from its scale at the start to that
// scale times the factors).
class ScaleBy : public ActionInterval {
 public:
  static ScaleBy* create(float duration, float factor);
  static ScaleBy* create(float duration, float factorX, float factorY);

  float getFactorX() const { return factorX_; }
  float getFactorY() const { return factorY_; }

  void startWithTarget(Node* target) override;
  void update(float progress) override;
  ScaleBy* clone() const override;
  // The scale by the inverse factors; none (logged, null) when a factor is 0.
  ScaleBy* reverse() const override;

 protected:
  ScaleBy() = default;

 private:
  float factorX_ = 1, factorY_ = 1;
  float startX_ = 1, startY_ = 1;
};

}  // namespace engine
