#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
struct _Mix_Music;

// The game's sound on the computer's audio device, through SDL_mixer: one music track (WAV or OGG,
// streamed) and effects (WAV or OGG, loaded once and kept until unloaded) on mixer channels, each
// with its own pan and gain. An effect asked for at another pitch plays a resampled copy of its
// sound, made once per sound and pitch (see engine/audio/PitchShift.h).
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
  // loaded, how many pitched copies of them are kept, how long (in device frames) an effect plays.
  bool isEffectSounding(unsigned id) const;
  std::size_t loadedEffectCount() const { return effects_.size(); }
  std::size_t pitchedEffectCount() const { return pitched_.size(); }
  std::size_t effectFrames(unsigned id) const;

 private:
  struct ChunkFree {
    void operator()(Mix_Chunk* chunk) const;
  };
  struct MusicFree {
    void operator()(_Mix_Music* music) const;
  };
  using Chunk = std::unique_ptr<Mix_Chunk, ChunkFree>;
  // A sound resampled for a pitch: the chunk only points into `samples` (declared first, so that
  // it outlives the chunk).
  struct PitchedChunk {
    std::vector<std::int16_t> samples;
    Chunk chunk;
  };

  SdlAudioBackend() = default;
  // The loaded effect at `path`, loading it on first use; null (with a log line) when unreadable.
  Mix_Chunk* effect(const std::string& file, const std::string& path);
  // The loaded effect as heard at `pitch` (already playable): the effect itself at pitch 1, else
  // its resampled copy, made on first use; the effect itself (with a log line) when the device's
  // sample format cannot be resampled.
  Mix_Chunk* effectAtPitch(const std::string& file, const std::string& path, float pitch);
  // A mixer channel that is silent now, adding channels when all of them sound; -1 when none.
  int freeChannel();
  void haltChannelsPlaying(Mix_Chunk* chunk);

  std::unique_ptr<_Mix_Music, MusicFree> music_;
  std::map<std::string, Chunk> effects_;                           // by full path
  std::map<std::pair<std::string, float>, PitchedChunk> pitched_;  // by full path and pitch
  // Per mixer channel: the effect id and sound it was last given.
  std::vector<unsigned> channelEffect_;
  std::vector<Mix_Chunk*> channelChunk_;
  bool pitchLogged_ = false;
  // The device's sample format and channel count, as the mixer opened it.
  std::uint16_t deviceFormat_ = 0;
  int deviceChannels_ = 0;
};
