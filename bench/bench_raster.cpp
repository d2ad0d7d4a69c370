// The rasterizer's inner loops on their own: how long the common kinds of quads take to draw.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/render/Rasterizer.h"

using namespace engine;

namespace {

// A soft round spark, premultiplied, like the game's particle pictures.
std::vector<std::uint32_t> sparkTexels(int side) {
  std::vector<std::uint32_t> texels(static_cast<std::size_t>(side) * side);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      float d = std::hypot(x + 0.5f - side / 2.0f, y + 0.5f - side / 2.0f) / (side / 2.0f);
      auto a = static_cast<std::uint8_t>(255 * std::fmax(0.0f, 1 - d));
      texels[y * side + x] = FrameBuffer::pack(a, a, a, a);
    }
  }
  return texels;
}

void quad(Vertex out[4], float x, float y, float size, float angle, float textureSide) {
  float c = std::cos(angle) * size / 2, s = std::sin(angle) * size / 2;
  Vec2 ax(c, s), ay(-s, c), p(x, y);
  out[0] = {p - ax - ay, {0, textureSide}};
  out[1] = {p + ax - ay, {textureSide, textureSide}};
  out[2] = {p + ax + ay, {textureSide, 0}};
  out[3] = {p - ax + ay, {0, 0}};
}

// 1,200 turned, tinted, additive sparks of about 17 points over an 852 x 640 frame.
void BM_AdditiveSparks(benchmark::State& state) {
  FrameBuffer frame(852, 640);
  std::vector<std::uint32_t> texels = sparkTexels(32);
  TextureView view = TextureView::whole(texels.data(), 32, 32);
  Rasterizer raster;
  raster.begin(frame);
  for (auto _ : state) {
    frame.clear({20, 30, 60, 255});
    for (int i = 0; i < 1200; ++i) {
      Vertex corners[4];
      quad(corners, 100 + (i * 37) % 650, 80 + (i * 53) % 480, 10 + i % 15, i * 0.1f, 32);
      raster.drawTexturedQuad(view, corners, FrameBuffer::pack(230, 120, 40, 200), BlendMode::Additive);
    }
    benchmark::DoNotOptimize(frame.data());
  }
}
BENCHMARK(BM_AdditiveSparks)->Unit(benchmark::kMillisecond);

// One opaque full-frame picture at one texel per pixel, the background case.
void BM_OpaqueBackground(benchmark::State& state) {
  FrameBuffer frame(852, 640);
  std::vector<std::uint32_t> texels(1140 * 640, FrameBuffer::pack(90, 160, 220, 255));
  TextureView view = TextureView::whole(texels.data(), 1140, 640, true);
  Rasterizer raster;
  raster.begin(frame);
  Vertex corners[4] = {
      {{-144, 640}, {0, 640}}, {{996, 640}, {1140, 640}}, {{996, 0}, {1140, 0}}, {{-144, 0}, {0, 0}}};
  for (auto _ : state) {
    raster.drawTexturedQuad(view, corners, FrameBuffer::pack(255, 255, 255, 255), BlendMode::Alpha);
    benchmark::DoNotOptimize(frame.data());
  }
}
BENCHMARK(BM_OpaqueBackground)->Unit(benchmark::kMillisecond);

// The same picture drawn at twice its size, filtered: every pixel sampled bilinearly.
void BM_ScaledBackground(benchmark::State& state) {
  FrameBuffer frame(1704, 1280);
  std::vector<std::uint32_t> texels(1140 * 640, FrameBuffer::pack(90, 160, 220, 255));
  TextureView view = TextureView::whole(texels.data(), 1140, 640, true);
  Rasterizer raster;
  raster.begin(frame);
  Vertex corners[4] = {
      {{-288, 1280}, {0, 640}}, {{1992, 1280}, {1140, 640}}, {{1992, 0}, {1140, 0}}, {{-288, 0}, {0, 0}}};
  for (auto _ : state) {
    raster.drawTexturedQuad(view, corners, FrameBuffer::pack(255, 255, 255, 255), BlendMode::Alpha);
    benchmark::DoNotOptimize(frame.data());
  }
}
BENCHMARK(BM_ScaledBackground)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
