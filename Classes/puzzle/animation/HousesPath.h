#pragma once

#include <string>

#include "engine/base/Value.h"
#include "puzzle/animation/AnimationFrames.h"
#include "puzzle/animation/AnimationSounds.h"

namespace engine {
class Layer;
class Node;
}  // namespace engine

class LevelConcatenator;

// The houses path of the picture animation: a sun rises and turns, a cloud drifts across the sky
// every 3 s, "smoke" puffs, and every other entry of the level's Lanim.plist is a part picture laid
// over the finished picture, playing its frames for ever. The sun and the clouds come from the sheet
// "house-animation.plist". The play screen (the host) owns the cloud timer and the clouds, so only
// its own exit stops them.
//
//   HousesPath(animationLayer, host, AnimationFrames(cache, level.levelStem)).RunAnimationHouses(level);
class HousesPath {
 public:
  // The host's timer that sends a cloud across the sky.
  static constexpr const char* kCloudTimerKey = "CustomAnimation.cloud";
  static constexpr float kCloudInterval = 3;

  // None is owned. The sounds run on `animationLayer`, whose z order places the smoke; the sun, the
  // clouds and the parts go to `host` and its finished picture.
  HousesPath(engine::Node* animationLayer, engine::Layer* host, AnimationFrames frames);

  // Sun, clouds, then ChangeSpriteAnimation.
  void RunAnimationHouses(const LevelConcatenator& level);
  // The part pictures, smoke and sounds.
  void ChangeSpriteAnimation(const LevelConcatenator& level);

  // One cloud from beyond the right edge of the sky to beyond its left edge, in 20 s.
  static void cloud(engine::Layer* host);
  // The end of a cloud's way.
  static void spriteMoveFinished(engine::Layer* host, engine::Node* node);

 private:
  void raiseSun() const;

  engine::Node* animationLayer;
  engine::Layer* host;
  AnimationFrames frames;
  AnimationSounds sounds;
};
