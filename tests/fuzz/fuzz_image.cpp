// Decodes arbitrary bytes as a picture: must never crash, leak or read out of bounds.
#include <span>

#include "FuzzTargets.h"
#include "engine/base/Log.h"
#include "engine/platform/Image.h"

int fuzzImage(const std::uint8_t* data, std::size_t size) {
  engine::LogCapture::setEcho(false);
  std::optional<engine::Image> image = engine::Image::decode(std::span(data, size), "fuzz");
  if (image) {
    // Touch every pixel, so that a short buffer shows up under the address sanitizer.
    std::uint32_t sum = 0;
    for (std::uint32_t pixel : image->pixels()) sum += pixel;
    if (image->pixels().size() != std::size_t(image->width()) * std::size_t(image->height()))
      __builtin_trap();
    (void)sum;
  }
  engine::LogCapture::clear();
  return 0;
}

MOSSBERRY_FUZZ_TARGET(fuzzImage)
