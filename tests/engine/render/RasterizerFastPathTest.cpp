// The rasterizer's fast spans (upright filtered rows, four flat pixels at a time) against the
// general per-pixel code they stand in for: every case is drawn both ways and must match bit for
// bit. And the nearest-texel sampling of a texture that is not smooth.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/render/Rasterizer.h"

using namespace engine;

namespace {

constexpr std::uint32_t kWhite = FrameBuffer::pack(255, 255, 255, 255);

// A premultiplied picture of random colours with clear and opaque patches, or opaque throughout.
std::vector<std::uint32_t> randomTexels(std::mt19937& random, int width, int height, bool opaque) {
  std::vector<std::uint32_t> texels(static_cast<std::size_t>(width) * height);
  std::uniform_int_distribution<int> byte(0, 255);
  for (std::uint32_t& texel : texels) {
    int a = opaque ? 255 : std::array<int, 4>{0, 255, byte(random), byte(random)}[byte(random) % 4];
    auto channel = [&] { return static_cast<std::uint8_t>(byte(random) * a / 255); };
    std::uint8_t r = channel(), g = channel(), b = channel();
    texel = FrameBuffer::pack(r, g, b, static_cast<std::uint8_t>(a));
  }
  return texels;
}

void fillRandom(FrameBuffer& frame, std::mt19937& random) {
  std::vector<std::uint32_t> texels = randomTexels(random, frame.width(), frame.height(), false);
  std::copy(texels.begin(), texels.end(), frame.data());
}

// An upright rectangle (scaled, maybe mirrored) or one turned by `angle`, over texels [u0, u1) x [v0, v1).
void placedQuad(Vertex out[4], Vec2 centre, Vec2 size, float angle, Rect texels, bool mirrored) {
  float c = std::cos(angle), s = std::sin(angle);
  Vec2 ax(c * size.x / 2, s * size.x / 2), ay(-s * size.y / 2, c * size.y / 2);
  float u0 = texels.getMinX(), u1 = texels.getMaxX();
  if (mirrored) std::swap(u0, u1);
  out[0] = {centre - ax - ay, {u0, texels.getMaxY()}};
  out[1] = {centre + ax - ay, {u1, texels.getMaxY()}};
  out[2] = {centre + ax + ay, {u1, texels.getMinY()}};
  out[3] = {centre - ax + ay, {u0, texels.getMinY()}};
}

struct DrawCase {
  const char* name;
  float angle;  // 0: upright, the fast rows
  float scale;  // on screen pixels per texel
  bool opaque;  // the texture, and the view's opaque flag
  bool modulated;
  BlendMode blend;
  bool subRegion;  // a frame of a sheet: filtering clamps to it
  bool mirrored;
};

const DrawCase kDrawCases[] = {
    {"upright_opaque_enlarged", 0, 2.37f, true, false, BlendMode::Alpha, false, false},
    {"upright_opaque_shrunk", 0, 0.61f, true, false, BlendMode::Alpha, false, false},
    {"upright_alpha_enlarged", 0, 1.7f, false, false, BlendMode::Alpha, false, false},
    {"upright_alpha_tinted", 0, 1.3f, false, true, BlendMode::Alpha, false, false},
    {"upright_opaque_faded", 0, 3.1f, true, true, BlendMode::Alpha, false, false},
    {"upright_additive_tinted", 0, 0.8f, false, true, BlendMode::Additive, false, false},
    {"upright_sheet_frame", 0, 1.9f, false, false, BlendMode::Alpha, true, false},
    {"upright_mirrored", 0, 1.45f, false, true, BlendMode::Alpha, true, true},
    {"turned_additive_tinted", 0.7f, 0.55f, false, true, BlendMode::Additive, false, false},
    {"turned_alpha", 2.2f, 1.6f, false, false, BlendMode::Alpha, true, false},
};

void PrintTo(const DrawCase& c, std::ostream* out) {
  *out << c.name;
}

class RasterizerFastPathTest : public ::testing::TestWithParam<DrawCase> {};

TEST_P(RasterizerFastPathTest, FastSpansMatchTheGeneralOnesBitForBit) {
  const DrawCase& c = GetParam();
  std::mt19937 random(1234);
  const int tw = 37, th = 23;
  std::vector<std::uint32_t> texels = randomTexels(random, tw, th, c.opaque);
  TextureView view = TextureView::whole(texels.data(), tw, th, c.opaque);
  Rect region(0, 0, tw, th);
  if (c.subRegion) {
    view.regionX = 5, view.regionY = 3, view.regionWidth = 20, view.regionHeight = 14;
    region = Rect(5, 3, 20, 14);
  }
  FrameBuffer background(96, 80);
  fillRandom(background, random);

  FrameBuffer frames[2];
  for (int fast = 0; fast < 2; ++fast) {
    frames[fast] = background;
    Rasterizer raster;
    raster.begin(frames[fast]);
    raster.setFastPaths(fast == 1);
    raster.setClip(3, 2, 90, 77);  // rows cut short at both ends
    std::mt19937 placing(99);
    std::uniform_real_distribution<float> where(-10, 100), jitter(-0.49f, 0.49f);
    for (int i = 0; i < 30; ++i) {
      Vertex quad[4];
      Vec2 size(region.size.width * c.scale + jitter(placing),
                region.size.height * c.scale + jitter(placing));
      placedQuad(quad, {where(placing), where(placing)}, size, c.angle * static_cast<float>(i % 3), region,
                 c.mirrored);
      std::uint32_t modulate =
          c.modulated ? FrameBuffer::premultiply({200, 140, 255, static_cast<std::uint8_t>(60 + 6 * i)})
                      : kWhite;
      raster.drawTexturedQuad(view, quad, modulate, c.blend);
    }
  }
  int differing = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 96; ++x) differing += frames[0].pixel(x, y) != frames[1].pixel(x, y);
  EXPECT_EQ(differing, 0) << c.name;
  // The quads really drew something.
  int changed = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 96; ++x) changed += frames[1].pixel(x, y) != background.pixel(x, y);
  EXPECT_GT(changed, 500) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, RasterizerFastPathTest, ::testing::ValuesIn(kDrawCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A colour veil over the frame (every alpha from nearly clear to nearly opaque, additive too), on
// rows of every length and start, so that both the four-pixel steps and the leftovers are drawn.
TEST(RasterizerFastPath, FlatFillsMatchTheGeneralOnesBitForBit) {
  std::mt19937 random(7);
  FrameBuffer background(61, 40);
  fillRandom(background, random);
  for (BlendMode blend : {BlendMode::Alpha, BlendMode::Additive}) {
    for (int alpha : {1, 15, 128, 254, 255}) {
      std::uint32_t colour = FrameBuffer::premultiply({90, 200, 30, static_cast<std::uint8_t>(alpha)});
      FrameBuffer frames[2];
      for (int fast = 0; fast < 2; ++fast) {
        frames[fast] = background;
        Rasterizer raster;
        raster.begin(frames[fast]);
        raster.setFastPaths(fast == 1);
        Vec2 triangle[3] = {{0.3f, 0.2f}, {60.7f, 11.4f}, {7.1f, 39.9f}};
        raster.fillConvex(triangle, 3, colour, blend);
      }
      int differing = 0, changed = 0;
      for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 61; ++x) {
          differing += frames[0].pixel(x, y) != frames[1].pixel(x, y);
          changed += frames[1].pixel(x, y) != background.pixel(x, y);
        }
      }
      EXPECT_EQ(differing, 0) << "alpha " << alpha << (blend == BlendMode::Additive ? " additive" : "");
      EXPECT_GT(changed, 300) << "alpha " << alpha;
    }
  }
}

