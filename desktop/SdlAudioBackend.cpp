/*
 * Plays one music track and many overlapping effects through SDL_mixer. An effect request passes
 * through the pitch lookup, which loads the sound or makes a resampled copy on first use, then
 * takes a silent channel, sets its level and pan, and starts it. Two tables indexed by channel
 * number remember the id and chunk last started there; stopping, unloading and the queries all
 * work from them, so they must stay as long as the mixer's channel list. Chunks belong to the two
 * maps, and the channel table only borrows them.
 */
#include "SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/audio/PitchShift.h"
#include "engine/base/Log.h"

namespace {

constexpr const char* kTag = "SdlAudio";
constexpr int kFirstChannels = 16;
constexpr int kMostChannels = 256;

// Levels outside 0 to 1 are clamped first, then scaled to the mixer's 0 to 128 range: 0.5 gives 64
// and 1.7 gives 128.
int mixerVolume(float level) {
  return static_cast<int>(std::lround(std::clamp(level, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Linear pan: the far side fades out, the near side stays at full level.
void setPan(int channel, float pan) {
  // A NaN would pass straight through the clamp, so a non-finite pan counts as centre. For a pan
  // of 0.5 the left side gets 128 and the right side stays at 255.
  pan = std::clamp(std::isfinite(pan) ? pan : 0.0f, -1.0f, 1.0f);
  auto level = [](float side) { return static_cast<Uint8>(std::lround(255 * std::clamp(side, 0.0f, 1.0f))); };
  // (255, 255) also takes off any panning an earlier effect left on the channel.
  Mix_SetPanning(channel, level(1 - pan), level(1 + pan));
}

}  // namespace

void SdlAudioBackend::ChunkFree::operator()(Mix_Chunk* chunk) const {
  Mix_FreeChunk(chunk);
}

void SdlAudioBackend::MusicFree::operator()(_Mix_Music* music) const {
  Mix_FreeMusic(music);
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine::warnf(kTag, "no audio: %s", SDL_GetError());
    return nullptr;
  }
  // Without OGG the backend still opens, since WAV sounds can play; only a device that fails to
  // open undoes the set-up.
  if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) engine::warnf(kTag, "no OGG support: %s", Mix_GetError());
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    engine::warnf(kTag, "no audio device opens: %s", Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
  int frequency = 0;
  Mix_QuerySpec(&frequency, &backend->deviceFormat_, &backend->deviceChannels_);
  int channels = Mix_AllocateChannels(kFirstChannels);
  // Both tables take the count the mixer really granted. Id 0 marks a channel with no effect to
  // stop.
  backend->channelEffect_.assign(channels, 0);
  backend->channelChunk_.assign(channels, nullptr);
  engine::logf(kTag, "sound on the audio device (%s)", SDL_GetCurrentAudioDriver());
  return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
  // Music and chunks have to be freed while the mixer is open; left to the members' own
  // destructors, they would go only after it had closed.
  end();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// --- Music -------------------------------------------------------------------------------------

void SdlAudioBackend::playMusic(const std::string& file, const std::string& path, bool loop) {
  Mix_HaltMusic();
  music_.reset(Mix_LoadMUS(path.c_str()));
  if (!music_) {
    engine::warnf(kTag, "music '%s' cannot be played: %s", file.c_str(), Mix_GetError());
    return;
  }
  // Loops: -1 for ever, 1 once.
  if (Mix_PlayMusic(music_.get(), loop ? -1 : 1) != 0)
    engine::warnf(kTag, "music '%s' cannot be played: %s", file.c_str(), Mix_GetError());
}

void SdlAudioBackend::stopMusic() {
  Mix_HaltMusic();
}

void SdlAudioBackend::pauseMusic() {
  Mix_PauseMusic();
}

void SdlAudioBackend::resumeMusic() {
  Mix_ResumeMusic();
}

void SdlAudioBackend::setMusicVolume(float volume) {
  Mix_VolumeMusic(mixerVolume(volume));
}

// Paused music still counts, because the mixer reports a paused track as playing.
bool SdlAudioBackend::isMusicSounding() const {
  return music_ && Mix_PlayingMusic() != 0;
}

// --- Effects -----------------------------------------------------------------------------------

void SdlAudioBackend::playEffect(unsigned id, const std::string& file, const std::string& path, bool loop,
                                 float pitch, float pan, float gain) {
  Mix_Chunk* chunk = effectAtPitch(file, path, engine::playablePitch(pitch));
  if (!chunk) return;
  int channel = freeChannel();
  if (channel < 0) {
    engine::warnf(kTag, "effect '%s' dropped: every channel sounds", file.c_str());
    return;
  }
  // The channel is silent, so its level and pan are set before the first sample mixes.
  Mix_Volume(channel, mixerVolume(gain));
  setPan(channel, pan);
  // Here the loop count is the number of repeats after the first play, so 0 plays the effect once.
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
    engine::warnf(kTag, "effect '%s' cannot be played: %s", file.c_str(), Mix_GetError());
    return;
  }
  // Noted only after a successful start, so a failed one leaves the channel's earlier entry alone.
  channelEffect_[channel] = id;
  channelChunk_[channel] = chunk;
}

// The search goes on after a match, so every channel last given this id is halted.
void SdlAudioBackend::stopEffect(unsigned id) {
  for (std::size_t channel = 0; channel < channelEffect_.size(); ++channel) {
    if (channelEffect_[channel] != id) continue;
    Mix_HaltChannel(static_cast<int>(channel));
    channelEffect_[channel] = 0;
  }
}

void SdlAudioBackend::stopAllEffects() {
  Mix_HaltChannel(-1);
  std::fill(channelEffect_.begin(), channelEffect_.end(), 0);
}

void SdlAudioBackend::preloadEffect(const std::string& file, const std::string& path) {
  effect(file, path);
}

void SdlAudioBackend::unloadEffect(const std::string&, const std::string& path) {
  auto found = effects_.find(path);
  // Pitched copies are made only from a loaded original, so with no original there are no copies
  // to remove either.
  if (found == effects_.end()) return;
  // A chunk must not be freed while a channel still mixes it.
  for (auto copy = pitched_.lower_bound({path, 0.0f}); copy != pitched_.end() && copy->first.first == path;) {
    haltChannelsPlaying(copy->second.chunk.get());
    copy = pitched_.erase(copy);
  }
  haltChannelsPlaying(found->second.get());
  effects_.erase(found);
}

// Channels are silenced and their borrowed pointers cleared before the maps free the chunks. The
// device stays open, and a later request simply loads its sound again.
void SdlAudioBackend::end() {
  Mix_HaltMusic();
  music_.reset();
  stopAllEffects();
  std::fill(channelChunk_.begin(), channelChunk_.end(), nullptr);
  pitched_.clear();
  effects_.clear();
}

bool SdlAudioBackend::isEffectSounding(unsigned id) const {
  for (std::size_t channel = 0; channel < channelEffect_.size(); ++channel) {
    // An id stays in the table after its effect has run out, so the mixer must be asked as well.
    if (channelEffect_[channel] == id && Mix_Playing(static_cast<int>(channel))) return true;
  }
  return false;
}

std::size_t SdlAudioBackend::effectFrames(unsigned id) const {
  // The chunk length is in bytes and a frame holds one 16-bit sample per channel: in stereo,
  // 176400 bytes make 44100 frames. The lower bound of 1 avoids dividing by zero.
  const std::size_t frameBytes =
      sizeof(std::int16_t) * static_cast<std::size_t>(std::max(deviceChannels_, 1));
  for (std::size_t channel = 0; channel < channelEffect_.size(); ++channel) {
    if (channelEffect_[channel] == id && channelChunk_[channel])
      return channelChunk_[channel]->alen / frameBytes;
  }
  return 0;
}

Mix_Chunk* SdlAudioBackend::effectAtPitch(const std::string& file, const std::string& path, float pitch) {
  Mix_Chunk* recorded = effect(file, path);
  if (!recorded || pitch == 1.0f) return recorded;
  if (deviceFormat_ != AUDIO_S16SYS || deviceChannels_ <= 0) {
    if (!pitchLogged_)
      engine::logf(kTag, "effects play at their recorded pitch on this device ('%s' asked for %g)",
                   file.c_str(), double(pitch));
    pitchLogged_ = true;
    return recorded;
  }
  auto found = pitched_.find({path, pitch});
  if (found != pitched_.end()) return found->second.chunk.get();
  // A chunk holds device samples, 16-bit in the device's byte order and aligned by the mixer.
  std::span<const std::int16_t> samples(reinterpret_cast<const std::int16_t*>(recorded->abuf),
                                        recorded->alen / sizeof(std::int16_t));
  PitchedChunk copy{engine::resampleForPitch(samples, deviceChannels_, pitch), nullptr};
  // The mixer does not copy these samples, it only points at them. Moving the copy into the map
  // hands over the vector's heap buffer without relocating it, so the chunk remains valid.
  copy.chunk.reset(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(copy.samples.data()),
                                     static_cast<Uint32>(copy.samples.size() * sizeof(std::int16_t))));
  if (!copy.chunk) {
    engine::warnf(kTag, "effect '%s' cannot be played at pitch %g: %s", file.c_str(), double(pitch),
                  Mix_GetError());
    return nullptr;
  }
  return pitched_.emplace(std::make_pair(path, pitch), std::move(copy)).first->second.chunk.get();
}

Mix_Chunk* SdlAudioBackend::effect(const std::string& file, const std::string& path) {
  auto found = effects_.find(path);
  if (found != effects_.end()) return found->second.get();
  // A failed load is not remembered, so the next request tries the file again and warns again.
  Chunk chunk(Mix_LoadWAV(path.c_str()));
  if (!chunk) {
    engine::warnf(kTag, "effect '%s' cannot be loaded: %s", file.c_str(), Mix_GetError());
    return nullptr;
  }
  // Map nodes never move, so pointers already held by channels survive later insertions.
  return effects_.emplace(path, std::move(chunk)).first->second.get();
}

int SdlAudioBackend::freeChannel() {
  int count = static_cast<int>(channelEffect_.size());
  for (int channel = 0; channel < count; ++channel) {
    if (!Mix_Playing(channel)) return channel;
  }
  if (count >= kMostChannels) return -1;
  // The pool doubles up to the limit: with all 16 channels sounding it grows to 32 and channel 16,
  // the first new one, is returned. If the mixer grants no more, the result is -1.
  int grown = Mix_AllocateChannels(std::min(count * 2, kMostChannels));
  channelEffect_.resize(grown, 0);
  channelChunk_.resize(grown, nullptr);
  return grown > count ? count : -1;
}

void SdlAudioBackend::haltChannelsPlaying(Mix_Chunk* chunk) {
  for (std::size_t channel = 0; channel < channelChunk_.size(); ++channel) {
    if (channelChunk_[channel] != chunk) continue;
    Mix_HaltChannel(static_cast<int>(channel));
    // Clearing the entry matters even for a channel that had already finished, since effectFrames
    // would otherwise read a freed chunk.
    channelChunk_[channel] = nullptr;
    channelEffect_[channel] = 0;
  }
}
