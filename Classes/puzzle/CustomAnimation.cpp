/*
 * Acts as the single front for a picture's animation: it picks a path from the level's plist name,
 * remembers the host layer and passes the work to helper objects built for that one call. The
 * helpers are temporaries, so whatever goes on running lives in the engine's nodes, actions and
 * timers, and the state kept here is the host layer and the frame cache. Timer and action
 * callbacks come back through this layer, which supplies the remembered host to static functions
 * of the path classes. Leaving the stage stops and removes what hangs on this layer.
 */
#include "puzzle/CustomAnimation.h"

#include <utility>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "puzzle/LevelConcatenator.h"
#include "puzzle/animation/AnimationEffects.h"
#include "puzzle/animation/AnimationEntry.h"
#include "puzzle/animation/AnimationFrames.h"
#include "puzzle/animation/AnimationListInterpreter.h"
#include "puzzle/animation/AnimationSounds.h"

namespace {
constexpr const char* kTag = AnimationEntry::kLogTag;
}  // namespace

// --- Making and leaving ---------------------------------------------------------------------

CustomAnimation::CustomAnimation() {
  engine::log(kTag, "CustomAnimation CustomAnimation()");
}

CustomAnimation::~CustomAnimation() {
  engine::log(kTag, "CustomAnimation ~CustomAnimation()");
}

CustomAnimation* CustomAnimation::create() {
  auto* animation = new CustomAnimation();
  // The creation reference is handed to the autorelease pool, so the layer lives on only if a
  // parent retains it, as addChild does, before the pool is drained.
  animation->autorelease();
  return animation;
}

void CustomAnimation::onExit() {
  engine::log(kTag, "CustomAnimation onExit()");
  // Timers stop first, so no tick can run against children that are being taken apart. This covers
  // the timers of this layer; those set on the host are not touched here.
  unscheduleAllCallbacks();
  // The loop walks a copy of the child list, so a change to the list during cleanup cannot upset
  // the iteration.
  for (engine::Node* child : std::vector<engine::Node*>(getChildren())) {
    child->stopAllActions();
    child->removeAllChildren(true);
  }
  // The caches drop just what nothing else refers to, which is why the grandchildren were removed
  // before this step.
  engine::TextureCache::getInstance()->removeUnusedTextures();
  engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
  removeAllChildren(true);
  stopAllActions();
  // The call goes to the shared audio engine and names no sound, so effects started by other code
  // stop as well.
  engine::AudioEngine::getInstance()->stopAllEffects();
  Layer::onExit();
}

AnimationFrames CustomAnimation::levelFrames(const LevelConcatenator* level) const {
  // Until a path has fetched the cache the member is null, and the shared cache is used directly;
  // the single-step methods below therefore work without a running path.
  engine::SpriteFrameCache* cache = frameCache ? frameCache : engine::SpriteFrameCache::getInstance();
  return AnimationFrames(cache, level ? level->levelStem : "");
}

void CustomAnimation::fetchFrameCache() {
  frameCache = engine::SpriteFrameCache::getInstance();
}

// --- Path choice ----------------------------------------------------------------------------

CustomAnimation::Path CustomAnimation::pathFor(const std::string& levelsPlist) {
  // The comparison is exact and case-sensitive, with no folder part: "cars_levels.plist" is a
  // vehicle, while "data/cars_levels.plist" would fall through to the generic path. A new category
  // takes the generic path until its name is added here.
  if (levelsPlist == "cars_levels.plist" || levelsPlist == "trucks_levels.plist" ||
      levelsPlist == "moto_levels.plist" || levelsPlist == "special_levels.plist") {
    return Path::Vehicle;
  }
  if (levelsPlist == "houses_levels.plist") return Path::Houses;
  return Path::Generic;
}

void CustomAnimation::_runAnimation(LevelConcatenator* level, engine::Layer* host) {
  // The host is stored before the null test, so a call with a null host also clears the earlier
  // one. This is the sole place that sets it: RunAnimationCars or RunAnimationHouses called
  // directly leave moveBGForCars, cloud and stopAnimation working on the previous host, or on
  // null.
  hostLayer = host;
  if (!level || !host) return;
  // The switch has no default, so a compiler can warn when a new Path value is not handled.
  switch (pathFor(level->levelsPlist)) {
    case Path::Vehicle:
      RunAnimationCars(level, host);
      break;
    case Path::Houses:
      RunAnimationHouses(level, host);
      break;
    case Path::Generic:
      RunAnimation(level, host);
      break;
  }
}

// --- Generic path ---------------------------------------------------------------------------

void CustomAnimation::RunAnimation(LevelConcatenator* level, engine::Layer* host) {
  // `level` is dereferenced without a test here and in the vehicle and houses methods;
  // _runAnimation does the null check for them. The interpreter dies at the end of the statement,
  // so an action it starts must not keep a pointer to it.
  fetchFrameCache();
  AnimationListInterpreter(this, host, levelFrames(level)).RunAnimation(*level);
}

