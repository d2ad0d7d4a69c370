/*
 * Builds frame names from the level's stem and looks them up in the sprite frame cache, and loads
 * whole pictures through the texture cache. Sheets must be added before their frames are asked
 * for. A failed lookup is logged in one place for each kind and passed up as null, so callers only
 * decide what to do without the frame or picture.
 */
#include "puzzle/animation/AnimationFrames.h"

#include <utility>

#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/RepeatActions.h"
#include "engine/base/Log.h"
#include "engine/base/StringFormat.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"
#include "puzzle/animation/AnimationBounds.h"
#include "puzzle/animation/AnimationEntry.h"

namespace {
constexpr const char* kTag = AnimationEntry::kLogTag;
}  // namespace

AnimationFrames::AnimationFrames(engine::SpriteFrameCache* frameCache, std::string stem)
    : cache(frameCache), levelStem(std::move(stem)) {}

void AnimationFrames::addSheet(const std::string& plist, const std::string& texture) const {
  cache->addSpriteFramesWithFile(plist, texture);
}

void AnimationFrames::removeAll() const {
  // No sheet is named, so this isn't limited to the frames added through this object; the cache is
  // shared.
  cache->removeSpriteFrames();
}

engine::SpriteFrame* AnimationFrames::frame(const std::string& frameName) const {
  engine::SpriteFrame* found = cache->getSpriteFrameByName(frameName);
  if (!found) engine::logf(kTag, "no sprite frame %s", frameName.c_str());
  return found;
}

engine::SpriteFrame* AnimationFrames::still(const std::string& name) const {
  return frame(engine::formatString("%s%s.png", levelStem.c_str(), name.c_str()));
}

// Missing frames close up, so an index in the result need not match the number in the name: if _02
// of three is missing, the second element is _03. A count of 0 or less gives an empty list.
std::vector<engine::SpriteFrame*> AnimationFrames::numbered(const std::string& name, int count) const {
  std::vector<engine::SpriteFrame*> frames;
  for (int i = 1; i <= count; ++i) {
    if (engine::SpriteFrame* found =
            frame(engine::formatString("%s%s_%02d.png", levelStem.c_str(), name.c_str(), i))) {
      frames.push_back(found);
    }
  }
  return frames;
}

engine::Sprite* AnimationFrames::partSprite(const std::string& name, const engine::ValueMap& part,
                                            std::vector<engine::SpriteFrame*>& frames) const {
  const AnimationEntry entry(part, "part " + name);
  // "animDuration" isn't read here, but requiring it lets the caller read it from the same part
  // without another check.
  if (!entry.hasKeys({"endX", "endY", "animFrames", "animDuration"})) return nullptr;
  // `frames` is replaced even when nothing is found; when a key is missing it's left untouched.
  // The test for an empty list must come before front() is used.
  frames = numbered(name, entry.count("animFrames", AnimationBounds::kFrames));
  if (frames.empty()) {
    engine::logf(kTag, "part %s has no frames: skipped", name.c_str());
    return nullptr;
  }
  engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frames.front());
  sprite->setPosition(entry.number("endX"), entry.number("endY"));
  sprite->setScale(engine::Director::getInstance()->getContentScaleFactor());
  return sprite;
}

// One round lasts the number of frames times the time of each: 4 frames at 0.25 seconds repeat
// every second.
engine::FiniteTimeAction* AnimationFrames::endlessFrames(const std::vector<engine::SpriteFrame*>& frames,
                                                         float secondsPerFrame) {
  return engine::RepeatForever::create(
      engine::Animate::create(engine::Animation::createWithSpriteFrames(frames, secondsPerFrame)));
}

engine::Texture2D* AnimationFrames::picture(const std::string& file) {
  engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(file);
  if (!texture) engine::logf(kTag, "no picture %s", file.c_str());
  return texture;
}

engine::Sprite* AnimationFrames::spriteOfPicture(const std::string& file) {
  engine::Texture2D* texture = picture(file);
  return texture ? engine::Sprite::createWithTexture(texture) : nullptr;
}
