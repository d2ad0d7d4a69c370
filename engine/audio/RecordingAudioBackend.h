#pragma once

#include "engine/audio/AudioBackend.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One call that reached the audio backend, with its arguments.
struct AudioCall {
  enum class Kind {
    PlayMusic,
    StopMusic,
    PauseMusic,
    ResumeMusic,
    SetMusicVolume,
    PlayEffect,
    StopEffect,
    StopAllEffects,
    PreloadEffect,
    UnloadEffect,
    End,
  };

  Kind kind = Kind::End;
  std::string file;  // as the game named it (music, effects, preload, unload)
  std::string path;  // resolved full path
  bool loop = false;
  float pitch = 1.0f;
  float pan = 0.0f;
  float gain = 1.0f;
  float volume = 0.0f;    // SetMusicVolume
  unsigned effectId = 0;  // PlayEffect, StopEffect

  // "playEffect 'levelDone.wav' loop=0 pitch=1 pan=0 gain=1 id=3", for test messages.
  std::string describe() const;
};

// The silent backend for tests and headless runs: remembers every call instead of playing it.
//
//   auto* sound = AudioEngine::getInstance()->getRecording();
//   auto played = sound->effectsPlayed("levelDone.wav");
//   ASSERT_EQ(played.size(), 1u);
//   EXPECT_EQ(played[0].pitch, 1.0f);
class RecordingAudioBackend : public AudioBackend {
 public:
  const std::vector<AudioCall>& calls() const { return calls_; }
  void clear() { calls_.clear(); }
  // Calls of one kind, optionally only those naming `file`.
  std::vector<AudioCall> callsOf(AudioCall::Kind kind, std::string_view file = {}) const;
  std::vector<AudioCall> effectsPlayed(std::string_view file = {}) const {
    return callsOf(AudioCall::Kind::PlayEffect, file);
  }
  std::size_t count(AudioCall::Kind kind, std::string_view file = {}) const {
    return callsOf(kind, file).size();
  }

  void playMusic(const std::string& file, const std::string& path, bool loop) override;
  void stopMusic() override;
  void pauseMusic() override;
  void resumeMusic() override;
  void setMusicVolume(float volume) override;
  void playEffect(unsigned id, const std::string& file, const std::string& path, bool loop, float pitch,
                  float pan, float gain) override;
  void stopEffect(unsigned id) override;
  void stopAllEffects() override;
  void preloadEffect(const std::string& file, const std::string& path) override;
  void unloadEffect(const std::string& file, const std::string& path) override;
  void end() override;

 private:
  // Appends a call of `kind` and returns it for its arguments to be filled in.
  AudioCall& record(AudioCall::Kind kind);

  std::vector<AudioCall> calls_;
};

}  // namespace engine
