#pragma once

#include "engine/base/Value.h"

namespace engine {
class Node;
}

// The "Sounds" dictionary of an animation list: every key but "Loop" is a logical sound name whose
// value is its delay in seconds from the start; the names that "Loop" lists loop. The delays are
// actions of the animation layer, so the sounds still waiting end with it.
//
//   AnimationSounds(animationLayer).playIfOn(file.at("Sounds"));
class AnimationSounds {
 public:
  // `animationLayer` (not owned) runs the delays.
  explicit AnimationSounds(engine::Node* animationLayer);

  void PlaySounds(const engine::ValueMap& sounds) const;
  // Only while the setting "soundOn" (default true) is set.
  void playIfOn(const engine::Value& sounds) const;

 private:
  engine::Node* runner;
};
