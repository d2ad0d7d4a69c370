#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "puzzle/animation/AnimationEffects.h"
#include "puzzle/animation/AnimationFrames.h"
#include "puzzle/animation/AnimationSounds.h"
#include "puzzle/animation/StepActions.h"

namespace engine {
class Layer;
class Node;
class Sprite;
class SpriteFrame;
}  // namespace engine

class LevelConcatenator;

// The generic path of the picture animation: interprets a level's animation list Lanim.plist. Each
// top-level key is taken once, in the order the loaded dictionary yields them: an effect key
// ("Smoke01", "Rain01", "Bubbles01...", "MoveBackground", ...) starts its effect, "Sounds" its
// timed sounds, and any other key is a sprite whose steps are composed into actions: a step inside
// "SequenceStart" ... "SequenceStop" waits for the one before it, every other step starts at once.
//
// A step name the format does not know raises std::invalid_argument("Unknown animation name").
//
//   AnimationListInterpreter list(animationLayer, host, AnimationFrames(cache, level.levelStem));
//   list.RunAnimation(level);
class AnimationListInterpreter {
 public:
  // None is owned. The sounds wait on `animationLayer`; sprites and effects go to `host` and its
  // finished picture.
  AnimationListInterpreter(engine::Node* animationLayer, engine::Layer* host, AnimationFrames frames);

  // Adds the level sheet to the frames and runs the level's animation list; a missing or empty list
  // animates nothing.
  void RunAnimation(const LevelConcatenator& level);
  // Builds and starts one sprite entry named `spriteName`.
  void CreateAndRunAnimations(const engine::ValueMap& entry, engine::Node* picture,
                              const std::string& spriteName);

  // The new sprite of an entry, already added to the picture or, with "IsNeedToHideComplete" true,
  // to the host.
  static engine::Sprite* InitSprite(const engine::ValueMap& entry, engine::Node* picture,
                                    engine::Layer* host);
  static engine::Vec2 GetPosition(const engine::ValueMap& entry, engine::Node* picture, bool onHost);

 private:
  // What the steps of one sprite entry build up, step by step.
  struct Composition {
    explicit Composition(engine::Sprite* target) : sprite(target) {}
    engine::Sprite* sprite;
    StepActions::ActionList parallel;
    StepActions::ActionList sequence;
    bool inSequence = false;
    engine::SpriteFrame* firstFrame = nullptr;
  };

  void runEntry(const std::string& key, const engine::Value& value, const engine::ValueMap& file,
                engine::Node* picture);
  // One step: collected, started later, or acted on at once.
  void buildStep(const std::string& spriteName, const std::string& stepName, const engine::Value& step,
                 Composition& built) const;
  void putInWavingGrid(engine::Sprite* sprite, const engine::ValueMap& step) const;
  // Without a picture of its own: the first sheet frame, else the still frame of its name.
  void showFirstFrame(const Composition& built, const std::string& spriteName) const;

  engine::Layer* host;
  AnimationFrames frames;
  AnimationSounds sounds;
  StepActions steps;
};
