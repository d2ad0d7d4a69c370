#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "engine/scene/Layer.h"
#include "puzzle/animation/AnimationTags.h"
#include "puzzle/animation/HousesPath.h"
#include "puzzle/animation/StepActions.h"
#include "puzzle/animation/VehiclePath.h"

namespace engine {
class FiniteTimeAction;
class ActionInterval;
class Node;
class PointArray;
class Sprite;
class SpriteFrame;
class SpriteFrameCache;
}  // namespace engine

class LevelConcatenator;

// The finished picture coming alive. The play screen adds one of these to itself (z 0) and calls
// `_runAnimation`; everything is set up in that one call and then runs on the engine's actions,
// emitters and timers until the play screen leaves the stage, when this layer stops its timers,
// actions and sounds.
//
// Three paths, chosen by the exact name of the category's levels plist: the vehicle path
// (VehiclePath: wheels, smoke, a scrolling road), the houses path (HousesPath: a rising sun,
// drifting clouds) and the generic path (AnimationListInterpreter), which interprets the level's
// animation list Lanim.plist: effect entries (AnimationEffects) and sprite entries whose steps
// (StepActions) are composed into actions. The pieces live in puzzle/animation/; the operations
// below hand on to them.
//
// A step name the list format does not know raises std::invalid_argument("Unknown animation
// name"); the caller decides what to do with it. Content that lacks a required key, a frame or a
// picture skips that sprite, step or effect with a log line; a count or duration beyond its
// AnimationBounds bound is cut to it with a warning.
//
//   auto* animation = CustomAnimation::create();
//   screen->addChild(animation, 0);
//   animation->_runAnimation(levelFiles, screen);
class CustomAnimation : public engine::Layer {
 public:
  // Children of the host layer the animation works with.
  static constexpr int kTagPicture = AnimationTags::kPicture;
  static constexpr int kTagFirstTile = AnimationTags::kFirstTile;
  static constexpr int kTagSecondTile = AnimationTags::kSecondTile;
  static constexpr int kTagSmoke = AnimationTags::kSmoke;
  static constexpr int kTagCloud = AnimationTags::kCloud;
  // The host's timer that sends a cloud across the houses' sky.
  static constexpr const char* kCloudTimerKey = HousesPath::kCloudTimerKey;
  static constexpr float kCloudInterval = HousesPath::kCloudInterval;
  // The vehicle path's per-frame road wrap, on this layer.
  static constexpr const char* kRoadWrapKey = VehiclePath::kRoadWrapKey;

  // A plain layer of zero size, already handed to deferred release: the creator only adds it.
  static CustomAnimation* create();
  ~CustomAnimation() override;
  const char* kindName() const override { return "CustomAnimation"; }

  // --- Path choice ------------------------------------------------------------------------
  void _runAnimation(LevelConcatenator* level, engine::Layer* host);
  enum class Path { Generic, Vehicle, Houses };
  // By the exact levels plist name.
  static Path pathFor(const std::string& levelsPlist);

  // --- Generic path (AnimationListInterpreter, StepActions, AnimationSounds) ----------------
  void RunAnimation(LevelConcatenator* level, engine::Layer* host);
  // Does nothing; kept beside the generic path.
  void RunAnimation(const std::string& name, LevelConcatenator* level, engine::Sprite* sprite);
  void CreateAndRunAnimations(LevelConcatenator* level, engine::Layer* host, const engine::ValueMap& entry,
                              engine::Node* picture, const std::string& spriteName);
  // The new sprite, already added to the picture or the host.
  engine::Sprite* InitSprite(const engine::ValueMap& entry, engine::Node* picture, engine::Layer* host);
  engine::Vec2 GetPosition(const engine::ValueMap& entry, engine::Node* picture, bool onHost) const;

