#pragma once

#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/scene/Layer.h"

namespace engine {
class FiniteTimeAction;
class ActionInterval;
class Action;
class Node;
class PointArray;
class Sprite;
class SpriteFrame;
class SpriteFrameCache;
}  // namespace engine

class LevelConcatenator;

// The finished picture coming alive. The play screen adds one of these to itself (z 0) and calls
// `_runAnimation`; everything is set up in that one call and then runs on the engine's actions,
// emitters and timers until the play screen leaves the stage.
//
// Three paths, chosen by the exact name of the category's levels plist: the vehicle path (wheels,
// smoke, a scrolling road), the houses path (a rising sun, drifting clouds) and the generic path,
// which interprets the level's animation list Lanim.plist: effect entries ("Smoke01", "Rain01",
// "Bubbles01...", "MoveBackground", "Sounds", ...) and sprite entries whose steps (moves, turns,
// fades, frame animations, sequences) are composed into actions.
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
  static constexpr int kTagPicture = 101;
  static constexpr int kTagFirstTile = 111;
  static constexpr int kTagSecondTile = 222;
  static constexpr int kTagSmoke = 999;
  static constexpr int kTagCloud = 1;
  // The host's timer that sends a cloud across the houses' sky.
  static constexpr const char* kCloudTimerKey = "CustomAnimation.cloud";
  static constexpr float kCloudInterval = 3;
  // The vehicle path's per-frame road wrap, on this layer.
  static constexpr const char* kRoadWrapKey = "CustomAnimation.moveBGForCars";

  // A plain layer of zero size, already handed to deferred release: the creator only adds it.
  static CustomAnimation* create();
  ~CustomAnimation() override;
  const char* kindName() const override { return "CustomAnimation"; }

  // --- Path choice ------------------------------------------------------------------------
  void _runAnimation(LevelConcatenator* level, engine::Layer* host);
  enum class Path { Generic, Vehicle, Houses };
  // By the exact levels plist name.
  static Path pathFor(const std::string& levelsPlist);

  // --- Generic path -----------------------------------------------------------------------
  void RunAnimation(LevelConcatenator* level, engine::Layer* host);
  // Does nothing; kept beside the generic path.
  void RunAnimation(const std::string& name, LevelConcatenator* level, engine::Sprite* sprite);
  void CreateAndRunAnimations(LevelConcatenator* level, engine::Layer* host, const engine::ValueMap& entry,
                              engine::Node* picture, const std::string& spriteName);
  // The new sprite, already added to the picture or the host.
  engine::Sprite* InitSprite(const engine::ValueMap& entry, engine::Node* picture, engine::Layer* host);
  engine::Vec2 GetPosition(const engine::ValueMap& entry, engine::Node* picture, bool onHost) const;

  using ActionList = std::vector<engine::RefPtr<engine::FiniteTimeAction>>;
  // Null (logged) for an empty list.
  engine::FiniteTimeAction* CreateSequenceAnimation(const engine::ValueMap& stop, ActionList actions);
  // Null (logged) when FramesCount is below 1 or no frame is found.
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
  void CreateParticleAnimation(const engine::ValueMap& step, engine::Vec2 point);
  // Each sound after its delay, looping when listed in "Loop".
  void PlaySounds(const engine::ValueMap& sounds);
  // "r,g,b,a" as four decimal numbers.
  static engine::Color4F ParseColor(const std::string& text);

  // --- Values of the animation lists, read as text -----------------------------------------
  static int toInt(const engine::Value& value);
  static float toFloat(const engine::Value& value);
  static bool toBool(const engine::Value& value);

  // --- Effects ----------------------------------------------------------------------------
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
  // A zigzag upwards: (0, k step) and (sway, k step + step / 2) for k = 0 .. height / step.
  static engine::PointArray* CreateSplinePathPoints(float height, float step, float sway);
  // When each of the four fireworks bursts fires again: getRepeatAction(a, b) of burst i.
  static constexpr int kFireworksRepeat[4][2] = {{1, 4}, {2, 3}, {3, 2}, {4, 1}};

  // --- Vehicle and houses paths -------------------------------------------------------------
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
  // True when the vehicle path's "runRoad" value lets the road scroll.
  static bool roadRuns(const engine::Value* runRoad);

  engine::Layer* getHostLayer() const { return hostLayer; }

 protected:
  CustomAnimation();
  void onExit() override;

 private:
  // The frames "%s%s_%02d.png" of level stem and name, 1 .. count; missing ones are logged and left out.
  std::vector<engine::SpriteFrame*> numberedFrames(const std::string& stem, const std::string& name,
                                                   int count) const;
  // One step of a sprite entry: collected, started later, or acted on at once.
  void buildStep(LevelConcatenator* level, const std::string& spriteName, const std::string& stepName,
                 const engine::Value& step, engine::Sprite*& sprite, ActionList& parallel,
                 ActionList& sequence, bool& inSequence, engine::SpriteFrame*& firstFrame);
  void putInWavingGrid(engine::Sprite*& sprite, const engine::ValueMap& step);
  // A part sprite of the vehicle and houses paths, at ("endX", "endY") of the picture; null when
  // its frames are missing.
  engine::Sprite* partSprite(const std::string& stem, const std::string& name, const engine::ValueMap& part,
                             std::vector<engine::SpriteFrame*>& frames);
  // Two strips that chase each other, as the background tiles and the waves do.
  void slideStrips(engine::Node* first, engine::Node* second, float width, int duration, float y);
  void playSoundsIfOn(const engine::Value& sounds);

  engine::Layer* hostLayer = nullptr;              // not owned: the play screen, this layer's parent
  engine::SpriteFrameCache* frameCache = nullptr;  // the engine's shared one
};
