#include "puzzle/CustomAnimation.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>

#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/CallFuncActions.h"
#include "engine/actions/CardinalSplineBy.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/PointArray.h"
#include "engine/actions/RepeatActions.h"
#include "engine/actions/RotateActions.h"
#include "engine/actions/ScaleActions.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/Waves.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/StringFormat.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"
#include "engine/scene/NodeGrid.h"
#include "engine/scene/ParticleRain.h"
#include "engine/scene/ParticleSmoke.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"
#include "puzzle/AnimationBounds.h"
#include "puzzle/Bubble.h"
#include "puzzle/LevelConcatenator.h"
#include "puzzle/ParticleFireworksExplosion.h"
#include "shell/MusicPlistParser.h"

namespace {

constexpr const char* kTag = "CustomAnimation";

engine::Director* director() {
  return engine::Director::getInstance();
}
float contentScale() {
  return director()->getContentScaleFactor();
}
engine::Size windowSize() {
  return director()->getWinSize();
}

bool startsWith(const std::string& text, const char* prefix) {
  return text.rfind(prefix, 0) == 0;
}

bool soundOn() {
  return engine::Settings::getInstance()->getBoolForKey("soundOn", true);
}

// The first of `keys` that `entry` lacks, or null when it has them all.
const char* missingKey(const engine::ValueMap& entry, std::initializer_list<const char*> keys) {
  for (const char* key : keys) {
    if (!entry.contains(key)) return key;
  }
  return nullptr;
}

// True when `entry` has every key; otherwise logs which one `what` lacks.
bool hasKeys(const engine::ValueMap& entry, std::initializer_list<const char*> keys,
             const std::string& what) {
  if (const char* key = missingKey(entry, keys)) {
    engine::logf(kTag, "%s has no \"%s\": skipped", what.c_str(), key);
    return false;
  }
  return true;
}

float number(const engine::ValueMap& entry, const char* key) {
  return CustomAnimation::toFloat(entry.at(key));
}
int integer(const engine::ValueMap& entry, const char* key) {
  return CustomAnimation::toInt(entry.at(key));
}

// Counts and durations within the bounds of AnimationBounds; `what` names the entry in the warning.
int count(const engine::ValueMap& entry, const char* key, const AnimationBounds::Bound& bound,
          const std::string& what) {
  return AnimationBounds::bounded(integer(entry, key), bound, what, key);
}
float seconds(const engine::ValueMap& entry, const char* key, const std::string& what) {
  return AnimationBounds::bounded(number(entry, key), AnimationBounds::kSeconds, what, key);
}
int wholeSeconds(const engine::ValueMap& entry, const char* key, const std::string& what) {
  return AnimationBounds::bounded(integer(entry, key), AnimationBounds::kSeconds, what, key);
}

// A picture point (points from its lower-left corner) in the coordinates of the picture's parent.
engine::Vec2 onHost(engine::Node* picture, float x, float y) {
  const engine::Size& size = picture->getContentSize();
  return picture->getPosition() - engine::Vec2(size.width / 2, size.height / 2) + engine::Vec2(x, y);
}

// Colour settings of the emitter table: components given on the 0-1 scale, so 153 or 255 mean full.
constexpr engine::Color4F kSmokeStart{153, 153, 153, 255};
constexpr engine::Color4F kSmokeEnd{230, 230, 230, 0};

// "IsReverse" plays the action and then its reverse; "RepeatCount" above 0 plays it that many times.
engine::FiniteTimeAction* reverseAndRepeat(engine::FiniteTimeAction* action, const engine::ValueMap& step,
                                           const std::string& what) {
  if (const engine::Value* reverse = step.find("IsReverse"); reverse && CustomAnimation::toBool(*reverse)) {
    if (engine::FiniteTimeAction* back = action->reverse()) {
      action = engine::Sequence::create(action, back);
    } else {
      engine::log(kTag, "a step without a reverse plays forward only");
    }
  }
  const int repeat = count(step, "RepeatCount", AnimationBounds::kRepeats, what);
  if (repeat > 0) action = engine::Repeat::create(action, static_cast<unsigned>(repeat));
  return action;
}

engine::FiniteTimeAction* endlessFrames(const std::vector<engine::SpriteFrame*>& frames,
                                        float secondsPerFrame) {
  return engine::RepeatForever::create(
      engine::Animate::create(engine::Animation::createWithSpriteFrames(frames, secondsPerFrame)));
}

engine::FiniteTimeAction* endlessTurn(float secondsPerTurn) {
  return engine::RepeatForever::create(engine::RotateBy::create(secondsPerTurn, 360));
}

// A sprite showing a whole picture file; null (logged) when it cannot be loaded.
engine::Sprite* spriteOfPicture(const std::string& file) {
  engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(file);
  if (!texture) {
    engine::logf(kTag, "no picture %s", file.c_str());
    return nullptr;
  }
  return engine::Sprite::createWithTexture(texture);
}

engine::Texture2D* picture(const std::string& file) {
  engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(file);
  if (!texture) engine::logf(kTag, "no picture %s", file.c_str());
  return texture;
}

const std::vector<std::string> kWheels = {"headwheel", "backwheel", "middlewheel",
                                          "wheel01",   "wheel02",   "wheel03"};
const std::vector<std::string> kRaisedParts = {"holder", "piece1", "piece2"};

bool isOneOf(const std::string& name, const std::vector<std::string>& names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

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
  animation->autorelease();
  return animation;
}

void CustomAnimation::onExit() {
  engine::log(kTag, "CustomAnimation onExit()");
  unscheduleAllCallbacks();
  for (engine::Node* child : std::vector<engine::Node*>(getChildren())) {
    child->stopAllActions();
    child->removeAllChildren(true);
  }
  engine::TextureCache::getInstance()->removeUnusedTextures();
  engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
  removeAllChildren(true);
  stopAllActions();
  engine::AudioEngine::getInstance()->stopAllEffects();
  Layer::onExit();
}

// --- Values ---------------------------------------------------------------------------------

int CustomAnimation::toInt(const engine::Value& value) {
  return engine::Value(value.asString()).asInt();
}

float CustomAnimation::toFloat(const engine::Value& value) {
  return engine::Value(value.asString()).asFloat();
}

bool CustomAnimation::toBool(const engine::Value& value) {
  return engine::Value(value.asString()).asBool();
}

engine::Color4F CustomAnimation::ParseColor(const std::string& text) {
  float parts[4] = {0, 0, 0, 0};
  std::size_t at = 0;
  for (float& part : parts) {
    std::size_t comma = text.find(',', at);
    part =
        engine::Value(text.substr(at, comma == std::string::npos ? std::string::npos : comma - at)).asFloat();
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  return {parts[0], parts[1], parts[2], parts[3]};
}

// --- Path choice ----------------------------------------------------------------------------

CustomAnimation::Path CustomAnimation::pathFor(const std::string& levelsPlist) {
  if (levelsPlist == "cars_levels.plist" || levelsPlist == "trucks_levels.plist" ||
      levelsPlist == "moto_levels.plist" || levelsPlist == "special_levels.plist") {
    return Path::Vehicle;
  }
  if (levelsPlist == "houses_levels.plist") return Path::Houses;
  return Path::Generic;
}

void CustomAnimation::_runAnimation(LevelConcatenator* level, engine::Layer* host) {
  hostLayer = host;
  if (!level || !host) return;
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
  engine::Node* picture = host->getChildByTag(kTagPicture);
  frameCache = engine::SpriteFrameCache::getInstance();
  frameCache->addSpriteFramesWithFile(level->sheetPlist, level->sheetTexture);
  const engine::ValueMap file = engine::FileUtils::getInstance()->getValueMapFromFile(level->animPlist);
  if (file.empty()) return;
  if (!picture) {
    engine::log(kTag, "no finished picture to animate");
    return;
  }
  for (const auto& [key, value] : file) {
    const engine::ValueMap& entry = value.asValueMap();
    if (key == "Smoke01") {
      CreateSmoke01(entry, picture, host);
    } else if (key == "Rain01") {
      CreateRain01(host);
    } else if (key == "Rays01") {
      CreateRays01(host);
    } else if (key == "ToppingFalls") {
      CreateToppingFall(host, picture);
    } else if (key == "Stars01") {
      CreateStars01(entry, host, picture);
    } else if (key == "Fireworks01") {
      CreateFireworks01(entry, host, picture);
    } else if (startsWith(key, "Bubbles01")) {
      CreateBubbles01(entry, picture, host);
    } else if (startsWith(key, "Steam01")) {
      CreateSteam01(entry, picture, host);
    } else if (key == "MoveBackground") {
      MoveBackground(host, file);
    } else if (key == "MoveWaves") {
      MoveWaves(host, file);
    } else if (key == "MoveClouds") {
      MoveClouds(host, file);
    } else if (key == "BackgroundBubbles") {
      RunBackgroundBubbles(host, host->getChildByTag(kTagFirstTile), file);
      RunBackgroundBubbles(host, host->getChildByTag(kTagSecondTile), file);
    } else if (key == "Sounds") {
      playSoundsIfOn(value);
    } else {
      CreateAndRunAnimations(level, host, entry, picture, key);
    }
  }
}

void CustomAnimation::RunAnimation(const std::string&, LevelConcatenator*, engine::Sprite*) {}

void CustomAnimation::playSoundsIfOn(const engine::Value& sounds) {
  if (soundOn()) PlaySounds(sounds.asValueMap());
}

engine::Vec2 CustomAnimation::GetPosition(const engine::ValueMap& entry, engine::Node* picture,
                                          bool onHostLayer) const {
  const float x = number(entry, "InitPositionX");
  const float y = number(entry, "InitPositionY");
  if (toBool(entry.at("IsInitPositionRelative"))) {
    const engine::Size visible = director()->getVisibleSize();
    return {visible.width * x, visible.height * y};
  }
  if (!onHostLayer) return {x, y};
  return picture->getPosition() + engine::Vec2(x, y);
}

engine::Sprite* CustomAnimation::InitSprite(const engine::ValueMap& entry, engine::Node* picture,
                                            engine::Layer* host) {
  engine::Sprite* sprite = engine::Sprite::create();
  sprite->setScale(contentScale());
  bool onHostLayer = false;
  if (const engine::Value* hide = entry.find("IsNeedToHideComplete")) {
    onHostLayer = toBool(*hide);
    picture->setVisible(!onHostLayer);
  }
  sprite->setPosition(GetPosition(entry, picture, onHostLayer));
  if (const engine::Value* textureName = entry.find("TextureName")) {
    if (engine::Texture2D* texture = ::picture(textureName->asString())) {
      sprite->setTexture(texture);
      sprite->setTextureRect(engine::Rect({0, 0}, texture->getContentSize()));
    }
  }
  const int z = integer(entry, "ZOrder");
  if (onHostLayer) {
    host->addChild(sprite, picture->getLocalZOrder() + z);
  } else {
    picture->addChild(sprite, z);
  }
  if (const engine::Value* angle = entry.find("InitAngle")) sprite->setRotation(toFloat(*angle));
  if (const engine::Value* scale = entry.find("InitScale")) sprite->setScale(toFloat(*scale));
  if (const engine::Value* opacity = entry.find("InitOpacity")) {
    sprite->setOpacity(static_cast<std::uint8_t>(toInt(*opacity)));
  }
  return sprite;
}

void CustomAnimation::CreateAndRunAnimations(LevelConcatenator* level, engine::Layer* host,
                                             const engine::ValueMap& entry, engine::Node* picture,
                                             const std::string& spriteName) {
  if (!hasKeys(entry,
               {"IsInitPositionRelative", "InitPositionX", "InitPositionY", "ZOrder", "SpriteAnimations"},
               "sprite " + spriteName)) {
    return;
  }
  engine::RefPtr<engine::Sprite> sprite(InitSprite(entry, picture, host));
  engine::Sprite* target = sprite.get();
  const engine::ValueMap& steps = entry.at("SpriteAnimations").asValueMap();
  std::vector<std::string> names;
  if (const engine::Value* series = entry.find("SpriteAnimationNamesInSeries")) {
    for (const engine::Value& name : series->asValueVector()) names.push_back(name.asString());
  } else {
    for (const auto& [name, step] : steps) names.push_back(name);
  }

  ActionList parallel;
  ActionList sequence;
  bool inSequence = false;
  engine::SpriteFrame* firstFrame = nullptr;
  for (const std::string& name : names) {
    const engine::Value* step = steps.find(name);
    if (!step) {
      engine::logf(kTag, "sprite %s has no step %s: skipped", spriteName.c_str(), name.c_str());
      continue;
    }
    buildStep(level, spriteName, name, *step, target, parallel, sequence, inSequence, firstFrame);
  }

  if (target->getContentSize().width == 0 && target->getContentSize().height == 0) {
    engine::SpriteFrame* frame = firstFrame;
    if (!frame) {
      const std::string frameName =
          engine::formatString("%s%s.png", level->levelStem.c_str(), spriteName.c_str());
      frame = frameCache->getSpriteFrameByName(frameName);
      if (!frame) engine::logf(kTag, "no sprite frame %s", frameName.c_str());
    }
    if (frame) target->setSpriteFrame(frame);
  }
  if (entry.contains("AnchorPointX") && entry.contains("AnchorPointY")) {
    const engine::Size& size = target->getContentSize();
    if (size.width > 0 && size.height > 0) {
      target->setAnchorPoint(
          {number(entry, "AnchorPointX") / size.width, number(entry, "AnchorPointY") / size.height});
    }
  }
  for (const auto& action : parallel) target->runAction(action.get());
  if (!sequence.empty()) {
    engine::logf(kTag, "sprite %s: a sequence without its end does not run", spriteName.c_str());
  }
}

void CustomAnimation::buildStep(LevelConcatenator* level, const std::string& spriteName,
                                const std::string& name, const engine::Value& value, engine::Sprite*& sprite,
                                ActionList& parallel, ActionList& sequence, bool& inSequence,
                                engine::SpriteFrame*& firstFrame) {
  const engine::ValueMap& step = value.asValueMap();
  if (name == "SequenceStart") {
    inSequence = true;
  } else if (name == "SequenceStop") {
    inSequence = false;
    if (engine::FiniteTimeAction* whole = CreateSequenceAnimation(step, sequence))
      parallel.emplace_back(whole);
    sequence.clear();
  } else if (name == "SpriteSheet") {
    AddAnimation(parallel, sequence, inSequence,
                 CreateSpriteSheetAnimation(level, firstFrame, step, spriteName));
  } else if (startsWith(name, "Move")) {
    AddAnimation(parallel, sequence, inSequence, CreateMoveAnimation(step));
  } else if (startsWith(name, "Rotate")) {
    AddAnimation(parallel, sequence, inSequence, CreateRotateAnimation(step));
  } else if (name == "Scale") {
    AddAnimation(parallel, sequence, inSequence, CreateScaleAnimation(step));
  } else if (name == "FadeTo") {
    AddAnimation(parallel, sequence, inSequence, CreateFadeAnimation(step));
  } else if (name == "Particle") {
    CreateParticleAnimation(step, sprite->getPosition());
  } else if (name == "WavesEffect") {
    putInWavingGrid(sprite, step);
  } else if (name == "Delay") {
    const float pause =
        AnimationBounds::bounded(toFloat(value), AnimationBounds::kSeconds, "sprite " + spriteName, name);
    AddAnimation(parallel, sequence, inSequence, engine::DelayTime::create(pause));
  } else {
    throw std::invalid_argument("Unknown animation name");
  }
}

void CustomAnimation::putInWavingGrid(engine::Sprite*& sprite, const engine::ValueMap& step) {
  engine::ActionInterval* waves = CreateWavesEffect(step);
  if (!waves || !hostLayer) return;
  engine::RefPtr<engine::Sprite> keep(sprite);
  sprite->removeFromParent(false);
  engine::NodeGrid* grid = engine::NodeGrid::create();
  grid->runAction(waves);
  grid->addChild(sprite);
  hostLayer->addChild(grid, sprite->getLocalZOrder());
}

void CustomAnimation::AddAnimation(ActionList& parallel, ActionList& sequence, bool inSequence,
                                   engine::FiniteTimeAction* action) {
  if (!action) return;
  (inSequence ? sequence : parallel).emplace_back(action);
}

engine::FiniteTimeAction* CustomAnimation::CreateSequenceAnimation(const engine::ValueMap& stop,
                                                                   ActionList actions) {
  if (actions.empty()) {
    engine::log(kTag, "an empty sequence: skipped");
    return nullptr;
  }
  std::vector<engine::FiniteTimeAction*> list;
  for (const auto& action : actions) list.push_back(action.get());
  return reverseAndRepeat(engine::Sequence::createWithVector(list), stop, "a sequence");
}

std::vector<engine::SpriteFrame*> CustomAnimation::numberedFrames(const std::string& stem,
                                                                  const std::string& name, int count) const {
  std::vector<engine::SpriteFrame*> frames;
  auto* cache = frameCache ? frameCache : engine::SpriteFrameCache::getInstance();
  for (int i = 1; i <= count; ++i) {
    const std::string frameName = engine::formatString("%s%s_%02d.png", stem.c_str(), name.c_str(), i);
    if (engine::SpriteFrame* frame = cache->getSpriteFrameByName(frameName)) {
      frames.push_back(frame);
    } else {
      engine::logf(kTag, "no sprite frame %s", frameName.c_str());
    }
  }
  return frames;
}

engine::FiniteTimeAction* CustomAnimation::CreateSpriteSheetAnimation(LevelConcatenator* level,
                                                                      engine::SpriteFrame*& firstFrame,
                                                                      const engine::ValueMap& step,
                                                                      const std::string& spriteName) {
  const std::string what = "the frames of " + spriteName;
  if (!hasKeys(step, {"FramesCount", "Duration"}, what)) return nullptr;
  const int frameCount = count(step, "FramesCount", AnimationBounds::kFrames, what);
  if (frameCount < 1) {
    engine::logf(kTag, "the frames of %s: a count of %d, skipped", spriteName.c_str(), frameCount);
    return nullptr;
  }
  std::vector<engine::SpriteFrame*> frames = numberedFrames(level->levelStem, spriteName, frameCount);
  if (frames.empty()) return nullptr;
  firstFrame = frames.front();
  return endlessFrames(frames, seconds(step, "Duration", what));
}

engine::FiniteTimeAction* CustomAnimation::CreateMoveAnimation(const engine::ValueMap& step) {
  if (!hasKeys(step, {"MoveX", "MoveY", "Duration"}, "a move")) return nullptr;
  engine::ActionInterval* move = engine::MoveBy::create(seconds(step, "Duration", "a move"),
                                                        {number(step, "MoveX"), number(step, "MoveY")});
  return reverseAndRepeat(CreateEasing(move, step), step, "a move");
}

engine::FiniteTimeAction* CustomAnimation::CreateRotateAnimation(const engine::ValueMap& step) {
  if (!hasKeys(step, {"Angle", "Duration"}, "a turn")) return nullptr;
  engine::ActionInterval* turn =
      engine::RotateBy::create(seconds(step, "Duration", "a turn"), number(step, "Angle"));
  return reverseAndRepeat(CreateEasing(turn, step), step, "a turn");
}

engine::FiniteTimeAction* CustomAnimation::CreateScaleAnimation(const engine::ValueMap& step) {
  if (!hasKeys(step, {"ScaleFactor", "Duration"}, "a scale")) return nullptr;
  return engine::ScaleTo::create(seconds(step, "Duration", "a scale"), number(step, "ScaleFactor"));
}

engine::FiniteTimeAction* CustomAnimation::CreateFadeAnimation(const engine::ValueMap& step) {
  if (!hasKeys(step, {"Opacity", "Duration"}, "a fade")) return nullptr;
  return engine::FadeTo::create(seconds(step, "Duration", "a fade"),
                                static_cast<std::uint8_t>(integer(step, "Opacity")));
}

engine::ActionInterval* CustomAnimation::CreateWavesEffect(const engine::ValueMap& step) {
  if (!hasKeys(step, {"Duration", "WavesCount", "Amplitude"}, "a waves effect")) return nullptr;
  return engine::Waves::create(seconds(step, "Duration", "a waves effect"), engine::Size(16, 12),
                               static_cast<unsigned>(std::max(0, integer(step, "WavesCount"))),
                               number(step, "Amplitude"), true, false);
}

engine::ActionInterval* CustomAnimation::CreateEasing(engine::ActionInterval* action,
                                                      const engine::ValueMap& step) {
  if (const engine::Value* rate = step.find("EaseIn")) return engine::EaseIn::create(action, toFloat(*rate));
  if (const engine::Value* rate = step.find("EaseOut"))
    return engine::EaseOut::create(action, toFloat(*rate));
  if (const engine::Value* rate = step.find("EaseInOut"))
    return engine::EaseInOut::create(action, toFloat(*rate));
  if (step.contains("EaseExponentialIn")) return engine::EaseExponentialIn::create(action);
  if (step.contains("EaseExponentialInOut")) return engine::EaseExponentialInOut::create(action);
  if (step.contains("EaseSineIn")) return engine::EaseSineIn::create(action);
  if (step.contains("EaseSineOut")) return engine::EaseSineOut::create(action);
  if (step.contains("EaseSineInOut")) return engine::EaseSineInOut::create(action);
  return action;
}

void CustomAnimation::CreateParticleAnimation(const engine::ValueMap&, engine::Vec2) {}

void CustomAnimation::PlaySounds(const engine::ValueMap& sounds) {
  const engine::ValueVector& loops = sounds.at("Loop").asValueVector();
  for (const auto& [name, delay] : sounds) {
    if (name == "Loop") continue;
    const std::string file = MusicPlistParser::getTrackName(name);
    const bool looping = std::any_of(loops.begin(), loops.end(), [&name = name](const engine::Value& loop) {
      return loop.asString() == name;
    });
    const float wait = AnimationBounds::bounded(toFloat(delay), AnimationBounds::kSeconds, "Sounds", name);
    runAction(
        engine::Sequence::create(engine::DelayTime::create(wait), engine::CallFunc::create([file, looping] {
                                   if (file.empty()) return;
                                   engine::AudioEngine::getInstance()->playEffect(file, looping, 1, 0, 1);
                                 })));
  }
}

// --- Effects --------------------------------------------------------------------------------

void CustomAnimation::smoke(const std::string&, float x, float y, float angle, engine::Node* parent, int z) {
  if (!parent) return;
  engine::ParticleSmoke* emitter = engine::ParticleSmoke::create();
  if (!emitter) return;
  if (engine::Texture2D* texture = picture("smoke.png")) emitter->setTexture(texture);
  emitter->setScale(contentScale() / 1.5f);
  emitter->setDuration(20);
  emitter->setAngle(angle);
  emitter->setGravity({0, 10});
  emitter->setStartSize(20);
  emitter->setEndSize(65);
  emitter->setStartColor(kSmokeStart);
  emitter->setEndColor(kSmokeEnd);
  emitter->setPosition(x, y);
  parent->addChild(emitter, z, kTagSmoke);
}

void CustomAnimation::CreateSmoke01(const engine::ValueMap& entry, engine::Node* picture,
                                    engine::Layer* host) {
  if (!hasKeys(entry, {"InitPositionX", "InitPositionY", "Angle", "ZOrder"}, "Smoke01")) return;
  const engine::Vec2 at = onHost(picture, number(entry, "InitPositionX"), number(entry, "InitPositionY"));
  smoke("Smoke01", at.x, at.y, number(entry, "Angle"), host,
        picture->getLocalZOrder() + integer(entry, "ZOrder"));
}

void CustomAnimation::CreateRain01(engine::Layer* host) {
  engine::log(kTag, "LevelName CreateRain01");
  engine::ParticleRain* rain = engine::ParticleRain::create();
  if (!rain) return;
  if (engine::Texture2D* texture = picture("rainDrop.png")) rain->setTexture(texture);
  rain->setPosition(rain->getPosition() + engine::Vec2(0, 100));
  rain->setScaleX(3);
  rain->setScaleY(6);
  rain->setSpeed(60);
  rain->setLife(4);
  rain->setEmissionRate(50);
  host->addChild(rain, 10);
}

void CustomAnimation::CreateRays01(engine::Layer* host) {
  engine::Sprite* rays = spriteOfPicture("rays.png");
  if (!rays) return;
  const engine::Size window = windowSize();
  rays->setOpacity(0);
  rays->setPosition(window.width / 2, window.height / 2);
  rays->runAction(engine::FadeTo::create(3, 255));
  rays->runAction(endlessTurn(5));
  host->addChild(rays, 1);
}

void CustomAnimation::CreateToppingFall(engine::Layer* host, engine::Node* picture) {
  for (int i = 1; i <= 11; ++i) {
    engine::ParticleRain* toppings = engine::ParticleRain::create();
    if (!toppings) return;
    if (engine::Texture2D* texture = ::picture(engine::formatString("%s%i.png", "Topping_", i))) {
      toppings->setTexture(texture);
    }
    toppings->setPosition(toppings->getPosition() + engine::Vec2(0, 100));
    toppings->setScale(3);
    toppings->setAngle(270);
    toppings->setAngleVar(10);
    toppings->setGravity({0, -10});
    toppings->setSpeed(60);
    toppings->setLife(2);
    toppings->setLifeVar(0);
    toppings->setEmissionRate(30);
    toppings->setStartSizeVar(1);
    toppings->setEndSizeVar(1);
    toppings->setStartColor({255, 255, 255, 255});
    toppings->setStartColorVar({10, 10, 10, 0});
    toppings->setEndColor({255, 255, 255, 255});
    toppings->setEndColorVar({10, 10, 10, 0});
    host->addChild(toppings, picture->getLocalZOrder() + 1);
  }
}

void CustomAnimation::CreateStars01(const engine::ValueMap& entry, engine::Layer* host,
                                    engine::Node* picture) {
  if (!hasKeys(entry, {"ZOrder"}, "Stars01")) return;
  engine::ParticleSystem* stars = engine::ParticleSystem::createWithTotalParticles(80);
  if (!stars) return;
  const engine::Size window = windowSize();
  if (engine::Texture2D* texture = ::picture("particle-stars.png")) stars->setTexture(texture);
  stars->setPosition(0.5f * window.width, 0.8f * window.height);
  stars->setPosVar({0.5f * window.width, 0.2f * window.height});
  stars->setEmitterMode(engine::ParticleSystem::Mode::Gravity);
  stars->setDuration(10);
  stars->setAngle(0);
  stars->setGravity({0, 0});
  stars->setLife(20);
  stars->setTotalParticles(80);
  stars->setEmissionRate(10);
  stars->setStartSize(20);
  stars->setStartSizeVar(5);
  stars->setEndSize(engine::ParticleSystem::kStartSizeEqualToEndSize);
  stars->setStartSpin(0);
  stars->setEndSpin(2880);
  stars->setStartColor({255, 255, 255, 100});
  stars->setEndColor({255, 255, 255, 255});
  stars->setBlendAdditive(false);
  host->addChild(stars,
                 static_cast<int>(static_cast<float>(picture->getLocalZOrder()) + number(entry, "ZOrder")));
}

void CustomAnimation::CreateFireworks01(const engine::ValueMap& entry, engine::Layer* host,
                                        engine::Node* picture) {
  if (!hasKeys(entry, {"ZOrder"}, "Fireworks01")) return;
  struct Burst {
    float x, y;
    engine::Color4F color;
  };
  static constexpr Burst kBursts[] = {{0.2f, 0.7f, {1, 1, 0, 1}},
                                      {0.4f, 0.65f, {1, 0, 0, 1}},
                                      {0.6f, 0.71f, {0, 1, 0, 1}},
                                      {0.8f, 0.68f, {0, 0, 1, 1}}};
  engine::Texture2D* texture = ::picture("fire.png");
  const engine::Size window = windowSize();
  const int z = static_cast<int>(static_cast<float>(picture->getLocalZOrder()) + number(entry, "ZOrder"));
  for (std::size_t i = 0; i < std::size(kBursts); ++i) {
    const Burst& burst = kBursts[i];
    ParticleFireworksExplosion* fireworks =
        ParticleFireworksExplosion::createWithTotalParticles(1000, texture);
    if (!fireworks) return;
    fireworks->setPosition(burst.x * window.width, burst.y * window.height);
    fireworks->setStartColor(burst.color);
    fireworks->setEndColor(burst.color);
    fireworks->setStartColorVar({0.5f, 0.5f, 0.5f, 0});
    fireworks->setEndColorVar({0.5f, 0.5f, 0.5f, 0});
    // Held back at first; each burst then fires in its turn, again and again.
    fireworks->stopSystem();
    fireworks->runAction(fireworks->getRepeatAction(kFireworksRepeat[i][0], kFireworksRepeat[i][1]));
    host->addChild(fireworks, z);
  }
}

engine::PointArray* CustomAnimation::CreateSplinePathPoints(float height, float step, float sway) {
  engine::PointArray* path = engine::PointArray::create();
  const int n = step > 0 ? static_cast<int>(height / step) : 0;
  for (int k = 0; k <= n; ++k) {
    const float y = static_cast<float>(k) * step;
    path->addControlPoint({0, y});
    path->addControlPoint({sway, y + step / 2});
  }
  return path;
}

void CustomAnimation::CreateBubbles01(const engine::ValueMap& entry, engine::Node* picture,
                                      engine::Layer* host) {
  if (!hasKeys(entry, {"InitPositionX", "InitPositionY", "PositionVarX", "PositionVarY", "Delay"},
               "Bubbles01")) {
    return;
  }
  const float x = number(entry, "InitPositionX");
  const float y = number(entry, "InitPositionY");
  const float vx = number(entry, "PositionVarX");
  const float vy = number(entry, "PositionVarY");
  const float delay = seconds(entry, "Delay", "Bubbles01");
  std::vector<engine::Vec2> starts;
  for (int k = 0; k < 100; ++k) {
    const float px = x + vx * engine::random01() - vx / 2;
    starts.emplace_back(px, y + vy * engine::random01() - vy / 2);
  }
  engine::RefPtr<engine::PointArray> path(CreateSplinePathPoints(host->getContentSize().height, 100, 5));
  engine::Texture2D* texture = ::picture("bubble.png");
  if (!texture) return;
  for (int k = 1; k <= 100; ++k) {
    const engine::Vec2 start = starts[static_cast<std::size_t>(k - 1)];
    engine::Sprite* bubble = engine::Sprite::createWithTexture(texture);
    bubble->setOpacity(0);
    bubble->setPosition(start);
    bubble->setScale(0.8f);
    const float r = 4 * engine::random01() - 2;
    auto* rise = engine::Sequence::create(
        engine::Spawn::create(engine::FadeTo::create(5, 255),
                              engine::CardinalSplineBy::create(5 + r, path.get(), 0)),
        engine::CallFuncN::create([start](engine::Node* node) {
          node->setOpacity(0);
          node->setPosition(start);
        }));
    bubble->runAction(engine::Sequence::create(engine::DelayTime::create(static_cast<float>(k) * delay),
                                               engine::Repeat::create(rise, 99)));
    picture->addChild(bubble);
  }
}

void CustomAnimation::CreateSteam01(const engine::ValueMap& entry, engine::Node* picture,
                                    engine::Layer* host) {
  if (!hasKeys(entry, {"ZOrder", "InitPositionX", "InitPositionY", "EndSize", "TotalParticles"}, "Steam01"))
    return;
  engine::ParticleSmoke* steam = engine::ParticleSmoke::create();
  if (!steam) return;
  if (engine::Texture2D* texture = ::picture("steam.png")) steam->setTexture(texture);
  const int total = count(entry, "TotalParticles", AnimationBounds::kParticles, "Steam01");
  steam->setScale(contentScale() / 1.5f);
  steam->setDuration(20);
  steam->setAngle(90);
  steam->setAngleVar(30);
  steam->setGravity({0, 10});
  steam->setLife(6);
  steam->setTotalParticles(std::max(0, total));
  steam->setEmissionRate(static_cast<float>(total / 6));
  steam->setStartSize(0);
  steam->setStartSizeVar(0);
  steam->setEndSize(number(entry, "EndSize"));
  steam->setStartColor(kSmokeStart);
  steam->setEndColor(kSmokeEnd);
  steam->setPosition(onHost(picture, number(entry, "InitPositionX"), number(entry, "InitPositionY")));
  host->addChild(steam, picture->getLocalZOrder() + integer(entry, "ZOrder"));
}

void CustomAnimation::slideStrips(engine::Node* first, engine::Node* second, float width, int duration,
                                  float y) {
  if (duration == 0) return;
  float s = -width;
  float e = 1;
  if (duration < 0) {
    duration = -duration;
    s = width;
    e = -1;
  }
  const auto d = static_cast<float>(duration);
  second->setPosition(s + e, y);
  auto loop = [&] {
    return engine::Repeat::create(engine::Sequence::create(engine::MoveBy::create(2 * d, {-2 * s, 0}),
                                                           engine::MoveBy::create(0, {2 * s + e, 0})),
                                  100);
  };
  first->runAction(engine::Sequence::create(engine::MoveBy::create(d, {-s, 0}),
                                            engine::MoveBy::create(0, {2 * s + e, 0}), loop()));
  second->runAction(loop());
}

void CustomAnimation::MoveBackground(engine::Layer* host, const engine::ValueMap& file) {
  engine::Node* first = host->getChildByTag(kTagFirstTile);
  engine::Node* second = host->getChildByTag(kTagSecondTile);
  if (!first || !second) return;
  const engine::ValueMap& entry = file.at("MoveBackground").asValueMap();
  if (!hasKeys(entry, {"Duration"}, "MoveBackground")) return;
  slideStrips(first, second, first->getContentSize().width, wholeSeconds(entry, "Duration", "MoveBackground"),
              0);
}

void CustomAnimation::MoveWaves(engine::Layer* host, const engine::ValueMap& file) {
  const engine::ValueMap& entry = file.at("MoveWaves").asValueMap();
  if (!hasKeys(entry, {"Duration", "PositionY"}, "MoveWaves")) return;
  const int duration = wholeSeconds(entry, "Duration", "MoveWaves");
  if (duration == 0) return;
  engine::Sprite* first = spriteOfPicture("waves.png");
  engine::Sprite* second = spriteOfPicture("waves.png");
  if (!first || !second) return;
  const auto y = static_cast<float>(integer(entry, "PositionY"));
  for (engine::Sprite* strip : {first, second}) strip->setAnchorPoint({0, 0});
  first->setPosition(0, y);
  slideStrips(first, second, first->getContentSize().width, duration, y);
  host->addChild(first, 8);
  host->addChild(second, 8);
}

void CustomAnimation::MoveClouds(engine::Layer* host, const engine::ValueMap& file) {
  const engine::ValueMap& entry = file.at("MoveClouds").asValueMap();
  if (!hasKeys(entry, {"Duration"}, "MoveClouds")) return;
  int duration = wholeSeconds(entry, "Duration", "MoveClouds");
  if (duration == 0) return;
  engine::Sprite* first = spriteOfPicture("clouds.png");
  engine::Sprite* second = spriteOfPicture("clouds.png");
  if (!first || !second) return;
  const engine::Size window = windowSize();
  const float cloudWidth = first->getContentSize().width;
  const bool left = duration < 0;
  duration = std::abs(duration);
  const auto d = static_cast<float>(duration);
  const engine::Vec2 start(left ? window.width : 0, window.height - 50);
  const float travel = left ? -(window.width + cloudWidth) : window.width + cloudWidth;
  for (engine::Sprite* cloudStrip : {first, second}) {
    cloudStrip->setAnchorPoint({left ? 0.f : 1.f, 1});
    cloudStrip->setPosition(start);
  }
  auto cycles = [&] {
    return engine::Repeat::create(
        engine::Sequence::create(engine::MoveBy::create(d, {travel, 0}), engine::Place::create(start)), 100);
  };
  first->runAction(cycles());
  const float lag = cloudWidth / ((window.width + cloudWidth) / d);
  second->runAction(engine::Sequence::create(engine::DelayTime::create(lag), cycles()));
  host->addChild(first, 0);
  host->addChild(second, 0);
}

void CustomAnimation::RunBackgroundBubbles(engine::Layer* host, engine::Node* tile,
                                           const engine::ValueMap& file) {
  if (!tile || !toBool(file.at("BackgroundBubbles"))) return;
  engine::RefPtr<engine::PointArray> path(CreateSplinePathPoints(host->getContentSize().height, 100, 6));
  for (int i = 0; i < 30; ++i) {
    const float x = 0.03f * static_cast<float>(i) + 0.1f * engine::random01();
    Bubble* bubble = Bubble::create(path.get(), {x, 0.2f * engine::random01()});
    if (!bubble) return;
    tile->addChild(bubble);
    bubble->startAnimation();
  }
}

// --- Vehicle path ---------------------------------------------------------------------------

bool CustomAnimation::roadRuns(const engine::Value* runRoad) {
  return !runRoad || runRoad->asString() == "true";
}

engine::Sprite* CustomAnimation::partSprite(const std::string& stem, const std::string& name,
                                            const engine::ValueMap& part,
                                            std::vector<engine::SpriteFrame*>& frames) {
  if (!hasKeys(part, {"endX", "endY", "animFrames", "animDuration"}, "part " + name)) return nullptr;
  frames = numberedFrames(stem, name, count(part, "animFrames", AnimationBounds::kFrames, "part " + name));
  if (frames.empty()) {
    engine::logf(kTag, "part %s has no frames: skipped", name.c_str());
    return nullptr;
  }
  engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frames.front());
  sprite->setPosition(number(part, "endX"), number(part, "endY"));
  sprite->setScale(contentScale());
  return sprite;
}

void CustomAnimation::RunAnimationCars(LevelConcatenator* level, engine::Layer* host) {
  frameCache = engine::SpriteFrameCache::getInstance();
  const engine::ValueMap file = engine::FileUtils::getInstance()->getValueMapFromFile(level->animPlist);
  engine::Node* picture = host->getChildByTag(kTagPicture);
  if (!picture) {
    engine::log(kTag, "no finished picture to animate");
    return;
  }
  bool road = true;
  for (const auto& [key, value] : file) {
    if (key == "runRoad") {
      road = roadRuns(&value);
      continue;
    }
    if (key == "Sounds") {
      playSoundsIfOn(value);
      continue;
    }
    const engine::ValueMap& part = value.asValueMap();
    std::vector<engine::SpriteFrame*> frames;
    engine::Sprite* sprite = partSprite(level->levelStem, key, part, frames);
    if (!sprite) continue;
    if (isOneOf(key, kWheels)) {
      sprite->runAction(endlessTurn(seconds(part, "animDuration", "part " + key)));
    } else if (key == "smoke") {
      smoke(key, number(part, "endX"), number(part, "endY"), number(part, "angle"), picture,
            getLocalZOrder() - 1);
    } else {
      sprite->runAction(endlessFrames(frames, seconds(part, "animDuration", "part " + key)));
    }
    picture->addChild(sprite, isOneOf(key, kRaisedParts) ? getLocalZOrder() + 1 : 0);
  }
  auto* first = dynamic_cast<engine::Sprite*>(host->getChildByTag(kTagFirstTile));
  auto* second = dynamic_cast<engine::Sprite*>(host->getChildByTag(kTagSecondTile));
  if (!road || !first || !second) return;
  MoveBackground1(first);
  MoveBackground2(second);
  schedule([this](float dt) { moveBGForCars(dt); }, kRoadWrapKey);
}

void CustomAnimation::MoveBackground1(engine::Sprite* tile) {
  if (!tile) return;
  tile->runAction(
      engine::RepeatForever::create(engine::MoveBy::create(5, {-tile->getBoundingBox().size.width, 0})));
}

void CustomAnimation::MoveBackground2(engine::Sprite* tile) {
  MoveBackground1(tile);
}

void CustomAnimation::moveBGForCars(float) {
  if (!hostLayer) return;
  engine::Node* a = hostLayer->getChildByTag(kTagFirstTile);
  engine::Node* b = hostLayer->getChildByTag(kTagSecondTile);
  if (!a || !b) return;
  const float aWidth = a->getContentSize().width;
  const float bWidth = b->getContentSize().width;
  if (a->getPositionX() + aWidth < 0) {
    a->setPositionX(b->getPositionX() + bWidth - 1);
  } else if (b->getPositionX() + bWidth < 0) {
    b->setPositionX(a->getPositionX() + aWidth - 1);
  }
}

void CustomAnimation::stopAnimation() {
  if (!hostLayer) return;
  engine::Node* emitter = hostLayer->getChildByTag(kTagSmoke);
  if (!emitter) return;
  emitter->stopAllActions();
  if (auto* particles = dynamic_cast<engine::ParticleSystem*>(emitter)) particles->stopSystem();
  hostLayer->removeChild(emitter, true);
}

void CustomAnimation::backgroundMoveFinished1(engine::Node* node) {
  auto* tile = dynamic_cast<engine::Sprite*>(node);
  if (!tile) return;
  tile->setPosition(tile->getBoundingBox().getMinX() - 1, 0);
  MoveBackground1(tile);
}

void CustomAnimation::backgroundMoveFinished2(engine::Node* node) {
  auto* tile = dynamic_cast<engine::Sprite*>(node);
  if (!tile) return;
  const engine::Rect box = tile->getBoundingBox();
  tile->setPosition(2 * box.size.width + box.getMinX() - 1, 0);
  MoveBackground2(tile);
}

// --- Houses path ----------------------------------------------------------------------------

void CustomAnimation::RunAnimationHouses(LevelConcatenator* level, engine::Layer* host) {
  frameCache = engine::SpriteFrameCache::getInstance();
  frameCache->removeSpriteFrames();
  frameCache->addSpriteFramesWithFile("house-animation.plist", "house-animation.png");
  if (engine::SpriteFrame* frame = frameCache->getSpriteFrameByName("sun.png")) {
    engine::Sprite* sun = engine::Sprite::createWithSpriteFrame(frame);
    const float h = sun->getContentSize().height;
    sun->setPosition(80, -h / 2);
    sun->runAction(
        engine::CardinalSplineBy::create(3, engine::PointArray::create({{80, 250}, {80, 564}}), 0));
    sun->runAction(endlessTurn(4));
    engine::Node* second = host->getChildByTag(kTagSecondTile);
    if (engine::Node* first = host->getChildByTag(kTagFirstTile)) host->reorderChild(first, 2);
    host->addChild(sun, second ? second->getLocalZOrder() : 0);
  } else {
    engine::log(kTag, "no sprite frame sun.png");
  }
  // The play screen owns the timer: only its own exit stops the clouds.
  engine::RefPtr<CustomAnimation> self(this);
  host->schedule([self](float dt) { self->cloud(dt); }, kCloudTimerKey, kCloudInterval, kRepeatForever,
                 kCloudInterval);
  ChangeSpriteAnimation(level, host);
}

void CustomAnimation::cloud(float) {
  if (!hostLayer) return;
  const std::string name = engine::formatString("cloud_0%ld.png", engine::random() % 5 + 1);
  engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
  if (!frame) {
    engine::logf(kTag, "no sprite frame %s", name.c_str());
    return;
  }
  engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frame);
  const engine::Size& size = sprite->getContentSize();
  sprite->setPosition(director()->getVisibleOrigin().x, -size.height / 2);
  hostLayer->addChild(sprite, hostLayer->getLocalZOrder() + 1, kTagCloud);
  const auto y = static_cast<float>(
      static_cast<int>(450 + static_cast<float>(engine::random() % 190) + size.height / 2));
  const auto dy = static_cast<float>(engine::random() % 50 - 25);
  const float visibleWidth = director()->getVisibleSize().width;
  engine::PointArray* path = engine::PointArray::create(
      {{visibleWidth + size.width, y}, {visibleWidth / 2, y + dy}, {-size.width, y}});
  engine::RefPtr<CustomAnimation> self(this);
  sprite->runAction(engine::Sequence::create(
      engine::CardinalSplineBy::create(20, path, 0),
      engine::CallFuncN::create([self](engine::Node* node) { self->spriteMoveFinished(node); })));
}

