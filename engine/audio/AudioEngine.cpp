/*
 * Keeps the logical state of the game's sound and passes requests on to a replaceable backend.
 * File names are resolved to paths first, and a name that cannot be resolved is logged and goes no
 * further. Music is tracked as stopped, playing or paused, so that pause, resume and stop reach
 * the backend only when they apply. Effects are known just by the ids handed out here.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <algorithm>

namespace engine {

namespace {

std::unique_ptr<AudioEngine>& sharedEngine() {
  static std::unique_ptr<AudioEngine> engine;
  return engine;
}

}  // namespace

AudioEngine* AudioEngine::getInstance() {
  auto& engine = sharedEngine();
  if (!engine) engine.reset(new AudioEngine());
  return engine.get();
}

void AudioEngine::end() {
  // Does not create an engine merely to end it. An existing one stays usable, with its volume and
  // effect counter kept.
  if (auto& engine = sharedEngine()) engine->endAll();
}

void AudioEngine::resetForTesting() {
  // Destroys the engine, so pointers from earlier `getInstance` calls become invalid; the next
  // call builds a new one.
  sharedEngine().reset();
}

// Starting with a recording backend, and falling back to one in `setBackend`, lets the other
// methods call the backend without a null check.
AudioEngine::AudioEngine() : backend_(std::make_unique<RecordingAudioBackend>()) {}

AudioEngine::~AudioEngine() = default;

// The old backend is ended before it is replaced. Its music is not carried over, which is why the
// state goes back to stopped.
void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
  backend_->end();
  backend_ = backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>();
  musicState_ = MusicState::Stopped;
  // A backend starts at full volume; carry over a volume the game has lowered.
  if (musicVolume_ != 1.0f) backend_->setMusicVolume(musicVolume_);
}

RecordingAudioBackend* AudioEngine::getRecording() const {
  return dynamic_cast<RecordingAudioBackend*>(backend_.get());
}

// An empty result means failure, already logged; `operation` serves only to name the caller in
// that message.
std::string AudioEngine::resolve(const std::string& file, const char* operation) {
  if (file.empty()) {
    warnf("AudioEngine", "%s: no file named", operation);
    return {};
  }
  std::string path = FileUtils::getInstance()->fullPathForFilename(file);
  if (path.empty()) warnf("AudioEngine", "%s: sound '%s' not found", operation, file.c_str());
  return path;
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
  const std::string path = resolve(file, "playBackgroundMusic");
  // A failed lookup leaves the current track and its state as they were.
  if (path.empty()) return;
  backend_->playMusic(file, path, loop);
  musicState_ = MusicState::Playing;
}

void AudioEngine::stopBackgroundMusic() {
  if (musicState_ == MusicState::Stopped) return;
  backend_->stopMusic();
  musicState_ = MusicState::Stopped;
}

void AudioEngine::pauseBackgroundMusic() {
  // A track that has ended by itself is not paused, so a later resume does not reach the backend
  // either.
  if (!isBackgroundMusicPlaying()) return;
  backend_->pauseMusic();
  musicState_ = MusicState::Paused;
}

void AudioEngine::resumeBackgroundMusic() {
  if (musicState_ != MusicState::Paused) return;
  backend_->resumeMusic();
  musicState_ = MusicState::Playing;
}

bool AudioEngine::isBackgroundMusicPlaying() const {
  // The state stays at playing when an unlooped track runs out, so the backend has to be asked as
  // well.
  return musicState_ == MusicState::Playing && backend_->isMusicSounding();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
  // A volume of 1.5 is stored as 1 and -0.2 as 0; the stored value is what `setBackend` later
  // carries over.
  musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
  backend_->setMusicVolume(musicVolume_);
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
  const std::string path = resolve(file, "playEffect");
  if (path.empty()) return 0;
  // The id is taken only after the file is found, so failed calls use none up.
  const unsigned id = nextEffectId_++;
  if (nextEffectId_ == 0) nextEffectId_ = 1;  // 0 stays "no effect" after wrapping
  backend_->playEffect(id, file, path, loop, pitch, pan, gain);
  return id;
}

void AudioEngine::stopEffect(unsigned id) {
  // 0 is what a failed `playEffect` returns, so callers can pass its result here unchecked.
  if (id != 0) backend_->stopEffect(id);
}

void AudioEngine::stopAllEffects() {
  backend_->stopAllEffects();
}

void AudioEngine::preloadEffect(const std::string& file) {
  const std::string path = resolve(file, "preloadEffect");
  if (!path.empty()) backend_->preloadEffect(file, path);
}

// Goes through the same lookup as `preloadEffect`, so the backend again receives both the name and
// the path.
void AudioEngine::unloadEffect(const std::string& file) {
  const std::string path = resolve(file, "unloadEffect");
  if (!path.empty()) backend_->unloadEffect(file, path);
}

void AudioEngine::endAll() {
  backend_->end();
  musicState_ = MusicState::Stopped;
}

}  // namespace engine
