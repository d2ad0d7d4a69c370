/*
 * Checks the software rasterizer pixel by pixel. A test makes a FrameBuffer a few pixels across,
 * binds it with begin, draws into it and compares packed pixels with values worked out by hand.
 * begin has to come before the drawing calls, since it names the frame they write to. Colours are
 * packed and premultiplied, so a faded colour has its red, green and blue already scaled by its
 * alpha.
 */
#include "engine/render/Rasterizer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

constexpr std::uint32_t kWhite = FrameBuffer::pack(255, 255, 255, 255);
constexpr std::uint32_t kRed = FrameBuffer::pack(255, 0, 0, 255);
constexpr std::uint32_t kBlue = FrameBuffer::pack(0, 0, 255, 255);

// A 2 x 2 texture: red, blue / white, transparent.
struct SmallTexture {
  // Texels run row by row from the top. The transparent one is 0 in its colour channels too, as
  // premultiplied colour demands.
  std::vector<std::uint32_t> pixels{kRed, kBlue, kWhite, 0};
  TextureView view() const { return TextureView::whole(pixels.data(), 2, 2); }
};

// Corners go around the quad from (x, y), so neighbours in the array share an edge. The second
// pair counts texels, not fractions: tw = w and th = h draw the texture at its own size.
void quadAt(Vertex out[4], float x, float y, float w, float h, float tw, float th) {
  out[0] = {{x, y}, {0, 0}};
  out[1] = {{x + w, y}, {tw, 0}};
  out[2] = {{x + w, y + h}, {tw, th}};
  out[3] = {{x, y + h}, {0, th}};
}

}  // namespace

TEST(Rasterizer, UnscaledQuadCopiesTexelsExactly) {
  FrameBuffer frame(4, 4);
  frame.clear({0, 0, 0, 255});
  Rasterizer raster;
  raster.begin(frame);
  SmallTexture texture;
  Vertex quad[4];
  // Covers pixels 1 and 2 on both axes, one texel each, which leaves a ring of background to
  // check.
  quadAt(quad, 1, 1, 2, 2, 2, 2);
  raster.drawTexturedQuad(texture.view(), quad, kWhite, BlendMode::Alpha);
  EXPECT_EQ(frame.pixel(1, 1), kRed);
  EXPECT_EQ(frame.pixel(2, 1), kBlue);
  EXPECT_EQ(frame.pixel(1, 2), kWhite);
  EXPECT_EQ(frame.pixel(2, 2), FrameBuffer::pack(0, 0, 0, 255));  // transparent texel keeps the background
  EXPECT_EQ(frame.pixel(0, 0), FrameBuffer::pack(0, 0, 0, 255));  // outside the quad untouched
  EXPECT_EQ(frame.pixel(3, 3), FrameBuffer::pack(0, 0, 0, 255));
}

TEST(Rasterizer, MirroredQuadSwapsColumns) {
  FrameBuffer frame(2, 2);
  frame.clear({0, 0, 0, 0});
  Rasterizer raster;
  raster.begin(frame);
  SmallTexture texture;
  Vertex quad[4];
  quadAt(quad, 0, 0, 2, 2, 2, 2);
  // Swapping along both horizontal edges makes u run from 2 down to 0 while the positions stay
  // put. Swapping one edge alone would twist the picture.
  std::swap(quad[0].uv, quad[1].uv);
  std::swap(quad[2].uv, quad[3].uv);
  raster.drawTexturedQuad(texture.view(), quad, kWhite, BlendMode::Alpha);
  EXPECT_EQ(frame.pixel(0, 0), kBlue);
  EXPECT_EQ(frame.pixel(1, 0), kRed);
}

