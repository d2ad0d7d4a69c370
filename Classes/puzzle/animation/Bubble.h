#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"

namespace engine {
class ActionInterval;
class Node;
class PointArray;
}  // namespace engine

// A bubble that rises over a background tile along a shared zigzag path, and then starts again
// from its place: ten rises in all, the first after a pause of up to 8 s, the later ones at once.
// After the last rise it stays where its path ended.
//
//   Bubble* bubble = Bubble::create(path, {0.3f, 0.1f});   // fractions of the tile's size
//   tile->addChild(bubble);
//   bubble->startAnimation();
class Bubble : public engine::Sprite {
 public:
  static constexpr int kRises = 10;
  static constexpr float kFirstMaxDelay = 8.0f;

  // Null when "bubble.png" cannot be loaded.
  static Bubble* create(engine::PointArray* path, engine::Vec2 startPoint);
  const char* kindName() const override { return "Bubble"; }

  // One rise from the start place (needs a parent).
  void startAnimation();
  engine::ActionInterval* getAnimation();
  // The end of a rise.
  void restartAnimation(engine::Node* node);

  int getRestartsLeft() const { return restartsLeft; }
  float getMaxStartDelay() const { return maxStartDelay; }
  engine::Vec2 getStartPoint() const { return startPoint; }

 protected:
  Bubble() = default;
  void onExit() override;

 private:
  void jumpToStart();

  engine::RefPtr<engine::PointArray> path;
  engine::Vec2 startPoint;
  int restartsLeft = kRises;
  float maxStartDelay = kFirstMaxDelay;
};
