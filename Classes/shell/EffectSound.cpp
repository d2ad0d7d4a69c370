/*
 * Plays sound effects through the audio engine. The method play checks the "soundOn" setting
 * before the name lookup, and playFile checks it again because it can be called directly.
 */
#include "shell/EffectSound.h"

#include "engine/audio/AudioEngine.h"
#include "engine/platform/Settings.h"
#include "shell/MusicPlistParser.h"

namespace {
bool soundOn() {
  return engine::Settings::getInstance()->getBoolForKey("soundOn", true);
}
}  // namespace

void EffectSound::playFile(const std::string& file) {
  if (file.empty() || !soundOn()) return;
  engine::AudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void EffectSound::play(const std::string& name) {
  if (soundOn()) playFile(MusicPlistParser::getTrackName(name));
}