TEST(Rasterizer, ScaledQuadFiltersBetweenTexels) {
  std::vector<std::uint32_t> pixels{FrameBuffer::pack(0, 0, 0, 255), kWhite};
  TextureView view = TextureView::whole(pixels.data(), 2, 1);
  FrameBuffer frame(8, 1);
  Rasterizer raster;
  raster.begin(frame);
  Vertex quad[4];
  quadAt(quad, 0, 0, 8, 1, 2, 1);
  raster.drawTexturedQuad(view, quad, kWhite, BlendMode::Alpha);
  // Left edge clamps to black, right edge to white, and the middle climbs steadily.
  EXPECT_EQ(frame.pixel(0, 0) & 0xff, 0u);
  // The centre of pixel 7 falls at u = 7.5 / 4 = 1.875, past the centre of the last texel at 1.5,
  // so there is nothing left to blend with.
  EXPECT_EQ(frame.pixel(7, 0) & 0xff, 255u);
  for (int x = 1; x < 8; ++x) EXPECT_GE(frame.pixel(x, 0) & 0xff, frame.pixel(x - 1, 0) & 0xff);
  // The centre of pixel 4 is at u = 4.5 * 2 / 8 = 1.125, which is 0.625 of the way from texel
  // centre 0.5 to 1.5, and 0.625 * 255 is about 159. The tolerance allows for rounding.
  EXPECT_NEAR(static_cast<int>(frame.pixel(4, 0) & 0xff), 159, 2);
}

TEST(Rasterizer, ModulateTintsAndFadesTexels) {
  FrameBuffer frame(1, 1);
  frame.clear({0, 0, 0, 0});
  Rasterizer raster;
  raster.begin(frame);
  // With a white texel over an empty frame, the result is the modulating colour itself.
  std::vector<std::uint32_t> pixels{kWhite};
  Vertex quad[4];
  quadAt(quad, 0, 0, 1, 1, 1, 1);
  // Half opacity, green tint: premultiplied (0, 128, 0, 128).
  raster.drawTexturedQuad(TextureView::whole(pixels.data(), 1, 1), quad, FrameBuffer::pack(0, 128, 0, 128),
                          BlendMode::Alpha);
  EXPECT_EQ(frame.pixel(0, 0), FrameBuffer::pack(0, 128, 0, 128));
}

TEST(Rasterizer, BlendModesCombineWithTheBackground) {
  // Alpha keeps 127/255 of the blue under a colour of alpha 128: 0 + 127 in blue, 128 + 127 = 255
  // in alpha. Additive sums and saturates: 200 + 100 stops at 255. A colour of 0 must leave the
  // background as it was.
  struct Case {
    BlendMode mode;
    std::uint32_t background;
    std::uint32_t color;
    std::uint32_t expected;
  } cases[] = {
      {BlendMode::Alpha, kBlue, FrameBuffer::pack(128, 0, 0, 128), FrameBuffer::pack(128, 0, 127, 255)},
      {BlendMode::Additive, FrameBuffer::pack(200, 10, 0, 255), FrameBuffer::pack(100, 10, 0, 128),
       FrameBuffer::pack(255, 20, 0, 255)},
      {BlendMode::Alpha, kBlue, 0, kBlue},
  };
  for (const Case& c : cases) {
    FrameBuffer frame(2, 2);
    std::fill(frame.data(), frame.data() + 4, c.background);
    Rasterizer raster;
    raster.begin(frame);
    Vec2 square[4] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    raster.fillConvex(square, 4, c.color, c.mode);
    EXPECT_EQ(frame.pixel(1, 1), c.expected);
  }
}

TEST(Rasterizer, ClipAndDegenerateShapesStayInBounds) {
  FrameBuffer frame(4, 4);
  frame.clear({0, 0, 0, 0});
  Rasterizer raster;
  raster.begin(frame);
  // The upper bounds are exclusive: pixel 2 is painted, pixel 3 is not.
  raster.setClip(1, 1, 3, 3);
  Vec2 huge[4] = {{-1e6f, -1e6f}, {1e6f, -1e6f}, {1e6f, 1e6f}, {-1e6f, 1e6f}};
  raster.fillConvex(huge, 4, kRed, BlendMode::Alpha);
  EXPECT_EQ(frame.pixel(0, 0), 0u);
  EXPECT_EQ(frame.pixel(1, 1), kRed);
  EXPECT_EQ(frame.pixel(2, 2), kRed);
  EXPECT_EQ(frame.pixel(3, 3), 0u);
  // Without this the clip alone would keep pixel (0, 0) empty, and the flat quad below would prove
  // nothing.
  raster.resetClip();
  SmallTexture texture;
  Vertex flat[4];
  quadAt(flat, 0, 0, 0, 4, 2, 2);  // zero width: nothing drawn, no division by zero
  raster.drawTexturedQuad(texture.view(), flat, kWhite, BlendMode::Alpha);
  EXPECT_EQ(frame.pixel(0, 0), 0u);
}
