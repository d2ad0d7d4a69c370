#pragma once

#include <string>

// Plays the game's sound effects the one way the game plays them: once, at pitch 1, pan 0 and
// gain 1, and only while the setting "soundOn" (default true) is set. An empty file name is
// silent.
//
//   EffectSound::play("detailPut");          // logical name from "music.plist"
//   EffectSound::playFile(soundFileName);    // a file name already looked up
class EffectSound {
 public:
  static void playFile(const std::string& file);
  // Looks the logical name up with MusicPlistParser::getTrackName first.
  static void play(const std::string& name);
};
