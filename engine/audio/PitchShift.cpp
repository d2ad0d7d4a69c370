/*
 * Changes how high a recording sounds by resampling its 16-bit samples. A requested pitch is first
 * narrowed to a bounded, rounded value, which then serves as the step through the recording,
 * neighbouring frames being blended.
 */
#include "engine/audio/PitchShift.h"

#include <algorithm>
#include <cmath>

namespace engine {

float playablePitch(float pitch) {
  if (!std::isfinite(pitch) || pitch <= 0) return 1.0f;
  return std::round(std::clamp(pitch, 0.25f, 4.0f) * 100) / 100;
}

std::vector<std::int16_t> resampleForPitch(std::span<const std::int16_t> samples, int channels, float pitch) {
  // Written as a negation so that a NaN pitch is refused too.
  if (channels <= 0 || !(pitch > 0)) return {};
  const std::size_t width = static_cast<std::size_t>(channels);
  const std::size_t frames = samples.size() / width;
  if (frames == 0) return {};
  // Five frames at pitch 2 give floor(4 / 2) + 1 = 3 output frames, read at 0, 2 and 4.
  const double step = pitch;
  // Every output frame reads at most frame `frames - 1`.
  const auto outFrames = static_cast<std::size_t>(std::floor(static_cast<double>(frames - 1) / step)) + 1;
  std::vector<std::int16_t> out(outFrames * width);
  for (std::size_t i = 0; i < outFrames; ++i) {
    const double position = static_cast<double>(i) * step;
    const auto before = std::min(static_cast<std::size_t>(position), frames - 1);
    // The last frame has no successor, so it is blended with itself.
    const std::size_t after = std::min(before + 1, frames - 1);
    const double weight = position - static_cast<double>(before);
    for (std::size_t c = 0; c < width; ++c) {
      const double a = samples[before * width + c];
      const double b = samples[after * width + c];
      out[i * width + c] = static_cast<std::int16_t>(std::lround(a + (b - a) * weight));
    }
  }
  return out;
}

}  // namespace engine
