#pragma once

#include <string>
#include <vector>

#include "engine/base/Value.h"

namespace engine {
class FiniteTimeAction;
class Sprite;
class SpriteFrame;
class SpriteFrameCache;
class Texture2D;
}  // namespace engine

// The frames and pictures the picture animation shows, looked up by the names its lists build from
// the level name L and a sprite or part name N: "LN.png" for a still frame, "LN_01.png",
// "LN_02.png", ... for a frame animation. A frame or picture that is missing is named in a log line
// and left out.
//
//   AnimationFrames frames(engine::SpriteFrameCache::getInstance(), level.levelStem);
//   frames.addSheet(level.sheetPlist, level.sheetTexture);
//   std::vector<engine::SpriteFrame*> eye = frames.numbered("eye", 2);   // "Leye_01.png", "Leye_02.png"
class AnimationFrames {
 public:
  // Frames of `cache` (not owned: the engine's shared one); names are prefixed with `levelStem`.
  explicit AnimationFrames(engine::SpriteFrameCache* cache, std::string levelStem = "");

  void addSheet(const std::string& plist, const std::string& texture) const;
  void removeAll() const;

  // The frame of that whole name, or null.
  engine::SpriteFrame* frame(const std::string& frameName) const;
  // "LN.png", or null.
  engine::SpriteFrame* still(const std::string& name) const;
  // "LN_01.png" .. up to `count` (two digits or more); the missing ones are left out.
  std::vector<engine::SpriteFrame*> numbered(const std::string& name, int count) const;

  // A part of the vehicle and houses lists: a sprite showing the first of its "animFrames" numbered
  // frames at ("endX", "endY") of the picture, scaled to the content scale factor; `frames` receives
  // them all. Null (logged) when a key or every frame is missing.
  engine::Sprite* partSprite(const std::string& name, const engine::ValueMap& part,
                             std::vector<engine::SpriteFrame*>& frames) const;

  // The frames in turn, `secondsPerFrame` each, for ever.
  static engine::FiniteTimeAction* endlessFrames(const std::vector<engine::SpriteFrame*>& frames,
                                                 float secondsPerFrame);

  // A picture file through the texture cache, or null.
  static engine::Texture2D* picture(const std::string& file);
  // A sprite showing a whole picture file, or null.
  static engine::Sprite* spriteOfPicture(const std::string& file);

 private:
  engine::SpriteFrameCache* cache;
  std::string levelStem;
};
