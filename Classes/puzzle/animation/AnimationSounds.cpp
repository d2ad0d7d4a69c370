/*
 * Turns a sounds dictionary into one delayed action per sound on the runner node. playIfOn reads
 * the setting once, before anything is queued, and PlaySounds works out track, looping and wait up
 * front, so a queued sound does not look at the setting again.
 */
#include "puzzle/animation/AnimationSounds.h"

#include <algorithm>
#include <string>

#include "engine/actions/CallFuncActions.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Node.h"
#include "puzzle/animation/AnimationBounds.h"
#include "puzzle/animation/AnimationEntry.h"
#include "shell/MusicPlistParser.h"

AnimationSounds::AnimationSounds(engine::Node* animationLayer) : runner(animationLayer) {}

void AnimationSounds::playIfOn(const engine::Value& sounds) const {
  if (engine::Settings::getInstance()->getBoolForKey("soundOn", true)) PlaySounds(sounds.asValueMap());
}

void AnimationSounds::PlaySounds(const engine::ValueMap& sounds) const {
  const engine::ValueVector& loops = sounds.at("Loop").asValueVector();
  for (const auto& [name, delay] : sounds) {
    if (name == "Loop") continue;
    const std::string file = MusicPlistParser::getTrackName(name);
    // The init-capture gives the lambda a name of its own for the structured binding; a reference
    // is enough because any_of finishes within this pass.
    const bool looping = std::any_of(loops.begin(), loops.end(), [&name = name](const engine::Value& loop) {
      return loop.asString() == name;
    });
    const float wait =
        AnimationBounds::bounded(AnimationEntry::toFloat(delay), AnimationBounds::kSeconds, "Sounds", name);
    // The callback runs after this loop has ended, so it holds its own copies of the file name and
    // the looping flag.
    runner->runAction(
        engine::Sequence::create(engine::DelayTime::create(wait), engine::CallFunc::create([file, looping] {
                                   if (file.empty()) return;
                                   engine::AudioEngine::getInstance()->playEffect(file, looping, 1, 0, 1);
                                 })));
  }
}