void CustomAnimation::RunAnimation(const std::string&, LevelConcatenator*, engine::Sprite*) {}

void CustomAnimation::CreateAndRunAnimations(LevelConcatenator* level, engine::Layer* host,
                                             const engine::ValueMap& entry, engine::Node* picture,
                                             const std::string& spriteName) {
  // Handles one entry of the list. Here `level` may be null, since it serves just to name the
  // frames.
  AnimationListInterpreter(this, host, levelFrames(level)).CreateAndRunAnimations(entry, picture, spriteName);
}

engine::Sprite* CustomAnimation::InitSprite(const engine::ValueMap& entry, engine::Node* picture,
                                            engine::Layer* host) {
  return AnimationListInterpreter::InitSprite(entry, picture, host);
}

engine::Vec2 CustomAnimation::GetPosition(const engine::ValueMap& entry, engine::Node* picture,
                                          bool onHost) const {
  return AnimationListInterpreter::GetPosition(entry, picture, onHost);
}

engine::FiniteTimeAction* CustomAnimation::CreateSequenceAnimation(const engine::ValueMap& stop,
                                                                   ActionList actions) {
  // The list is taken by value and moved on, so a caller that passes a named list keeps its own
  // copy.
  return StepActions(levelFrames(nullptr)).CreateSequenceAnimation(stop, std::move(actions));
}

engine::FiniteTimeAction* CustomAnimation::CreateSpriteSheetAnimation(LevelConcatenator* level,
                                                                      engine::SpriteFrame*& firstFrame,
                                                                      const engine::ValueMap& step,
                                                                      const std::string& spriteName) {
  // Unlike the other step builders this one gets the level, because sheet frames are looked up by
  // names built on its stem. The first frame goes back through the reference parameter, next to
  // the returned action.
  return StepActions(levelFrames(level)).CreateSpriteSheetAnimation(firstFrame, step, spriteName);
}

void CustomAnimation::AddAnimation(ActionList& parallel, ActionList& sequence, bool inSequence,
                                   engine::FiniteTimeAction* action) {
  // Both lists are references, so the action is filed into the caller's own lists; `inSequence`
  // tells which kind of step it is.
  StepActions::AddAnimation(parallel, sequence, inSequence, action);
}

engine::FiniteTimeAction* CustomAnimation::CreateMoveAnimation(const engine::ValueMap& step) {
  // This and the rotate, scale, fade and waves builders pass no level: they work from the step's
  // own values. The action is returned and not run, so the caller has to attach it to a node.
  return StepActions(levelFrames(nullptr)).CreateMoveAnimation(step);
}

engine::FiniteTimeAction* CustomAnimation::CreateRotateAnimation(const engine::ValueMap& step) {
  return StepActions(levelFrames(nullptr)).CreateRotateAnimation(step);
}

engine::FiniteTimeAction* CustomAnimation::CreateScaleAnimation(const engine::ValueMap& step) {
  return StepActions(levelFrames(nullptr)).CreateScaleAnimation(step);
}

engine::FiniteTimeAction* CustomAnimation::CreateFadeAnimation(const engine::ValueMap& step) {
  return StepActions(levelFrames(nullptr)).CreateFadeAnimation(step);
}

engine::ActionInterval* CustomAnimation::CreateWavesEffect(const engine::ValueMap& step) {
  // The result is an ActionInterval, the type CreateEasing takes, so it can be eased without a
  // cast.
  return StepActions(levelFrames(nullptr)).CreateWavesEffect(step);
}

engine::ActionInterval* CustomAnimation::CreateEasing(engine::ActionInterval* action,
                                                      const engine::ValueMap& step) {
  return StepActions::CreateEasing(action, step);
}

void CustomAnimation::CreateParticleAnimation(const engine::ValueMap&, engine::Vec2) {}

void CustomAnimation::PlaySounds(const engine::ValueMap& sounds) {
  AnimationSounds(this).PlaySounds(sounds);
}

engine::Color4F CustomAnimation::ParseColor(const std::string& text) {
  return AnimationEntry::ParseColor(text);
}

// --- Effects --------------------------------------------------------------------------------

void CustomAnimation::smoke(const std::string&, float x, float y, float angle, engine::Node* parent, int z) {
  // The name argument is ignored: place, angle, parent and z order alone decide the result.
  AnimationEffects::smoke(x, y, angle, parent, z);
}

void CustomAnimation::CreateSmoke01(const engine::ValueMap& entry, engine::Node* picture,
                                    engine::Layer* host) {
  // The helper's constructor takes the host first, while this method takes the picture first, as
  // do the bubbles and steam methods; stars, fireworks and the topping fall take the host first. A
  // Layer converts silently to a Node, so two swapped arguments that are both layers would still
  // compile.
  AnimationEffects(host, picture).CreateSmoke01(entry);
}

