/*
 * Writes short mono test tones for the audio tests. The WAV and Ogg functions differ only in the
 * libsndfile format they pass on to a common writer, which returns false when the file cannot be
 * opened, fully written or closed.
 */
#pragma once

#include <sndfile.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

// Short test sounds written through libsndfile: a sine tone as 16-bit PCM WAV or as Ogg Vorbis.
namespace soundfiles {

inline bool writeTone(const std::string& path, int format, double seconds) {
  constexpr int kRate = 22050;
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 1;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) return false;
  // Ten seconds at 22050 samples a second make 220500 samples.
  std::vector<float> samples(static_cast<std::size_t>(seconds * kRate));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] =
        0.3f * static_cast<float>(std::sin(2 * std::numbers::pi * 440 * static_cast<double>(i) / kRate));
  bool written = sf_write_float(file, samples.data(), static_cast<sf_count_t>(samples.size())) ==
                 static_cast<sf_count_t>(samples.size());
  // sf_close comes first in the condition, so the file is closed even after a short write.
  return sf_close(file) == 0 && written;
}

inline bool writeWav(const std::string& path, double seconds) {
  return writeTone(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, seconds);
}

inline bool writeOgg(const std::string& path, double seconds) {
  return writeTone(path, SF_FORMAT_OGG | SF_FORMAT_VORBIS, seconds);
}

}  // namespace soundfiles
