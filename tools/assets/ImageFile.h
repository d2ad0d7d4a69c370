#pragma once

#include <cstdint>
#include <vector>

#include "Picture.h"

namespace assets {

// PNG bytes (8-bit RGBA, no time stamp): the same picture always gives the same bytes.
std::vector<std::uint8_t> encodePng(const Picture& image);
// Baseline JPEG bytes of the picture laid on black (JPEG has no alpha).
std::vector<std::uint8_t> encodeJpeg(const Picture& image, int quality);

}  // namespace assets
