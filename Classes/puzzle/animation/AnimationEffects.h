#pragma once

#include "engine/base/Value.h"

namespace engine {
class FiniteTimeAction;
class Layer;
class Node;
class PointArray;
}  // namespace engine

// The effects an animation list starts beside its sprites, on the play layer (the host) around the
// finished picture: particle emitters (smoke, steam, rain, falling toppings, stars, fireworks
// bursts), turning rays, rising bubbles, and strips that slide across the screen (the two
// background tiles, a waves strip, a clouds strip). Each is set up once; the engine's actions and
// emitters run it from then on, and it goes with the host.
//
// A picture point is measured in points from the picture's lower-left corner. Content that lacks a
// key an effect needs skips the effect with a log line.
//
//   AnimationEffects effects(host, host->getChildByTag(AnimationTags::kPicture));
//   effects.CreateSteam01(file.at("Steam01").asValueMap());
class AnimationEffects {
 public:
  // Neither is owned; `picture` is the host's child tagged AnimationTags::kPicture.
  AnimationEffects(engine::Layer* host, engine::Node* picture);

  // One smoke emitter at (x, y) of `parent`, tagged AnimationTags::kSmoke.
  static void smoke(float x, float y, float angle, engine::Node* parent, int z);

  void CreateSmoke01(const engine::ValueMap& entry) const;
  void CreateRain01() const;
  void CreateRays01() const;
  void CreateToppingFall() const;
  void CreateStars01(const engine::ValueMap& entry) const;
  void CreateFireworks01(const engine::ValueMap& entry) const;
  void CreateBubbles01(const engine::ValueMap& entry) const;
  void CreateSteam01(const engine::ValueMap& entry) const;
  // These read their own entry of the whole list `file`.
  void MoveBackground(const engine::ValueMap& file) const;
  void MoveWaves(const engine::ValueMap& file) const;
  void MoveClouds(const engine::ValueMap& file) const;
  void RunBackgroundBubbles(engine::Node* tile, const engine::ValueMap& file) const;

  // A zigzag upwards: (0, k step) and (sway, k step + step / 2) for k = 0 .. height / step.
  static engine::PointArray* CreateSplinePathPoints(float height, float step, float sway);
  // A turn by 360 degrees every `secondsPerTurn`, for ever.
  static engine::FiniteTimeAction* endlessTurn(float secondsPerTurn);

 private:
  // Two strips that chase each other, as the background tiles and the waves do.
  static void slideStrips(engine::Node* first, engine::Node* second, float width, int duration, float y);

  engine::Layer* host;
  engine::Node* picture;
};
