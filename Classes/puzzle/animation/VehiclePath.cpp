#include "puzzle/animation/VehiclePath.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions/MoveActions.h"
#include "engine/actions/RepeatActions.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "puzzle/LevelConcatenator.h"
#include "puzzle/animation/AnimationEffects.h"
#include "puzzle/animation/AnimationEntry.h"
#include "puzzle/animation/AnimationTags.h"

namespace {

const std::vector<std::string> kWheels = {"headwheel", "backwheel", "middlewheel",
                                          "wheel01",   "wheel02",   "wheel03"};
// Drawn one z step above the other parts.
const std::vector<std::string> kRaisedParts = {"holder", "piece1", "piece2"};

bool isOneOf(const std::string& name, const std::vector<std::string>& names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

VehiclePath::VehiclePath(engine::Node* layer, engine::Layer* hostLayer, AnimationFrames levelFrames)
    : animationLayer(layer), host(hostLayer), frames(std::move(levelFrames)), sounds(layer) {}

bool VehiclePath::roadRuns(const engine::Value* runRoad) {
  return !runRoad || runRoad->asString() == "true";
}

void VehiclePath::RunAnimationCars(const LevelConcatenator& level) {
  const engine::ValueMap file = engine::FileUtils::getInstance()->getValueMapFromFile(level.animPlist);
  engine::Node* picture = host->getChildByTag(AnimationTags::kPicture);
  if (!picture) {
    engine::log(AnimationEntry::kLogTag, "no finished picture to animate");
    return;
  }
  bool road = true;
  for (const auto& [key, value] : file) {
    if (key == "runRoad") {
      road = roadRuns(&value);
    } else if (key == "Sounds") {
      sounds.playIfOn(value);
    } else {
      addPart(key, value.asValueMap(), picture);
    }
  }
  if (road) scrollRoad();
}

void VehiclePath::addPart(const std::string& name, const engine::ValueMap& part,
                          engine::Node* picture) const {
  std::vector<engine::SpriteFrame*> partFrames;
  engine::Sprite* sprite = frames.partSprite(name, part, partFrames);
  if (!sprite) return;
  const AnimationEntry entry(part, "part " + name);
  if (isOneOf(name, kWheels)) {
    sprite->runAction(AnimationEffects::endlessTurn(entry.seconds("animDuration")));
  } else if (name == "smoke") {
    // Behind the picture's own image; the part itself stays a still picture.
    AnimationEffects::smoke(entry.number("endX"), entry.number("endY"), entry.number("angle"), picture,
                            animationLayer->getLocalZOrder() - 1);
  } else {
    sprite->runAction(AnimationFrames::endlessFrames(partFrames, entry.seconds("animDuration")));
  }
  picture->addChild(sprite, isOneOf(name, kRaisedParts) ? animationLayer->getLocalZOrder() + 1 : 0);
}

void VehiclePath::scrollRoad() const {
  auto* first = dynamic_cast<engine::Sprite*>(host->getChildByTag(AnimationTags::kFirstTile));
  auto* second = dynamic_cast<engine::Sprite*>(host->getChildByTag(AnimationTags::kSecondTile));
  if (!first || !second) return;
  MoveBackground1(first);
  MoveBackground2(second);
  // The animation layer runs the wrap, so it ends when the layer leaves the stage.
  engine::Layer* tiles = host;
  animationLayer->schedule([tiles](float) { moveBGForCars(tiles); }, kRoadWrapKey);
}

void VehiclePath::MoveBackground1(engine::Sprite* tile) {
  if (!tile) return;
  tile->runAction(
      engine::RepeatForever::create(engine::MoveBy::create(5, {-tile->getBoundingBox().size.width, 0})));
}

void VehiclePath::MoveBackground2(engine::Sprite* tile) {
  MoveBackground1(tile);
}

void VehiclePath::moveBGForCars(engine::Node* host) {
  if (!host) return;
  engine::Node* a = host->getChildByTag(AnimationTags::kFirstTile);
  engine::Node* b = host->getChildByTag(AnimationTags::kSecondTile);
  if (!a || !b) return;
  const float aWidth = a->getContentSize().width;
  const float bWidth = b->getContentSize().width;
  if (a->getPositionX() + aWidth < 0) {
    a->setPositionX(b->getPositionX() + bWidth - 1);
  } else if (b->getPositionX() + bWidth < 0) {
    b->setPositionX(a->getPositionX() + aWidth - 1);
  }
}

void VehiclePath::stopAnimation(engine::Node* host) {
  if (!host) return;
  engine::Node* emitter = host->getChildByTag(AnimationTags::kSmoke);
  if (!emitter) return;
  emitter->stopAllActions();
  if (auto* particles = dynamic_cast<engine::ParticleSystem*>(emitter)) particles->stopSystem();
  host->removeChild(emitter, true);
}

void VehiclePath::backgroundMoveFinished1(engine::Node* node) {
  auto* tile = dynamic_cast<engine::Sprite*>(node);
  if (!tile) return;
  tile->setPosition(tile->getBoundingBox().getMinX() - 1, 0);
  MoveBackground1(tile);
}

void VehiclePath::backgroundMoveFinished2(engine::Node* node) {
  auto* tile = dynamic_cast<engine::Sprite*>(node);
  if (!tile) return;
  const engine::Rect box = tile->getBoundingBox();
  tile->setPosition(2 * box.size.width + box.getMinX() - 1, 0);
  MoveBackground2(tile);
}
