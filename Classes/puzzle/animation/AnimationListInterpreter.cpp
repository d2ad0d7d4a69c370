/*
 * Walks a level's animation list and starts what each entry asks for, either a ready-made effect,
 * the sounds or a sprite with its own steps. For a sprite, the steps are first collected in a
 * Composition: actions that run side by side, and those gathered for a sequence. Only when all
 * steps are built does the sprite get its first frame and anchor and start its actions. The
 * level's sheet has to be loaded before that, since steps look up frames by name.
 */
#include "puzzle/animation/AnimationListInterpreter.h"

#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Layer.h"
#include "engine/scene/NodeGrid.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"
#include "engine/stage/Director.h"
#include "puzzle/LevelConcatenator.h"
#include "puzzle/animation/AnimationEntry.h"
#include "puzzle/animation/AnimationTags.h"

namespace {

constexpr const char* kTag = AnimationEntry::kLogTag;

}  // namespace

// `steps` is built from the member `frames`, because `levelFrames` has already been moved from.
// This relies on `frames` being declared before `steps` in the class.
AnimationListInterpreter::AnimationListInterpreter(engine::Node* animationLayer, engine::Layer* hostLayer,
                                                   AnimationFrames levelFrames)
    : host(hostLayer), frames(std::move(levelFrames)), sounds(animationLayer), steps(frames) {}

void AnimationListInterpreter::RunAnimation(const LevelConcatenator& level) {
  engine::Node* picture = host->getChildByTag(AnimationTags::kPicture);
  // The sheet is added even when the list turns out to be empty, and ahead of every entry that may
  // need its frames.
  frames.addSheet(level.sheetPlist, level.sheetTexture);
  const engine::ValueMap file = engine::FileUtils::getInstance()->getValueMapFromFile(level.animPlist);
  if (file.empty()) return;
  if (!picture) {
    engine::log(kTag, "no finished picture to animate");
    return;
  }
  for (const auto& [key, value] : file) runEntry(key, value, file, picture);
}

// Bubbles and steam are matched by prefix, because a dictionary holds each key once and a list may
// want several, such as "Steam01" and "Steam01b". A key that matches no effect is taken as the
// name of a sprite, so a misspelt effect ends up in CreateAndRunAnimations.
void AnimationListInterpreter::runEntry(const std::string& key, const engine::Value& value,
                                        const engine::ValueMap& file, engine::Node* picture) {
  const AnimationEffects effects(host, picture);
  const engine::ValueMap& entry = value.asValueMap();
  if (key == "Smoke01") {
    effects.CreateSmoke01(entry);
  } else if (key == "Rain01") {
    effects.CreateRain01();
  } else if (key == "Rays01") {
    effects.CreateRays01();
  } else if (key == "ToppingFalls") {
    effects.CreateToppingFall();
  } else if (key == "Stars01") {
    effects.CreateStars01(entry);
  } else if (key == "Fireworks01") {
    effects.CreateFireworks01(entry);
  } else if (key.starts_with("Bubbles01")) {
    effects.CreateBubbles01(entry);
  } else if (key.starts_with("Steam01")) {
    effects.CreateSteam01(entry);
  } else if (key == "MoveBackground") {
    effects.MoveBackground(file);
  } else if (key == "MoveWaves") {
    effects.MoveWaves(file);
  } else if (key == "MoveClouds") {
    effects.MoveClouds(file);
  } else if (key == "BackgroundBubbles") {
    // Both tiles get bubbles, as they take turns on the screen when the background moves. A tile
    // that doesn't exist is ignored by the call.
    effects.RunBackgroundBubbles(host->getChildByTag(AnimationTags::kFirstTile), file);
    effects.RunBackgroundBubbles(host->getChildByTag(AnimationTags::kSecondTile), file);
  } else if (key == "Sounds") {
    sounds.playIfOn(value);
  } else {
    CreateAndRunAnimations(entry, picture, key);
  }
}

