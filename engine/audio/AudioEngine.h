#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/RecordingAudioBackend.h"

#include <memory>
#include <string>

namespace engine {

// The game's sound: one background music track and any number of short effects. File names are
// resolved through FileUtils (a name that is not found plays nothing, with one log line). The sound
// itself comes from an AudioBackend: the recording one by default (tests, headless runs), a device
// one installed by the desktop program.
//
//   auto* audio = AudioEngine::getInstance();
//   audio->playBackgroundMusic("menu.ogg", true);
//   audio->setBackgroundMusicVolume(0.07f);
//   unsigned id = audio->playEffect("btn.wav");
//
// Music state: play -> playing; pause (while playing) -> paused; resume (while paused) -> playing;
// stop -> stopped. Resume does nothing after stop or before any play. Main thread only.
class AudioEngine {
 public:
  static AudioEngine* getInstance();
  // Stops the music and every effect and lets the backend free its sounds; the engine stays usable.
  static void end();
  // Drops the shared engine; the next getInstance starts afresh with a recording backend.
  static void resetForTesting();

  // Backend
  // Replaces the backend (the old one is ended first; the music counts as stopped, its volume is
  // kept); null means a new recording backend.
  void setBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend* getBackend() const { return backend_.get(); }
  // The backend when it is the recording one, else null.
  RecordingAudioBackend* getRecording() const;

  // Background music
  void playBackgroundMusic(const std::string& file, bool loop = false);
  void stopBackgroundMusic();
  void pauseBackgroundMusic();
  void resumeBackgroundMusic();
  // True while a track plays: not when paused, stopped, or ended by itself.
  bool isBackgroundMusicPlaying() const;
  // 0 .. 1 (clamped); kept across tracks.
  void setBackgroundMusicVolume(float volume);
  float getBackgroundMusicVolume() const { return musicVolume_; }

  // Effects
  // Starts an effect; its id (never 0), or 0 when the file is not found.
  unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                      float gain = 1.0f);
  void stopEffect(unsigned id);
  void stopAllEffects();
  // Loads an effect ahead of its first play, or lets it go.
  void preloadEffect(const std::string& file);
  void unloadEffect(const std::string& file);

  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;
  ~AudioEngine();

 private:
  enum class MusicState { Stopped, Playing, Paused };

  AudioEngine();
  // The full path of a sound file, "" (with one log line) when there is none.
  static std::string resolve(const std::string& file, const char* operation);
  void endAll();

  std::unique_ptr<AudioBackend> backend_;
  MusicState musicState_ = MusicState::Stopped;
  float musicVolume_ = 1.0f;
  unsigned nextEffectId_ = 1;
};

}  // namespace engine
