#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// Playing a sound at another pitch the way a tape played faster or slower does: pitch 2 sounds an
// octave higher and lasts half as long.
//
//   std::vector<std::int16_t> higher = resampleForPitch(samples, 2, playablePitch(1.5f));

// The pitch a sound can be played at: a pitch that is not a positive number plays as recorded (1),
// and the rest is kept within 0.25 .. 4 (two octaves either way), so that a slowed sound never
// grows past four times its length. Kept to hundredths, a step no ear tells apart, so that a sound
// played at many pitches has few versions.
float playablePitch(float pitch);

// `samples` (interleaved frames of `channels` 16-bit samples) as heard at `pitch`: frame i of the
// result is the recording at frame i x pitch, interpolated linearly between its two neighbours. The
// result starts with the first frame and ends within one step of the last.
std::vector<std::int16_t> resampleForPitch(std::span<const std::int16_t> samples, int channels, float pitch);

}  // namespace engine
