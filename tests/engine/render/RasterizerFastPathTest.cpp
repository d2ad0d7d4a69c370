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

// The frame drawn from one background by the general code ([0]) and by the fast paths ([1]).
template <typename Draw>
std::array<FrameBuffer, 2> drawBothWays(const FrameBuffer& background, Draw&& draw) {
  std::array<FrameBuffer, 2> frames;
  for (int fast = 0; fast < 2; ++fast) {
    frames[fast] = background;
    Rasterizer raster;
    raster.begin(frames[fast]);
    raster.setFastPaths(fast == 1);
    draw(raster);
  }
  return frames;
}

int pixelsDiffering(const FrameBuffer& a, const FrameBuffer& b) {
  int differing = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
  return differing;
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

// How a case tints its quads: not at all, by a premultiplied colour, or by a colour brighter than
// its alpha (particles that do not premultiply), whose blend carries from one channel into the next.
enum class Tint { None, Premultiplied, Bright };

struct DrawCase {
  const char* name;
  float angle;  // 0: upright, the fast rows
  float scale;  // on screen pixels per texel
  bool opaque;  // the texture, and the view's opaque flag
  Tint tint;
  BlendMode blend;
  bool subRegion;  // a frame of a sheet: filtering clamps to it
  bool mirrored;
  bool exactSize = false;    // quads exactly scale x the texels, at fractional positions
  bool wholePixels = false;  // and with their corners on whole pixels
};

constexpr BlendMode kAlpha = BlendMode::Alpha, kAdditive = BlendMode::Additive;
constexpr Tint kPlain = Tint::None, kTinted = Tint::Premultiplied, kBright = Tint::Bright;

const DrawCase kDrawCases[] = {
    {"upright_opaque_enlarged", 0, 2.37f, true, kPlain, kAlpha, false, false},
    {"upright_opaque_shrunk", 0, 0.61f, true, kPlain, kAlpha, false, false},
    {"upright_alpha_enlarged", 0, 1.7f, false, kPlain, kAlpha, false, false},
    {"upright_alpha_tinted", 0, 1.3f, false, kTinted, kAlpha, false, false},
    {"upright_alpha_bright", 0, 1.3f, false, kBright, kAlpha, false, false},
    {"upright_opaque_faded", 0, 3.1f, true, kTinted, kAlpha, false, false},
    {"upright_additive_tinted", 0, 0.8f, false, kTinted, kAdditive, false, false},
    {"upright_sheet_frame", 0, 1.9f, false, kPlain, kAlpha, true, false},
    {"upright_mirrored", 0, 1.45f, false, kTinted, kAlpha, true, true},
    {"upright_tiny", 0, 0.09f, false, kTinted, kAlpha, false, false},
    {"upright_huge", 0, 9.5f, false, kTinted, kAdditive, false, false},
    {"texel_per_pixel_opaque", 0, 1, true, kPlain, kAlpha, false, false, true},
    {"texel_per_pixel_alpha", 0, 1, false, kPlain, kAlpha, false, false, true},
    {"texel_per_pixel_tinted", 0, 1, false, kTinted, kAlpha, false, false, true},
    {"texel_per_pixel_additive", 0, 1, false, kBright, kAdditive, false, false, true},
    {"texel_per_pixel_sheet_frame", 0, 1, false, kTinted, kAlpha, true, false, true},
    {"texel_per_pixel_mirrored", 0, 1, true, kPlain, kAlpha, true, true, true},
    {"whole_pixels_alpha", 0, 1, false, kPlain, kAlpha, false, false, true, true},
    {"whole_pixels_tinted", 0, 1, false, kTinted, kAlpha, false, false, true, true},
    {"whole_pixels_bright", 0, 1, false, kBright, kAlpha, false, false, true, true},
    {"whole_pixels_opaque_faded", 0, 1, true, kTinted, kAlpha, false, false, true, true},
    {"whole_pixels_additive", 0, 1, false, kPlain, kAdditive, false, false, true, true},
    {"whole_pixels_additive_bright", 0, 1, false, kBright, kAdditive, true, false, true, true},
    {"turned_additive_tinted", 0.7f, 0.55f, false, kTinted, kAdditive, false, false},
    {"turned_additive_plain", 0.4f, 1.2f, false, kPlain, kAdditive, false, false},
    {"turned_alpha", 2.2f, 1.6f, false, kPlain, kAlpha, true, false},
    {"turned_alpha_tinted", 1.1f, 0.9f, false, kTinted, kAlpha, false, false},
    {"turned_alpha_bright", 0.3f, 2.1f, false, kBright, kAlpha, false, false},
    {"turned_opaque", 0.9f, 1.3f, true, kPlain, kAlpha, false, false},
    {"turned_tiny", 0.8f, 0.12f, false, kTinted, kAdditive, false, false},
    {"turned_huge", 0.25f, 8.0f, false, kTinted, kAlpha, true, false},
};

// The tint of the i-th quad: opacities from nearly clear to opaque.
std::uint32_t tintFor(Tint tint, int i) {
  const std::uint8_t alphas[] = {255, 1, 128, 254, static_cast<std::uint8_t>(60 + 6 * i)};
  std::uint8_t alpha = alphas[i % 5];
  if (tint == Tint::None) return kWhite;
  if (tint == Tint::Bright) return FrameBuffer::pack(250, 200, 255, alpha);
  return FrameBuffer::premultiply({200, 140, 255, alpha});
}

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

  std::array<FrameBuffer, 2> frames = drawBothWays(background, [&](Rasterizer& raster) {
    raster.setClip(3, 2, 90, 77);  // rows cut short at both ends
    std::mt19937 placing(99);
    std::uniform_real_distribution<float> where(-10, 100), jitter(-0.49f, 0.49f);
    for (int i = 0; i < 30; ++i) {
      Vertex quad[4];
      float jitterX = jitter(placing), jitterY = jitter(placing);
      Vec2 size(region.size.width * c.scale, region.size.height * c.scale);
      if (!c.exactSize) size = size + Vec2(jitterX, jitterY);
      Vec2 centre(where(placing), where(placing));
      if (c.wholePixels) {
        centre = Vec2(std::round(centre.x - size.x / 2) + size.x / 2,
                      std::round(centre.y - size.y / 2) + size.y / 2);
      }
      placedQuad(quad, centre, size, c.angle * static_cast<float>(i % 3), region, c.mirrored);
      raster.drawTexturedQuad(view, quad, tintFor(c.tint, i), c.blend);
    }
  });
  EXPECT_EQ(pixelsDiffering(frames[0], frames[1]), 0) << c.name;
  // The quads really drew something.
  EXPECT_GT(pixelsDiffering(frames[1], background), c.scale < 0.2f ? 40 : 500) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, RasterizerFastPathTest, ::testing::ValuesIn(kDrawCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Convex shapes for the scan: corners between rows and on row centres, a sharp turn, a sliver, eight
// corners, and shapes reaching past the frame on every side.
struct Shape {
  const char* name;
  std::vector<Vec2> corners;
};

const Shape kShapes[] = {
    {"triangle", {{0.3f, 0.2f}, {60.7f, 11.4f}, {7.1f, 39.9f}}},
    {"corners_on_row_centres", {{2.5f, 3.5f}, {50.5f, 3.5f}, {58.5f, 20.5f}, {30.5f, 36.5f}, {4.5f, 22.5f}}},
    {"sharp_turn", {{3.2f, 10.2f}, {58.1f, 10.7f}, {6.1f, 34.9f}}},
    {"sliver", {{1.2f, 1.7f}, {59.9f, 38.2f}, {58.7f, 38.9f}}},
    {"octagon",
     {{20, 2.2f}, {41, 2.2f}, {56.3f, 12}, {56.3f, 28}, {41, 37.8f}, {20, 37.8f}, {4.7f, 28}, {4.7f, 12}}},
    {"past_every_border", {{-20.4f, 20.1f}, {30.2f, -15.7f}, {80.6f, 19.8f}, {31.1f, 55.3f}}},
};

// A colour veil over each shape (every alpha from nearly clear to opaque, additive too), on rows of
// every length and start, so that both the four-pixel steps and the leftovers are drawn, and the
// edges listed once per band of rows find the pixels the general scan does.
TEST(RasterizerFastPath, FlatFillsMatchTheGeneralOnesBitForBit) {
  std::mt19937 random(7);
  FrameBuffer background(61, 40);
  fillRandom(background, random);
  for (const Shape& shape : kShapes) {
    for (BlendMode blend : {BlendMode::Alpha, BlendMode::Additive}) {
      for (int alpha : {1, 15, 128, 254, 255}) {
        std::uint32_t colour = FrameBuffer::premultiply({90, 200, 30, static_cast<std::uint8_t>(alpha)});
        std::array<FrameBuffer, 2> frames = drawBothWays(background, [&](Rasterizer& raster) {
          raster.fillConvex(shape.corners.data(), static_cast<int>(shape.corners.size()), colour, blend);
        });
        EXPECT_EQ(pixelsDiffering(frames[0], frames[1]), 0)
            << shape.name << " alpha " << alpha << (blend == BlendMode::Additive ? " additive" : "");
        EXPECT_GT(pixelsDiffering(frames[1], background), 30) << shape.name << " alpha " << alpha;
      }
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
