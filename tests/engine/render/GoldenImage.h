#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/platform/DiskFile.h"
#include "engine/platform/FrameBuffer.h"
#include "engine/platform/Image.h"

namespace testsupport {

// Compares a rendered frame with the stored picture tests/engine/render/golden/NAME.png.
// Every channel may differ by `tolerance`; a few edge pixels (where a shape's border falls on a
// pixel centre and rounding decides) may differ more. With MOSSBERRY_UPDATE_GOLDEN=1 in the
// environment the stored picture is rewritten instead: do that only on purpose, and look at it.
inline void expectMatchesGolden(const engine::FrameBuffer& frame, const std::string& name, int tolerance = 4,
                                double strayShare = 0.01) {
  const char* dir = std::getenv("MOSSBERRY_GOLDEN_DIR");
  ASSERT_NE(dir, nullptr) << "MOSSBERRY_GOLDEN_DIR is not set";
  std::string path = std::string(dir) + "/" + name + ".png";
  std::vector<std::uint8_t> rgba = frame.toStraightRgba();
  if (std::getenv("MOSSBERRY_UPDATE_GOLDEN")) {
    ASSERT_TRUE(engine::Image::writePng(path, rgba, frame.width(), frame.height()));
    return;
  }
  std::vector<unsigned char> bytes;
  std::string error;
  ASSERT_TRUE(engine::DiskFile::readBytes(path, bytes, error))
      << "no golden picture " << path << ": " << error;
  auto golden = engine::Image::decode(bytes, path);
  ASSERT_TRUE(golden.has_value());
  ASSERT_EQ(golden->width(), frame.width());
  ASSERT_EQ(golden->height(), frame.height());
  int strays = 0;
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      engine::Color4B want = golden->straightPixel(x, y);
      engine::Color4B got = frame.straightPixel(x, y);
      int diff = std::max({std::abs(want.r - got.r), std::abs(want.g - got.g), std::abs(want.b - got.b),
                           std::abs(want.a - got.a)});
      if (diff > tolerance) ++strays;
    }
  }
  EXPECT_LE(strays, static_cast<int>(frame.width() * frame.height() * strayShare))
      << name << ": " << strays << " pixels differ from " << path;
}

}  // namespace testsupport
