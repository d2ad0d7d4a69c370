/*
 * Keeps a list of the audio calls it receives and plays nothing. Each backend method appends one
 * entry through record and fills in the arguments that belong to its kind, leaving the other
 * fields at their defaults. Tests read the list back in call order, filter it with callsOf, or
 * turn an entry into text with describe.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include "engine/base/StringFormat.h"

#include <cstdio>

namespace engine {

namespace {

const char* nameOf(AudioCall::Kind kind) {
  switch (kind) {
    case AudioCall::Kind::PlayMusic:
      return "playMusic";
    case AudioCall::Kind::StopMusic:
      return "stopMusic";
    case AudioCall::Kind::PauseMusic:
      return "pauseMusic";
    case AudioCall::Kind::ResumeMusic:
      return "resumeMusic";
    case AudioCall::Kind::SetMusicVolume:
      return "setMusicVolume";
    case AudioCall::Kind::PlayEffect:
      return "playEffect";
    case AudioCall::Kind::StopEffect:
      return "stopEffect";
    case AudioCall::Kind::StopAllEffects:
      return "stopAllEffects";
    case AudioCall::Kind::PreloadEffect:
      return "preloadEffect";
    case AudioCall::Kind::UnloadEffect:
      return "unloadEffect";
    case AudioCall::Kind::End:
      return "end";
  }
  // Reached only by a value outside the enum. With no default case, a compiler that warns about
  // unhandled enumerators can point out a kind added without a name.
  return "?";
}

}  // namespace

std::string AudioCall::describe() const {
  switch (kind) {
    case Kind::PlayMusic:
      return formatString("%s '%s' loop=%d", nameOf(kind), file.c_str(), int(loop));
    case Kind::SetMusicVolume:
      // %g prints six significant digits, so a volume of 0.07f reads as 0.07 and not as its longer
      // float value.
      return formatString("%s %g", nameOf(kind), double(volume));
    case Kind::PlayEffect:
      return formatString("%s '%s' loop=%d pitch=%g pan=%g gain=%g id=%u", nameOf(kind), file.c_str(),
                          int(loop), double(pitch), double(pan), double(gain), effectId);
    case Kind::StopEffect:
      return formatString("%s id=%u", nameOf(kind), effectId);
    case Kind::PreloadEffect:
    case Kind::UnloadEffect:
      return formatString("%s '%s'", nameOf(kind), file.c_str());
    // The kinds left over carry no arguments, so the name says everything.
    default:
      return nameOf(kind);
  }
}

// An empty file matches every call of the kind. The result holds copies, so it stays valid after
// clear or further calls.
std::vector<AudioCall> RecordingAudioBackend::callsOf(AudioCall::Kind kind, std::string_view file) const {
  std::vector<AudioCall> matching;
  for (const AudioCall& call : calls_) {
    if (call.kind == kind && (file.empty() || call.file == file)) matching.push_back(call);
  }
  return matching;
}

// The reference points into calls_, and the next append may move the entries, so callers fill it
// in at once and don't keep it.
AudioCall& RecordingAudioBackend::record(AudioCall::Kind kind) {
  AudioCall& call = calls_.emplace_back();
  call.kind = kind;
  return call;
}

// The entry's volume stays 0 here; volume changes are recorded as calls of their own.
void RecordingAudioBackend::playMusic(const std::string& file, const std::string& path, bool loop) {
  AudioCall& call = record(AudioCall::Kind::PlayMusic);
  call.file = file;
  call.path = path;
  call.loop = loop;
}

void RecordingAudioBackend::stopMusic() {
  record(AudioCall::Kind::StopMusic);
}

void RecordingAudioBackend::pauseMusic() {
  record(AudioCall::Kind::PauseMusic);
}

void RecordingAudioBackend::resumeMusic() {
  record(AudioCall::Kind::ResumeMusic);
}

void RecordingAudioBackend::setMusicVolume(float volume) {
  record(AudioCall::Kind::SetMusicVolume).volume = volume;
}

void RecordingAudioBackend::playEffect(unsigned id, const std::string& file, const std::string& path,
                                       bool loop, float pitch, float pan, float gain) {
  AudioCall& call = record(AudioCall::Kind::PlayEffect);
  call.file = file;
  call.path = path;
  call.loop = loop;
  call.pitch = pitch;
  call.pan = pan;
  call.gain = gain;
  call.effectId = id;
}

// Only the id is recorded. Filtering these calls by file name finds nothing; match effectId with
// that of the PlayEffect entry instead.
void RecordingAudioBackend::stopEffect(unsigned id) {
  record(AudioCall::Kind::StopEffect).effectId = id;
}

void RecordingAudioBackend::stopAllEffects() {
  record(AudioCall::Kind::StopAllEffects);
}

void RecordingAudioBackend::preloadEffect(const std::string& file, const std::string& path) {
  AudioCall& call = record(AudioCall::Kind::PreloadEffect);
  call.file = file;
  call.path = path;
}

void RecordingAudioBackend::unloadEffect(const std::string& file, const std::string& path) {
  AudioCall& call = record(AudioCall::Kind::UnloadEffect);
  call.file = file;
  call.path = path;
}

// Earlier entries stay readable after this; only clear empties the list.
void RecordingAudioBackend::end() {
  record(AudioCall::Kind::End);
}

}  // namespace engine
