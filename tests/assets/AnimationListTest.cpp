// Each level's animation list names only frames, pictures and sounds the pack has, and the lists
// together use every step kind, easing and effect the picture animation knows.
#include <set>

#include "assets/AssetPackTest.h"

namespace {

using engine::Value;
using engine::ValueMap;

// Serves twice: it sorts a list's top-level keys into effects and sprites, and at the end each
// entry must have been seen in some level. A new entry therefore needs a level that uses it.
// "Sounds" stands here so that its map is not checked as a sprite.
const char* const kEffectKeys[] = {
    "Smoke01", "Rain01",         "Rays01",    "ToppingFalls", "Stars01",           "Fireworks01", "Bubbles01",
    "Steam01", "MoveBackground", "MoveWaves", "MoveClouds",   "BackgroundBubbles", "Sounds"};
const char* const kStepKinds[] = {"SequenceStart", "SequenceStop", "SpriteSheet", "Move",        "Rotate",
                                  "Scale",         "FadeTo",       "Particle",    "WavesEffect", "Delay"};
// Looked up as keys inside a step's own map; only their presence counts, not their value.
const char* const kEasings[] = {
    "EaseIn",     "EaseOut",     "EaseInOut",    "EaseExponentialIn", "EaseExponentialInOut",
    "EaseSineIn", "EaseSineOut", "EaseSineInOut"};

// Searching backwards from position 0 can match only at the very start, so the rest of the text is
// not scanned.
bool startsWith(const std::string& text, const std::string& prefix) {
  return text.rfind(prefix, 0) == 0;
}

// The effect key a top-level key stands for, tested the way the animation does; "" for a sprite.
std::string effectOf(const std::string& key) {
  // "Bubbles01" and "Steam01" match as prefixes, so "Steam01b" counts as "Steam01"; the others
  // must match whole, so "Smoke01b" is a sprite. The table's name is returned, not the key, which
  // groups such variants under one entry.
  for (const char* effect : kEffectKeys) {
    std::string name = effect;
    bool prefixed = name == "Bubbles01" || name == "Steam01";
    if (prefixed ? startsWith(key, name) : key == name) return name;
  }
  return "";
}

// The step kind of a step name, tested in the animation's order; "" when it knows none.
std::string kindOf(const std::string& step) {
  // Only "Move" and "Rotate" may carry a suffix, as in "Move2". "Scale2" gives "" and makes
  // checkSprite fail.
  for (const char* kind : kStepKinds) {
    std::string name = kind;
    bool prefixed = name == "Move" || name == "Rotate";
    if (prefixed ? startsWith(step, name) : step == name) return name;
  }
  return "";
}

class AnimationListTest : public AssetPackTest {
 protected:
  // Sprite "wheel01" of level "car" with number 3 gives "carwheel01_03.png"; the number has at
  // least two digits.
  std::string frameName(const Level& level, const std::string& sprite, int number) {
    char name[64];
    std::snprintf(name, sizeof name, "%s%s_%02d.png", level.name.c_str(), sprite.c_str(), number);
    return name;
  }

  void checkSounds(const ValueMap& sounds) {
    ValueMap android = files()->getValueMapFromFile("music.plist").at("Android").asValueMap();
    for (const auto& [name, value] : sounds) {
      // "Loop" is not a sound but a list of names, and each of them must also be a key of this
      // same map. All other keys must be known to the "Android" map.
      if (name == "Loop") {
        for (const Value& looped : value.asValueVector()) EXPECT_TRUE(sounds.contains(looped.asString()));
      } else {
        EXPECT_TRUE(android.contains(name)) << "sound " << name;
      }
    }
  }

  // The vehicle and houses paths: every part names its frames and place.
  void checkPartsPath(const Level& level, const ValueMap& list) {
    for (const auto& [key, value] : list) {
      // These two entries are not animated parts, so they have no place or frames to check.
      if (key == "Sounds" || key == "runRoad") continue;
      const ValueMap& part = value.asValueMap();
      EXPECT_TRUE(part.contains("endX") && part.contains("endY")) << key;
      if (key == "smoke") {
        EXPECT_TRUE(part.contains("angle"));
      }
      // Comes after the angle check, so the houses' smoke must still have its angle and end place.
      if (key == "smoke" && !isVehiclePath(level.levelsPlist)) continue;  // the houses' smoke has no picture
      int count = part.at("animFrames").asInt();
      EXPECT_GE(count, 1) << key;
      EXPECT_TRUE(part.contains("animDuration")) << key;
      // Frames are numbered from 1: a count of 3 needs _01, _02 and _03 in the loaded sheet.
      for (int i = 1; i <= count; ++i) expectFrame(frameName(level, key, i));
    }
  }

