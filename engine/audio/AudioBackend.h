#pragma once

#include <string>

namespace engine {

// What actually makes (or records) the sound behind AudioEngine. The engine keeps the logical state
// (is the music paused, which effect id is which) and calls a backend only for real changes, with
// `file` as the game named it and `path` resolved through FileUtils.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // Background music: one track at a time; playing a new one replaces the old.
  virtual void playMusic(const std::string& file, const std::string& path, bool loop) = 0;
  virtual void stopMusic() = 0;
  virtual void pauseMusic() = 0;
  virtual void resumeMusic() = 0;
  // 0 (silent) .. 1 (full).
  virtual void setMusicVolume(float volume) = 0;
  // Whether the last track started still sounds (a track played without loop ends by itself).
  virtual bool isMusicSounding() const { return true; }

  // Effects, several at once, each under the id the engine gave it. pitch 1 = as recorded,
  // pan -1 (left) .. 1 (right), gain 0 .. 1.
  virtual void playEffect(unsigned id, const std::string& file, const std::string& path, bool loop,
                          float pitch, float pan, float gain) = 0;
  virtual void stopEffect(unsigned id) = 0;
  virtual void stopAllEffects() = 0;
  virtual void preloadEffect(const std::string& file, const std::string& path) = 0;
  virtual void unloadEffect(const std::string& file, const std::string& path) = 0;

  // Stops everything and lets go of every loaded sound.
  virtual void end() = 0;
};

}  // namespace engine
