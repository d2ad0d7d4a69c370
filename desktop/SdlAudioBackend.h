#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
struct _Mix_Music;

// The game's sound on the computer's audio device, through SDL_mixer: one music track (WAV or OGG,
// streamed) and effects (WAV or OGG, loaded once and kept until unloaded) on mixer channels, each
// with its own pan and gain. Effects play at their recorded pitch: a pitch other than 1 is played
// as 1 (with one log line).
//
//   if (auto device = SdlAudioBackend::open())
//   engine::AudioEngine::getInstance()->setBackend(std::move(device));
class SdlAudioBackend : public engine::AudioBackend {
 public:
  // The backend on the default audio device; null (with a log line saying why) when none opens.
  static std::unique_ptr<SdlAudioBackend> open();
  // Stops everything and closes the device.
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  void playMusic(const std::string& file, const std::string& path, bool loop) override;
  void stopMusic() override;
  void pauseMusic() override;
  void resumeMusic() override;
  void setMusicVolume(float volume) override;
  bool isMusicSounding() const override;

  void playEffect(unsigned id, const std::string& file, const std::string& path, bool loop, float pitch,
                  float pan, float gain) override;
  void stopEffect(unsigned id) override;
  void stopAllEffects() override;
  void preloadEffect(const std::string& file, const std::string& path) override;
  void unloadEffect(const std::string& file, const std::string& path) override;
  void end() override;

  // What the device does now, for tests: whether the effect still sounds, how many sounds are
  // loaded.
  bool isEffectSounding(unsigned id) const;
  std::size_t loadedEffectCount() const { return effects_.size(); }

 private:
  struct ChunkFree {
    void operator()(Mix_Chunk* chunk) const;
  };
  struct MusicFree {
    void operator()(_Mix_Music* music) const;
  };
  using Chunk = std::unique_ptr<Mix_Chunk, ChunkFree>;

  SdlAudioBackend() = default;
  // The loaded effect at `path`, loading it on first use; null (with a log line) when unreadable.
  Mix_Chunk* effect(const std::string& file, const std::string& path);
  // A mixer channel that is silent now, adding channels when all of them sound; -1 when none.
  int freeChannel();
  void haltChannelsPlaying(Mix_Chunk* chunk);

  std::unique_ptr<_Mix_Music, MusicFree> music_;
  std::map<std::string, Chunk> effects_;  // by full path
  // Per mixer channel: the effect id and sound it was last given.
  std::vector<unsigned> channelEffect_;
  std::vector<Mix_Chunk*> channelChunk_;
  bool pitchLogged_ = false;
};