// A texture that is not smooth shows its texels as blocks when enlarged, turned or not; a smooth
// one blends them.
TEST(RasterizerFiltering, ATextureThatIsNotSmoothShowsTheNearestTexel) {
  const std::uint32_t black = FrameBuffer::pack(0, 0, 0, 255);
  std::vector<std::uint32_t> texels{black, kWhite, kWhite, black};  // a 2 x 2 checker
  for (float angle : {0.0f, 0.3f}) {
    for (bool smooth : {false, true}) {
      TextureView view = TextureView::whole(texels.data(), 2, 2, true);
      view.smooth = smooth;
      FrameBuffer frame(40, 40);
      frame.clear({255, 0, 0, 255});
      Rasterizer raster;
      raster.begin(frame);
      Vertex quad[4];
      placedQuad(quad, {20, 20}, {30, 30}, angle, Rect(0, 0, 2, 2), false);
      raster.drawTexturedQuad(view, quad, kWhite, BlendMode::Alpha);
      int greys = 0;
      for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
          std::uint32_t p = frame.pixel(x, y);
          greys += p != black && p != kWhite && p != FrameBuffer::pack(255, 0, 0, 255);
        }
      }
      if (smooth) {
        EXPECT_GT(greys, 100) << "angle " << angle;
      } else {
        EXPECT_EQ(greys, 0) << "angle " << angle;
        // The quad's quarters show the texel they cover.
        // The quad's quarters show the texel they cover (texel rows run up the frame here).
        EXPECT_EQ(frame.pixel(12, 12), kWhite) << "angle " << angle;
        EXPECT_EQ(frame.pixel(28, 12), black) << "angle " << angle;
        EXPECT_EQ(frame.pixel(12, 28), black) << "angle " << angle;
        EXPECT_EQ(frame.pixel(28, 28), kWhite) << "angle " << angle;
      }
    }
  }
}

}  // namespace