void CustomAnimation::CreateRain01(engine::Layer* host) {
  // Rain and rays have no picture to attach to, so null is passed; the helper must not use its
  // picture for effects started this way. The same holds for the background, waves, clouds and
  // background bubbles below.
  AnimationEffects(host, nullptr).CreateRain01();
}

void CustomAnimation::CreateRays01(engine::Layer* host) {
  AnimationEffects(host, nullptr).CreateRays01();
}

void CustomAnimation::CreateToppingFall(engine::Layer* host, engine::Node* picture) {
  AnimationEffects(host, picture).CreateToppingFall();
}

void CustomAnimation::CreateStars01(const engine::ValueMap& entry, engine::Layer* host,
                                    engine::Node* picture) {
  AnimationEffects(host, picture).CreateStars01(entry);
}

void CustomAnimation::CreateFireworks01(const engine::ValueMap& entry, engine::Layer* host,
                                        engine::Node* picture) {
  AnimationEffects(host, picture).CreateFireworks01(entry);
}

void CustomAnimation::CreateBubbles01(const engine::ValueMap& entry, engine::Node* picture,
                                      engine::Layer* host) {
  AnimationEffects(host, picture).CreateBubbles01(entry);
}

void CustomAnimation::CreateSteam01(const engine::ValueMap& entry, engine::Node* picture,
                                    engine::Layer* host) {
  AnimationEffects(host, picture).CreateSteam01(entry);
}

void CustomAnimation::MoveBackground(engine::Layer* host, const engine::ValueMap& file) {
  AnimationEffects(host, nullptr).MoveBackground(file);
}

void CustomAnimation::MoveWaves(engine::Layer* host, const engine::ValueMap& file) {
  AnimationEffects(host, nullptr).MoveWaves(file);
}

void CustomAnimation::MoveClouds(engine::Layer* host, const engine::ValueMap& file) {
  AnimationEffects(host, nullptr).MoveClouds(file);
}

void CustomAnimation::RunBackgroundBubbles(engine::Layer* host, engine::Node* tile,
                                           const engine::ValueMap& file) {
  // The tile goes in as an argument and not as the helper's picture, so the call can be repeated
  // for several tiles of one host.
  AnimationEffects(host, nullptr).RunBackgroundBubbles(tile, file);
}

engine::PointArray* CustomAnimation::CreateSplinePathPoints(float height, float step, float sway) {
  return AnimationEffects::CreateSplinePathPoints(height, step, sway);
}

// --- Vehicle and houses paths ---------------------------------------------------------------

void CustomAnimation::RunAnimationCars(LevelConcatenator* level, engine::Layer* host) {
  fetchFrameCache();
  // This layer is passed along with the host because the per-frame road wrap is a timer on this
  // layer, while the road tiles are children of the host.
  VehiclePath(this, host, levelFrames(level)).RunAnimationCars(*level);
}

void CustomAnimation::MoveBackground1(engine::Sprite* tile) {
  VehiclePath::MoveBackground1(tile);
}

void CustomAnimation::MoveBackground2(engine::Sprite* tile) {
  VehiclePath::MoveBackground2(tile);
}

void CustomAnimation::moveBGForCars(float) {
  // The elapsed time is ignored. The VehiclePath object that set up the road is gone by the time
  // this runs, so the static function has to find what it needs through the host.
  VehiclePath::moveBGForCars(hostLayer);
}

void CustomAnimation::stopAnimation() {
  VehiclePath::stopAnimation(hostLayer);
}

void CustomAnimation::backgroundMoveFinished1(engine::Node* node) {
  // These two finish handlers need just the node that ended its move, so unlike cloud they do not
  // depend on the stored host.
  VehiclePath::backgroundMoveFinished1(node);
}

void CustomAnimation::backgroundMoveFinished2(engine::Node* node) {
  VehiclePath::backgroundMoveFinished2(node);
}

void CustomAnimation::RunAnimationHouses(LevelConcatenator* level, engine::Layer* host) {
  fetchFrameCache();
  HousesPath(this, host, levelFrames(level)).RunAnimationHouses(*level);
}

void CustomAnimation::ChangeSpriteAnimation(LevelConcatenator* level, engine::Layer* host) {
  // Not reached from _runAnimation, so a caller may use it alone; that is why it fetches the frame
  // cache itself.
  fetchFrameCache();
  HousesPath(this, host, levelFrames(level)).ChangeSpriteAnimation(*level);
}

void CustomAnimation::cloud(float) {
  HousesPath::cloud(hostLayer);
}

void CustomAnimation::spriteMoveFinished(engine::Node* node) {
  // The host is passed along with the cloud's node, so this relies on the host stored by
  // _runAnimation.
  HousesPath::spriteMoveFinished(hostLayer, node);
}
