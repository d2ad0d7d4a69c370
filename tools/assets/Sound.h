#pragma once

#include <cstdint>
#include <vector>

namespace assets {

// A short sound made of tones and noise bursts, written as a mono 16-bit PCM WAV file.
//
//   Sound click;
//   click.tone({.start = 0, .length = 0.06f, .frequency = 880, .wave = Wave::Square, .volume = 0.4f});
//   std::vector<std::uint8_t> wav = click.wav();
class Sound {
 public:
  static constexpr int kSampleRate = 16000;

  enum class Wave { Sine, Square, Triangle, Saw, Noise };
  struct Tone {
    float start = 0;         // seconds
    float length = 0.1f;     // seconds
    float frequency = 440;   // Hz at the start
    float endFrequency = 0;  // Hz at the end; 0 = the same as the start (a slide otherwise)
    Wave wave = Wave::Sine;
    float volume = 0.5f;    // 0..1
    float attack = 0.005f;  // seconds to full volume
    float release = 0.05f;  // seconds of fade at the end
    float vibrato = 0;      // depth in Hz, at 6 Hz
  };

  void tone(const Tone& tone);
  // The tone `count` times, `gap` seconds apart, its frequencies raised by `step` Hz each time.
  void repeat(Tone tone, int count, float gap, float step = 0);
  // Tones one after another from `start`, each `step` seconds long; 0 in `notes` is a rest.
  void melody(float start, float step, const std::vector<float>& notes, Tone style);
  float length() const { return static_cast<float>(samples_.size()) / kSampleRate; }

  // The mixed samples clipped softly to 16 bits, in a RIFF/WAVE container.
  std::vector<std::uint8_t> wav() const;

 private:
  std::vector<float> samples_;
  std::uint32_t noiseState_ = 0x2545F491u;
};

// The frequency of a note given in semitones from A4 (440 Hz).
float note(int semitonesFromA4);

}  // namespace assets
