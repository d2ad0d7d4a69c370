/*
 * Builds the scene of sun, clouds and animated parts on the host layer. RunAnimationHouses loads
 * the shared sheet first, because raiseSun and cloud look their frames up in it, then sets the
 * cloud timer and hands over to ChangeSpriteAnimation, which adds the level's own sheet and walks
 * its list. The cloud functions are static and work only with the host and the shared frame cache,
 * so they need no HousesPath object.
 */
#include "puzzle/animation/HousesPath.h"

#include <utility>
#include <vector>

#include "engine/actions/CallFuncActions.h"
#include "engine/actions/CardinalSplineBy.h"
#include "engine/actions/PointArray.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/StringFormat.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "puzzle/LevelConcatenator.h"
#include "puzzle/animation/AnimationEffects.h"
#include "puzzle/animation/AnimationEntry.h"
#include "puzzle/animation/AnimationTags.h"

HousesPath::HousesPath(engine::Node* layer, engine::Layer* hostLayer, AnimationFrames levelFrames)
    : animationLayer(layer), host(hostLayer), frames(std::move(levelFrames)), sounds(layer) {}

void HousesPath::RunAnimationHouses(const LevelConcatenator& level) {
  frames.removeAll();
  frames.addSheet("house-animation.plist", "house-animation.png");
  raiseSun();
  // The timer captures the host and not this object, so it can go on firing after a temporary
  // HousesPath is gone.
  engine::Layer* sky = host;
  host->schedule([sky](float) { cloud(sky); }, kCloudTimerKey, kCloudInterval, engine::Node::kRepeatForever,
                 kCloudInterval);
  ChangeSpriteAnimation(level);
}

void HousesPath::raiseSun() const {
  engine::SpriteFrame* frame = frames.frame("sun.png");
  if (!frame) return;
  engine::Sprite* sun = engine::Sprite::createWithSpriteFrame(frame);
  const float h = sun->getContentSize().height;
  sun->setPosition(80, -h / 2);
  // The rise changes the position and the turn the rotation, so both actions can run on the sun at
  // the same time.
  sun->runAction(engine::CardinalSplineBy::create(3, engine::PointArray::create({{80, 250}, {80, 564}}), 0));
  sun->runAction(AnimationEffects::endlessTurn(4));
  engine::Node* second = host->getChildByTag(AnimationTags::kSecondTile);
  // The first tile moves to z order 2 while the sun takes the order of the second tile, or 0
  // without one; the sun is therefore behind the first tile as long as that order is below 2.
  if (engine::Node* first = host->getChildByTag(AnimationTags::kFirstTile)) host->reorderChild(first, 2);
  host->addChild(sun, second ? second->getLocalZOrder() : 0);
}

void HousesPath::cloud(engine::Layer* host) {
  if (!host) return;
  const AnimationFrames sky(engine::SpriteFrameCache::getInstance());
  // The remainder 0 to 4 plus 1 picks one of five pictures: 3 gives "cloud_04.png". If the frame
  // is not found, only this cloud is left out and the timer tries again at its next tick.
  engine::SpriteFrame* frame = sky.frame(engine::formatString("cloud_0%ld.png", engine::random() % 5 + 1));
  if (!frame) return;
  engine::Director* director = engine::Director::getInstance();
  engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frame);
  const engine::Size& size = sprite->getContentSize();
  sprite->setPosition(director->getVisibleOrigin().x, -size.height / 2);
  host->addChild(sprite, host->getLocalZOrder() + 1, AnimationTags::kCloud);
  // The spline's points are offsets from the start, which lies half a cloud height below zero;
  // adding that half height here cancels it. With height 60 and a draw of 100 the start is -30 and
  // y is 580, so the cloud flies at 550.
  const auto y = static_cast<float>(
      static_cast<int>(450 + static_cast<float>(engine::random() % 190) + size.height / 2));
  // Shifts only the middle point, by -25 to 24, so the way bends slightly and still ends at the
  // height where it began.
  const auto dy = static_cast<float>(engine::random() % 50 - 25);
  const float visibleWidth = director->getVisibleSize().width;
  engine::PointArray* path = engine::PointArray::create(
      {{visibleWidth + size.width, y}, {visibleWidth / 2, y + dy}, {-size.width, y}});
  // The removal has to come last in the sequence. With a new cloud every 3 s and 20 s of flight,
  // about seven are on the layer at a time; without it they would pile up.
  sprite->runAction(engine::Sequence::create(
      engine::CardinalSplineBy::create(20, path, 0),
      engine::CallFuncN::create([host](engine::Node* node) { spriteMoveFinished(host, node); })));
}

void HousesPath::spriteMoveFinished(engine::Layer* host, engine::Node* node) {
  if (host && node) host->removeChild(node, true);
}

void HousesPath::ChangeSpriteAnimation(const LevelConcatenator& level) {
  frames.addSheet(level.sheetPlist, level.sheetTexture);
  const engine::ValueMap file = engine::FileUtils::getInstance()->getValueMapFromFile(level.animPlist);
  engine::Node* picture = host->getChildByTag(AnimationTags::kPicture);
  // Smoke and parts hang on the picture, so without it the whole list is dropped, sounds included;
  // the sun and the clouds already started go on.
  if (!picture) {
    engine::log(AnimationEntry::kLogTag, "no finished picture to animate");
    return;
  }
  const int behindPicture = animationLayer->getLocalZOrder() - 1;
  for (const auto& [key, value] : file) {
    const engine::ValueMap& part = value.asValueMap();
    if (key == "smoke") {
      const AnimationEntry smoke(part, "smoke");
      if (!smoke.hasKeys({"endX", "endY", "angle"})) continue;
      AnimationEffects::smoke(smoke.number("endX"), smoke.number("endY"), smoke.number("angle"), picture,
                              behindPicture);
    } else if (key == "Sounds") {
      sounds.playIfOn(value);
    } else {
      std::vector<engine::SpriteFrame*> partFrames;
      // Any other key names a part. partSprite returns the sprite and fills partFrames, which the
      // endless action below needs; a part without a sprite is passed over and the rest still run.
      engine::Sprite* sprite = frames.partSprite(key, part, partFrames);
      if (!sprite) continue;
      const float perFrame = AnimationEntry(part, "part " + key).seconds("animDuration");
      sprite->runAction(AnimationFrames::endlessFrames(partFrames, perFrame));
      picture->addChild(sprite);
    }
  }
}
