#pragma once

#include "engine/base/Value.h"
#include "puzzle/animation/AnimationFrames.h"
#include "puzzle/animation/AnimationSounds.h"

namespace engine {
class Layer;
class Node;
class Sprite;
}  // namespace engine

class LevelConcatenator;

// The vehicle path of the picture animation (the cars, trucks, motorbikes and special vehicles):
// every entry of the level's Lanim.plist but "runRoad" and "Sounds" is a part picture laid over the
// finished picture. Wheels spin, "smoke" puffs, the other parts play their frames for ever, and
// unless "runRoad" says otherwise the two background tiles scroll left under the vehicle, wrapped
// each frame so that they leapfrog with one point of overlap.
//
//   VehiclePath(animationLayer, host, AnimationFrames(cache, level.levelStem)).RunAnimationCars(level);
class VehiclePath {
 public:
  // The per-frame road wrap, a timer of the animation layer.
  static constexpr const char* kRoadWrapKey = "CustomAnimation.moveBGForCars";

  // None is owned. The road wrap and the sounds run on `animationLayer`, whose z order places the
  // parts; the parts go to the finished picture of `host`.
  VehiclePath(engine::Node* animationLayer, engine::Layer* host, AnimationFrames frames);

  void RunAnimationCars(const LevelConcatenator& level);

  // True when the list's "runRoad" value (null: absent) lets the road scroll.
  static bool roadRuns(const engine::Value* runRoad);
  // A tile moves left by its width every 5 s, for ever.
  static void MoveBackground1(engine::Sprite* tile);
  static void MoveBackground2(engine::Sprite* tile);
  // One frame of the road: a tile that has left the screen goes behind the other.
  static void moveBGForCars(engine::Node* host);
  // Stops and removes the host's smoke emitter.
  static void stopAnimation(engine::Node* host);
  // Place a tile one point inside the other's edge and start it again.
  static void backgroundMoveFinished1(engine::Node* node);
  static void backgroundMoveFinished2(engine::Node* node);

 private:
  // The part `name` laid over the picture, turning, puffing or playing its frames.
  void addPart(const std::string& name, const engine::ValueMap& part, engine::Node* picture) const;
  void scrollRoad() const;

  engine::Node* animationLayer;
  engine::Layer* host;
  AnimationFrames frames;
  AnimationSounds sounds;
};