  void checkSprite(const Level& level, const std::string& name, const ValueMap& sprite) {
    for (const char* key :
         {"IsInitPositionRelative", "InitPositionX", "InitPositionY", "ZOrder", "SpriteAnimations"}) {
      EXPECT_TRUE(sprite.contains(key)) << name << " " << key;
    }
    const ValueMap& steps = sprite.at("SpriteAnimations").asValueMap();
    // Remembers whether any step plays numbered frames; such a sprite needs no single picture of
    // its own further down.
    bool sheet = false;
    for (const auto& [step, value] : steps) {
      std::string kind = kindOf(step);
      EXPECT_FALSE(kind.empty()) << name << ": unknown step " << step;
      stepsSeen.insert(kind);
      for (const char* easing : kEasings) {
        if (value.asValueMap().contains(easing)) easingsSeen.insert(easing);
      }
      if (kind == "SpriteSheet") {
        sheet = true;
        for (int i = 1; i <= value.asValueMap().at("FramesCount").asInt(); ++i)
          expectFrame(frameName(level, name, i));
      }
    }
    // The series gives the order of play by step name, so each name in it must be a key of the
    // steps map.
    for (const Value& step : sprite.at("SpriteAnimationNamesInSeries").asValueVector()) {
      EXPECT_TRUE(steps.contains(step.asString())) << name << " lists " << step.asString();
    }
    // A sprite's picture has three sources: a file of its own named by "TextureName", the numbered
    // frames checked above, or else one frame named after level and sprite, such as "carboat.png"
    // for "boat" in level "car".
    if (sprite.contains("TextureName")) {
      found(sprite.at("TextureName").asString());
    } else if (!sheet) {
      expectFrame(level.name + name + ".png");
    }
    // These keys are optional per sprite, so they are only noted here; the test asks at the end
    // that each was set at least once.
    for (const char* key : {"IsNeedToHideComplete", "IsInitPositionRelative", "TextureName", "InitAngle",
                            "InitScale", "InitOpacity", "AnchorPointX"}) {
      if (sprite.contains(key)) spriteKeysSeen.insert(key);
    }
  }

  // Filled level by level and read after the last one. The test framework builds a new fixture for
  // each test, so they start empty.
  std::set<std::string> effectsSeen, stepsSeen, easingsSeen, spriteKeysSeen;
};

TEST_F(AnimationListTest, ListsNameOnlyWhatThePackHolds) {
  for (const Level& level : levels()) {
    SCOPED_TRACE(level.name);
    // The sheet has to be loaded before the checks below, because expectFrame looks frames up in
    // the shared cache.
    loadSheet(level.sheetPlist(), level.sheetTexture());
    ValueMap list = plist(level.name + "anim.plist");
    checkSounds(list.at("Sounds").asValueMap());
    // Vehicle and house lists hold parts rather than sprites with steps, so they take their own
    // check and add nothing to the sets of things seen.
    if (isVehiclePath(level.levelsPlist) || level.levelsPlist == "houses_levels.plist") {
      checkPartsPath(level, list);
      continue;
    }
    for (const auto& [key, value] : list) {
      std::string effect = effectOf(key);
      if (effect.empty()) {
        checkSprite(level, key, value.asValueMap());
      } else {
        effectsSeen.insert(effect);
      }
    }
  }
  // Coverage is judged over all levels together, hence after the loop: a single level need not use
  // everything.
  for (const char* effect : kEffectKeys) EXPECT_TRUE(effectsSeen.count(effect)) << "no level uses " << effect;
  for (const char* kind : kStepKinds) EXPECT_TRUE(stepsSeen.count(kind)) << "no sprite has a step " << kind;
  for (const char* easing : kEasings)
    EXPECT_TRUE(easingsSeen.count(easing)) << "no step eases with " << easing;
  for (const char* key : {"IsNeedToHideComplete", "IsInitPositionRelative", "TextureName", "InitAngle",
                          "InitScale", "InitOpacity", "AnchorPointX"}) {
    EXPECT_TRUE(spriteKeysSeen.count(key)) << "no sprite sets " << key;
  }
}

// Collects the keys of all vehicle lists in one set and of all house lists in another, so a part
// passes when at least one level of its path has it. Only keys are read, so no sheet is loaded.
TEST_F(AnimationListTest, VehicleAndHousePathsEachHaveLevelsWithTheirSpecialParts) {
  std::set<std::string> vehicleParts, houseKeys;
  for (const Level& level : levels()) {
    ValueMap list = plist(level.name + "anim.plist");
    for (const auto& [key, value] : list) {
      if (isVehiclePath(level.levelsPlist)) vehicleParts.insert(key);
      if (level.levelsPlist == "houses_levels.plist") houseKeys.insert(key);
    }
  }
  for (const char* part : {"headwheel", "backwheel", "middlewheel", "wheel01", "wheel02", "smoke", "holder",
                           "piece1", "piece2", "runRoad", "Sounds"}) {
    EXPECT_TRUE(vehicleParts.count(part)) << "no vehicle level has " << part;
  }
  for (const char* key : {"smoke", "Sounds"})
    EXPECT_TRUE(houseKeys.count(key)) << "no house level has " << key;
}

}  // namespace
