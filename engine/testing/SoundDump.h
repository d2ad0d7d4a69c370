#pragma once

#include <string>

namespace engine {

class RecordingAudioBackend;

// The sound recording of a run as JSON, so scripts and tests check what was heard:
//
//   {"musicPlaying": true, "musicVolume": 0.07,
//    "music": [{"file": "menu.ogg", "loop": true, "volume": 0.07}],
//    "effects": [{"file": "btn.wav", "loop": false, "pitch": 1, "pan": 0, "gain": 1, "id": 1}],
//    "calls": ["setMusicVolume 0.07", "playMusic 'menu.ogg' loop=1", ...]}
//
// "music" and "effects" list every track and effect started, in order; a track's volume is the
// music volume it started at. "calls" holds every call that reached the sound, described.
class SoundDump {
 public:
  static std::string toJson(const RecordingAudioBackend& recording);
  // The shared sound engine's recording; false (with a log line) when the sound plays on a device
  // and nothing is recorded, or the file cannot be written.
  static bool writeRecording(const std::string& path);
};

}  // namespace engine
