/*
 * Synthesises sound effects by adding generated waves into one float buffer and then encoding that
 * buffer. repeat and melody only compute start times and pitches and pass each note to tone, which
 * does the synthesis. Samples are added, not replaced, so overlapping tones mix. The noise
 * generator's state carries over between calls, so the order of noise tones affects their samples.
 */
#include "Sound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assets {

namespace {

// Writes the low byte first, as RIFF expects, whatever the host's byte order: 0x1234 becomes 34
// 12.
void put16(std::vector<std::uint8_t>& out, unsigned value) {
  out.push_back(value & 0xff);
  out.push_back((value >> 8) & 0xff);
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  put16(out, value & 0xffff);
  put16(out, value >> 16);
}

void putTag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

// Twelve semitones double the frequency: note(12) is 880 Hz and note(-12) is 220 Hz.
float note(int semitonesFromA4) {
  return 440.f * std::pow(2.f, semitonesFromA4 / 12.f);
}

void Sound::tone(const Tone& tone) {
  int first = static_cast<int>(tone.start * kSampleRate);
  int count = static_cast<int>(tone.length * kSampleRate);
  // The buffer only grows, so earlier tones are kept and any gap before this one is silent.
  if (samples_.size() < static_cast<std::size_t>(first + count)) samples_.resize(first + count, 0.f);
  float endFrequency = tone.endFrequency > 0 ? tone.endFrequency : tone.frequency;
  double phase = 0;
  float held = 0;
  for (int i = 0; i < count; ++i) {
    float t = static_cast<float>(i) / kSampleRate;
    float progress = static_cast<float>(i) / std::max(count, 1);
    float frequency = tone.frequency + (endFrequency - tone.frequency) * progress;
    frequency += tone.vibrato * std::sin(2.f * std::numbers::pi_v<float> * 6.f * t);
    // Phase is accumulated in cycles instead of being computed from the time, so a slide or
    // vibrato bends the pitch without jumps in the wave. At 880 Hz each sample advances it by
    // 0.055.
    phase += frequency / kSampleRate;
    phase -= std::floor(phase);
    float cycle = static_cast<float>(phase);
    float value = 0;
    switch (tone.wave) {
      case Wave::Sine:
        value = std::sin(2.f * std::numbers::pi_v<float> * cycle);
        break;
      case Wave::Square:
        value = cycle < 0.5f ? 0.6f : -0.6f;
        break;
      case Wave::Triangle:
        value = cycle < 0.5f ? 4.f * cycle - 1.f : 3.f - 4.f * cycle;
        break;
      case Wave::Saw:
        value = (2.f * cycle - 1.f) * 0.7f;
        break;
      // A phase smaller than one step has just wrapped. The first sample already stands one full
      // step in, so it needs its own test to load a level.
      case Wave::Noise:
        // A new random level every period of the frequency: higher frequencies hiss, lower ones rumble.
        if (cycle < frequency / kSampleRate || i == 0) {
          noiseState_ ^= noiseState_ << 13;
          noiseState_ ^= noiseState_ >> 17;
          noiseState_ ^= noiseState_ << 5;
          held = static_cast<float>(noiseState_ & 0xffff) / 32768.f - 1.f;
        }
        value = held;
        break;
    }
    // The lower limit on the attack avoids dividing by zero when it is 0.
    float envelope = std::min(1.f, t / std::max(tone.attack, 1e-4f));
    float remaining = tone.length - t;
    // With length 0.1 and release 0.05, the factor at 0.075 seconds is 0.5.
    envelope *= std::clamp(remaining / std::max(tone.release, 1e-4f), 0.f, 1.f);
    samples_[first + i] += value * envelope * tone.volume;
  }
}

void Sound::repeat(Tone tone, int count, float gap, float step) {
  float start = tone.start;
  for (int i = 0; i < count; ++i) {
    tone.start = start + gap * i;
    this->tone(tone);
    tone.frequency += step;
    // Zero means no slide, so it must stay zero; raising it would turn a steady tone into a slide.
    if (tone.endFrequency > 0) tone.endFrequency += step;
  }
}

// A rest still takes up its slot, because start times come from the index. The length stays that
// of the style, so notes longer than the step overlap.
void Sound::melody(float start, float step, const std::vector<float>& notes, Tone style) {
  for (std::size_t i = 0; i < notes.size(); ++i) {
    if (notes[i] <= 0) continue;
    style.start = start + step * i;
    style.frequency = notes[i];
    tone(style);
  }
}

std::vector<std::uint8_t> Sound::wav() const {
  std::vector<std::uint8_t> out;
  std::uint32_t dataBytes = static_cast<std::uint32_t>(samples_.size() * 2);
  putTag(out, "RIFF");
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for
  // the data header make 36.
  put32(out, 36 + dataBytes);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, kSampleRate);
  put32(out, kSampleRate * 2);
  put16(out, 2);
  put16(out, 16);
  putTag(out, "data");
  put32(out, dataBytes);
  for (float sample : samples_) {
    // Mixed samples can exceed 1; tanh bends them back below it, so the 16-bit value cannot wrap.
    // A sum of 2.0 becomes 30849.
    float soft = std::tanh(sample);
    auto value = static_cast<std::int16_t>(std::lround(soft * 32000.f));
    put16(out, static_cast<std::uint16_t>(value));
  }
  return out;
}

}  // namespace assets