  using ActionList = StepActions::ActionList;
  engine::FiniteTimeAction* CreateSequenceAnimation(const engine::ValueMap& stop, ActionList actions);
  engine::FiniteTimeAction* CreateSpriteSheetAnimation(LevelConcatenator* level,
                                                       engine::SpriteFrame*& firstFrame,
                                                       const engine::ValueMap& step,
                                                       const std::string& spriteName);
  static void AddAnimation(ActionList& parallel, ActionList& sequence, bool inSequence,
                           engine::FiniteTimeAction* action);
  engine::FiniteTimeAction* CreateMoveAnimation(const engine::ValueMap& step);
  engine::FiniteTimeAction* CreateRotateAnimation(const engine::ValueMap& step);
  engine::FiniteTimeAction* CreateScaleAnimation(const engine::ValueMap& step);
  engine::FiniteTimeAction* CreateFadeAnimation(const engine::ValueMap& step);
  engine::ActionInterval* CreateWavesEffect(const engine::ValueMap& step);
  static engine::ActionInterval* CreateEasing(engine::ActionInterval* action, const engine::ValueMap& step);
  // Does nothing: a particle step starts nothing.
  void CreateParticleAnimation(const engine::ValueMap& step, engine::Vec2 point);
  // Each sound after its delay, looping when listed in "Loop".
  void PlaySounds(const engine::ValueMap& sounds);
  // "r,g,b,a" as four decimal numbers.
  static engine::Color4F ParseColor(const std::string& text);

  // --- Effects (AnimationEffects) ---------------------------------------------------------
  void smoke(const std::string& name, float x, float y, float angle, engine::Node* parent, int z);
  void CreateSmoke01(const engine::ValueMap& entry, engine::Node* picture, engine::Layer* host);
  void CreateRain01(engine::Layer* host);
  void CreateRays01(engine::Layer* host);
  void CreateToppingFall(engine::Layer* host, engine::Node* picture);
  void CreateStars01(const engine::ValueMap& entry, engine::Layer* host, engine::Node* picture);
  void CreateFireworks01(const engine::ValueMap& entry, engine::Layer* host, engine::Node* picture);
  void CreateBubbles01(const engine::ValueMap& entry, engine::Node* picture, engine::Layer* host);
  void CreateSteam01(const engine::ValueMap& entry, engine::Node* picture, engine::Layer* host);
  void MoveBackground(engine::Layer* host, const engine::ValueMap& file);
  void MoveWaves(engine::Layer* host, const engine::ValueMap& file);
  void MoveClouds(engine::Layer* host, const engine::ValueMap& file);
  void RunBackgroundBubbles(engine::Layer* host, engine::Node* tile, const engine::ValueMap& file);
  static engine::PointArray* CreateSplinePathPoints(float height, float step, float sway);

  // --- Vehicle and houses paths (VehiclePath, HousesPath) -----------------------------------
  void RunAnimationCars(LevelConcatenator* level, engine::Layer* host);
  void RunAnimationHouses(LevelConcatenator* level, engine::Layer* host);
  void ChangeSpriteAnimation(LevelConcatenator* level, engine::Layer* host);
  void MoveBackground1(engine::Sprite* tile);
  void MoveBackground2(engine::Sprite* tile);
  void moveBGForCars(float dt);
  void cloud(float dt);
  void spriteMoveFinished(engine::Node* node);
  void stopAnimation();
  void backgroundMoveFinished1(engine::Node* node);
  void backgroundMoveFinished2(engine::Node* node);

  engine::Layer* getHostLayer() const { return hostLayer; }

 protected:
  CustomAnimation();
  void onExit() override;

 private:
  // Each path fetches the shared sprite-frame cache when it starts.
  void fetchFrameCache();
  // The frames of that cache, named after `level` (none: by whole names only).
  AnimationFrames levelFrames(const LevelConcatenator* level) const;

  engine::Layer* hostLayer = nullptr;              // not owned: the play screen, this layer's parent
  engine::SpriteFrameCache* frameCache = nullptr;  // the engine's shared one
};
