/*
 * Writes the calls kept by a RecordingAudioBackend as one JSON object. writeRecording fetches the
 * recording from the shared AudioEngine and passes it to toJson, which opens the object and lets
 * the helpers add their fields to it. Each helper therefore has to close every array and object it
 * starts, or the fields after it land in the wrong place.
 */
#include "engine/testing/SoundDump.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/testing/JsonOutput.h"

namespace engine {

namespace {

// The length is passed along, so the text is not cut at a zero byte.
void writeText(JsonOutput::Writer& writer, const std::string& text) {
  writer.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
}

void writeNumberField(JsonOutput::Writer& writer, const char* key, double number) {
  writer.Key(key);
  JsonOutput::writeNumber(writer, number);
}

void writeMusic(JsonOutput::Writer& writer, const RecordingAudioBackend& recording) {
  writer.Key("music");
  writer.StartArray();
  float volume = 1.0f;  // a backend starts at full volume
  for (const AudioCall& call : recording.calls()) {
    // Volume changes are followed in call order, so each track gets the volume in force when it
    // starts: set 0.5, play A, set 0.2, play B gives A 0.5 and B 0.2.
    if (call.kind == AudioCall::Kind::SetMusicVolume) volume = call.volume;
    if (call.kind != AudioCall::Kind::PlayMusic) continue;
    writer.StartObject();
    writer.Key("file");
    writeText(writer, call.file);
    writer.Key("loop");
    writer.Bool(call.loop);
    writeNumberField(writer, "volume", volume);
    writer.EndObject();
  }
  writer.EndArray();
}

void writeEffects(JsonOutput::Writer& writer, const RecordingAudioBackend& recording) {
  writer.Key("effects");
  writer.StartArray();
  for (const AudioCall& call : recording.effectsPlayed()) {
    writer.StartObject();
    writer.Key("file");
    writeText(writer, call.file);
    writer.Key("loop");
    writer.Bool(call.loop);
    writeNumberField(writer, "pitch", call.pitch);
    writeNumberField(writer, "pan", call.pan);
    writeNumberField(writer, "gain", call.gain);
    writer.Key("id");
    writer.Uint(call.effectId);
    writer.EndObject();
  }
  writer.EndArray();
}

}  // namespace

std::string SoundDump::toJson(const RecordingAudioBackend& recording) {
  // The playing state and current volume come from the shared engine, not from the argument, so
  // they belong together only when the recording is that engine's own.
  const AudioEngine* audio = AudioEngine::getInstance();
  rapidjson::StringBuffer buffer;
  JsonOutput::Writer writer(buffer);
  writer.StartObject();
  writer.Key("musicPlaying");
  writer.Bool(audio->isBackgroundMusicPlaying());
  writeNumberField(writer, "musicVolume", audio->getBackgroundMusicVolume());
  writeMusic(writer, recording);
  writeEffects(writer, recording);
  writer.Key("calls");
  writer.StartArray();
  for (const AudioCall& call : recording.calls()) writeText(writer, call.describe());
  writer.EndArray();
  writer.EndObject();
  return std::string(buffer.GetString(), buffer.GetSize());
}

bool SoundDump::writeRecording(const std::string& path) {
  const RecordingAudioBackend* recording = AudioEngine::getInstance()->getRecording();
  // No recording means no file is written; a caller sees the same false as for a failed write, and
  // the log line tells them apart.
  if (!recording) {
    log("SoundDump", "the sound plays on a device: nothing is recorded");
    return false;
  }
  return JsonOutput::writeFile(path, toJson(*recording));
}

}  // namespace engine