// A relative position is a share of the visible area and ignores `onHost`: (0.5, 0.25) of 800 by
// 600 is (400, 150). Otherwise the numbers are used as they are for a child of the picture, or
// added to the picture's position for a child of the host.
engine::Vec2 AnimationListInterpreter::GetPosition(const engine::ValueMap& values, engine::Node* picture,
                                                   bool onHost) {
  const AnimationEntry entry(values, "a sprite");
  const float x = entry.number("InitPositionX");
  const float y = entry.number("InitPositionY");
  if (entry.truth("IsInitPositionRelative")) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    return {visible.width * x, visible.height * y};
  }
  if (!onHost) return {x, y};
  return picture->getPosition() + engine::Vec2(x, y);
}

engine::Sprite* AnimationListInterpreter::InitSprite(const engine::ValueMap& values, engine::Node* picture,
                                                     engine::Layer* host) {
  const AnimationEntry entry(values, "a sprite");
  engine::Sprite* sprite = engine::Sprite::create();
  sprite->setScale(engine::Director::getInstance()->getContentScaleFactor());
  bool onHost = false;
  if (const engine::Value* hide = entry.find("IsNeedToHideComplete")) {
    onHost = AnimationEntry::toBool(*hide);
    // Hiding the picture would hide its children too, so a sprite that replaces it goes on the
    // host. The visibility is set by every entry that has this key, so the last one run decides.
    picture->setVisible(!onHost);
  }
  sprite->setPosition(GetPosition(values, picture, onHost));
  if (const engine::Value* textureName = entry.find("TextureName")) {
    if (engine::Texture2D* texture = AnimationFrames::picture(textureName->asString())) {
      sprite->setTexture(texture);
      // A sprite created empty has no area to show, so the rectangle is set along with the
      // texture. The size it gains also tells showFirstFrame to leave this picture in place.
      sprite->setTextureRect(engine::Rect({0, 0}, texture->getContentSize()));
    }
  }
  const int z = entry.integer("ZOrder");
  if (onHost) {
    host->addChild(sprite, picture->getLocalZOrder() + z);
  } else {
    picture->addChild(sprite, z);
  }
  if (const engine::Value* angle = entry.find("InitAngle"))
    sprite->setRotation(AnimationEntry::toFloat(*angle));
  // InitScale replaces the content scale factor set above; it isn't multiplied with it.
  if (const engine::Value* scale = entry.find("InitScale")) sprite->setScale(AnimationEntry::toFloat(*scale));
  if (const engine::Value* opacity = entry.find("InitOpacity")) {
    // Opacity runs from 0 to 255; the cast keeps only the low eight bits of anything else.
    sprite->setOpacity(static_cast<std::uint8_t>(AnimationEntry::toInt(*opacity)));
  }
  return sprite;
}

void AnimationListInterpreter::CreateAndRunAnimations(const engine::ValueMap& values, engine::Node* picture,
                                                      const std::string& spriteName) {
  const AnimationEntry entry(values, "sprite " + spriteName);
  if (!entry.hasKeys(
          {"IsInitPositionRelative", "InitPositionX", "InitPositionY", "ZOrder", "SpriteAnimations"})) {
    return;
  }
  // This reference keeps the sprite alive while the steps are built, as a waves step takes it from
  // its parent.
  engine::RefPtr<engine::Sprite> sprite(InitSprite(values, picture, host));
  const engine::ValueMap& stepsOfSprite = values.at("SpriteAnimations").asValueMap();
  std::vector<std::string> names;
  // The series fixes the order of the steps, which matters between SequenceStart and SequenceStop.
  // It can also name one step twice, for instance to reuse a delay. Without a series the steps
  // come in the order of the map.
  if (const engine::Value* series = entry.find("SpriteAnimationNamesInSeries")) {
    for (const engine::Value& name : series->asValueVector()) names.push_back(name.asString());
  } else {
    for (const auto& [name, step] : stepsOfSprite) names.push_back(name);
  }

  Composition built(sprite.get());
  for (const std::string& name : names) {
    const engine::Value* step = stepsOfSprite.find(name);
    if (!step) {
      engine::logf(kTag, "sprite %s has no step %s: skipped", spriteName.c_str(), name.c_str());
      continue;
    }
    buildStep(spriteName, name, *step, built);
  }

  engine::Sprite* target = built.sprite;
  // Comes before the anchor, which is given in points and divided by the sprite's size: 50 on a
  // width of 200 becomes 0.25. A sprite still without a size keeps its default anchor.
  showFirstFrame(built, spriteName);
  if (entry.contains("AnchorPointX") && entry.contains("AnchorPointY")) {
    const engine::Size& size = target->getContentSize();
    if (size.width > 0 && size.height > 0) {
      target->setAnchorPoint(
          {entry.number("AnchorPointX") / size.width, entry.number("AnchorPointY") / size.height});
    }
  }
  // All actions start together on the finished sprite; a sequence closed by SequenceStop counts as
  // one of them.
  for (const auto& action : built.parallel) target->runAction(action.get());
  if (!built.sequence.empty()) {
    engine::logf(kTag, "sprite %s: a sequence without its end does not run", spriteName.c_str());
  }
}