void CustomAnimation::spriteMoveFinished(engine::Node* node) {
  if (hostLayer && node) hostLayer->removeChild(node, true);
}

void CustomAnimation::ChangeSpriteAnimation(LevelConcatenator* level, engine::Layer* host) {
  frameCache = engine::SpriteFrameCache::getInstance();
  frameCache->addSpriteFramesWithFile(level->sheetPlist, level->sheetTexture);
  const engine::ValueMap file = engine::FileUtils::getInstance()->getValueMapFromFile(level->animPlist);
  engine::Node* picture = host->getChildByTag(kTagPicture);
  if (!picture) {
    engine::log(kTag, "no finished picture to animate");
    return;
  }
  for (const auto& [key, value] : file) {
    const engine::ValueMap& part = value.asValueMap();
    if (key == "smoke") {
      if (!hasKeys(part, {"endX", "endY", "angle"}, "smoke")) continue;
      smoke(key, number(part, "endX"), number(part, "endY"), number(part, "angle"), picture,
            getLocalZOrder() - 1);
    } else if (key == "Sounds") {
      playSoundsIfOn(value);
    } else {
      std::vector<engine::SpriteFrame*> frames;
      engine::Sprite* sprite = partSprite(level->levelStem, key, part, frames);
      if (!sprite) continue;
      sprite->runAction(endlessFrames(frames, seconds(part, "animDuration", "part " + key)));
      picture->addChild(sprite);
    }
  }
}