void AnimationListInterpreter::showFirstFrame(const Composition& built, const std::string& spriteName) const {
  engine::Sprite* target = built.sprite;
  // A size other than zero means a picture is already showing, so neither the sheet's first frame
  // nor the still frame may replace it.
  if (target->getContentSize().width != 0 || target->getContentSize().height != 0) return;
  engine::SpriteFrame* frame = built.firstFrame ? built.firstFrame : frames.still(spriteName);
  if (frame) target->setSpriteFrame(frame);
}

// The flag in `built` carries over from one step to the next. For Rotate, SequenceStart, Move1,
// Delay, Move2, SequenceStop, the parallel list ends up with two actions: the turn, and one
// sequence of the other three.
void AnimationListInterpreter::buildStep(const std::string& spriteName, const std::string& name,
                                         const engine::Value& value, Composition& built) const {
  const engine::ValueMap& step = value.asValueMap();
  const auto add = [&built](engine::FiniteTimeAction* action) {
    StepActions::AddAnimation(built.parallel, built.sequence, built.inSequence, action);
  };
  if (name == "SequenceStart") {
    built.inSequence = true;
  } else if (name == "SequenceStop") {
    built.inSequence = false;
    if (engine::FiniteTimeAction* whole = steps.CreateSequenceAnimation(step, built.sequence))
      built.parallel.emplace_back(whole);
    // Emptied so that a later SequenceStart begins afresh and the check for an unfinished sequence
    // finds nothing left.
    built.sequence.clear();
  } else if (name == "SpriteSheet") {
    add(steps.CreateSpriteSheetAnimation(built.firstFrame, step, spriteName));
  } else if (name.starts_with("Move")) {
    add(steps.CreateMoveAnimation(step));
  } else if (name.starts_with("Rotate")) {
    add(steps.CreateRotateAnimation(step));
  } else if (name == "Scale") {
    add(steps.CreateScaleAnimation(step));
  } else if (name == "FadeTo") {
    add(steps.CreateFadeAnimation(step));
  } else if (name == "Particle") {
    // A particle step starts nothing.
  } else if (name == "WavesEffect") {
    putInWavingGrid(built.sprite, step);
  } else if (name == "Delay") {
    add(steps.CreateDelay(value, spriteName));
  } else {
    // Unlike a step that is named but absent, an unknown name isn't skipped: the exception leaves
    // RunAnimation as well, and the entries not yet reached don't start.
    throw std::invalid_argument("Unknown animation name");
  }
}

// Moves the sprite from its parent into a new grid node on the host and runs the waves on the
// grid. When there is no waves action or no host, the sprite stays where it was.
void AnimationListInterpreter::putInWavingGrid(engine::Sprite* sprite, const engine::ValueMap& step) const {
  engine::ActionInterval* waves = steps.CreateWavesEffect(step);
  if (!waves || !host) return;
  // Removing the sprite drops its parent's reference, so this one holds it until the grid takes
  // over. Passing false leaves the sprite's own actions in place.
  engine::RefPtr<engine::Sprite> keep(sprite);
  sprite->removeFromParent(false);
  engine::NodeGrid* grid = engine::NodeGrid::create();
  grid->runAction(waves);
  grid->addChild(sprite);
  host->addChild(grid, sprite->getLocalZOrder());
}
