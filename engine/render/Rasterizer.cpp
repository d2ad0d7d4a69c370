#include "engine/render/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

constexpr std::uint32_t kOpaqueWhite = 0xffffffffu;

// x * a / 255 on the two channels packed in 0x00ff00ff lanes, rounded.
inline std::uint32_t scaleLanes(std::uint32_t lanes, std::uint32_t a) {
  std::uint32_t t = lanes * a + 0x00800080u;
  return ((t + ((t >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
}

// Every channel of a premultiplied pixel times a / 255.
inline std::uint32_t scalePixel(std::uint32_t p, std::uint32_t a) {
  return scaleLanes(p & 0x00ff00ffu, a) | (scaleLanes((p >> 8) & 0x00ff00ffu, a) << 8);
}

// Channel-wise product of two pixels (texel x modulate colour).
inline std::uint32_t modulatePixel(std::uint32_t p, std::uint32_t m) {
  std::uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    std::uint32_t v = ((p >> shift) & 0xff) * ((m >> shift) & 0xff) + 128;
    result |= (((v + (v >> 8)) >> 8) & 0xff) << shift;
  }
  return result;
}

inline std::uint32_t blendAlpha(std::uint32_t dst, std::uint32_t src) {
  std::uint32_t sa = src >> 24;
  if (sa == 255) return src;
  if (sa == 0 && src == 0) return dst;
  return src + scalePixel(dst, 255 - sa);
}

inline std::uint32_t blendAdditive(std::uint32_t dst, std::uint32_t src) {
  // Saturating per-channel add: add the lanes with room for a carry, then clamp the lanes that carried.
  std::uint32_t rb = (dst & 0x00ff00ffu) + (src & 0x00ff00ffu);
  std::uint32_t ga = ((dst >> 8) & 0x00ff00ffu) + ((src >> 8) & 0x00ff00ffu);
  rb |= ((rb & 0x01000100u) >> 8) * 0xff;
  ga |= ((ga & 0x01000100u) >> 8) * 0xff;
  return (rb & 0x00ff00ffu) | ((ga & 0x00ff00ffu) << 8);
}

template <BlendMode Mode>
inline void put(std::uint32_t& dst, std::uint32_t src) {
  if constexpr (Mode == BlendMode::Alpha) {
    dst = blendAlpha(dst, src);
  } else {
    dst = blendAdditive(dst, src);
  }
}

inline std::uint32_t lerpPixel(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
  std::uint32_t rb = ((a & 0x00ff00ffu) * (256 - f) + (b & 0x00ff00ffu) * f) >> 8 & 0x00ff00ffu;
  std::uint32_t ga = (((a >> 8) & 0x00ff00ffu) * (256 - f) + ((b >> 8) & 0x00ff00ffu) * f) >> 8 & 0x00ff00ffu;
  return rb | (ga << 8);
}

#if defined(__SSE2__)
// The same arithmetic as the scalar path, one pixel's four channels in 16-bit lanes: the results are
// bit for bit those of lerpPixel, modulatePixel and the blends.
struct SsePixel {
  static __m128i widen(std::uint32_t p) {
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(p)), _mm_setzero_si128());
  }
  static std::uint32_t narrow(__m128i v) {
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(v, v)));
  }
  // (x * y + 128 + ((x * y + 128) >> 8)) >> 8 per lane: x * y / 255, rounded.
  static __m128i scale(__m128i x, __m128i y) {
    __m128i v = _mm_add_epi16(_mm_mullo_epi16(x, y), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
  }
  // Bilinear sample from two texel pairs (left, right) of two rows.
  static __m128i bilinear(const std::uint32_t* rowA, const std::uint32_t* rowB, std::uint32_t fx,
                          std::uint32_t fy) {
    __m128i zero = _mm_setzero_si128();
    __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(rowA)), zero);
    __m128i bottom = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(rowB)), zero);
    auto ix = static_cast<short>(256 - fx), x = static_cast<short>(fx);
    __m128i wx = _mm_set_epi16(x, x, x, x, ix, ix, ix, ix);
    __m128i t = _mm_mullo_epi16(top, wx), b = _mm_mullo_epi16(bottom, wx);
    t = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_si128(t, 8)), 8);
    b = _mm_srli_epi16(_mm_add_epi16(b, _mm_srli_si128(b, 8)), 8);
    __m128i v = _mm_add_epi16(_mm_mullo_epi16(t, _mm_set1_epi16(static_cast<short>(256 - fy))),
                              _mm_mullo_epi16(b, _mm_set1_epi16(static_cast<short>(fy))));
    return _mm_srli_epi16(v, 8);
  }
};
#endif

// Bilinear sample at 16.16 texel coordinates (already offset so integer values are texel centres).
inline std::uint32_t sampleBilinear(const TextureView& t, std::int32_t u, std::int32_t v) {
  int x0 = u >> 16, y0 = v >> 16;
  std::uint32_t fx = (u >> 8) & 0xff, fy = (v >> 8) & 0xff;
  int minX = t.regionX, maxX = t.regionX + t.regionWidth - 1;
  int minY = t.regionY, maxY = t.regionY + t.regionHeight - 1;
  int xa, xb, ya, yb;
  if (x0 >= minX && x0 < maxX && y0 >= minY && y0 < maxY) {  // the common case: all four inside
    xa = x0, xb = x0 + 1, ya = y0, yb = y0 + 1;
  } else {
    xa = std::clamp(x0, minX, maxX), xb = std::clamp(x0 + 1, minX, maxX);
    ya = std::clamp(y0, minY, maxY), yb = std::clamp(y0 + 1, minY, maxY);
  }
  const std::uint32_t* rowA = t.pixels + static_cast<std::ptrdiff_t>(ya) * t.width;
  const std::uint32_t* rowB = t.pixels + static_cast<std::ptrdiff_t>(yb) * t.width;
  std::uint32_t p00 = rowA[xa], p10 = rowA[xb], p01 = rowB[xa], p11 = rowB[xb];
  if ((p00 | p10 | p01 | p11) == 0) return 0;
  return lerpPixel(lerpPixel(p00, p10, fx), lerpPixel(p01, p11, fx), fy);
}

inline std::uint32_t sampleNearest(const TextureView& t, int x, int y) {
  x = std::clamp(x, t.regionX, t.regionX + t.regionWidth - 1);
  y = std::clamp(y, t.regionY, t.regionY + t.regionHeight - 1);
  return t.pixels[static_cast<std::ptrdiff_t>(y) * t.width + x];
}

bool isWhole(double value) {
  return std::fabs(value - std::round(value)) < 1e-4;
}

}  // namespace

// Texel coordinates of a frame point: uv = origin + (x - px) * dx + (y - py) * dy.
struct Rasterizer::Mapping {
  Vec2 screenOrigin;
  double u0, v0;
  double dudx, dvdx, dudy, dvdy;

  static bool fromCorners(const Vertex& a, const Vertex& b, const Vertex& c, Mapping& out) {
    double e1x = b.position.x - a.position.x, e1y = b.position.y - a.position.y;
    double e2x = c.position.x - a.position.x, e2y = c.position.y - a.position.y;
    double det = e1x * e2y - e2x * e1y;
    if (std::fabs(det) < 1e-9) return false;
    double t1u = b.uv.x - a.uv.x, t1v = b.uv.y - a.uv.y;
    double t2u = c.uv.x - a.uv.x, t2v = c.uv.y - a.uv.y;
    out.screenOrigin = a.position;
    out.u0 = a.uv.x;
    out.v0 = a.uv.y;
    out.dudx = (t1u * e2y - t2u * e1y) / det;
    out.dudy = (t2u * e1x - t1u * e2x) / det;
    out.dvdx = (t1v * e2y - t2v * e1y) / det;
    out.dvdy = (t2v * e1x - t1v * e2x) / det;
    return true;
  }
  // Texel coordinate at a pixel centre, shifted by half a texel so integers are texel centres.
  double u(double x, double y) const {
    return u0 + (x - screenOrigin.x) * dudx + (y - screenOrigin.y) * dudy - 0.5;
  }
  double v(double x, double y) const {
    return v0 + (x - screenOrigin.x) * dvdx + (y - screenOrigin.y) * dvdy - 0.5;
  }
};

void Rasterizer::begin(FrameBuffer& target) {
  target_ = &target;
  resetClip();
}

void Rasterizer::setClip(int x0, int y0, int x1, int y1) {
  int w = target_ ? target_->width() : 0, h = target_ ? target_->height() : 0;
  clipX0_ = std::clamp(x0, 0, w);
  clipY0_ = std::clamp(y0, 0, h);
  clipX1_ = std::clamp(x1, clipX0_, w);
  clipY1_ = std::clamp(y1, clipY0_, h);
}

void Rasterizer::resetClip() {
  clipX0_ = clipY0_ = 0;
  clipX1_ = target_ ? target_->width() : 0;
  clipY1_ = target_ ? target_->height() : 0;
}

template <typename SpanFunction>
void Rasterizer::scanConvex(const Vec2* corners, int count, SpanFunction&& span) {
  if (!target_ || count < 3) return;
  float minY = corners[0].y, maxY = corners[0].y;
  for (int i = 1; i < count; ++i) {
    minY = std::min(minY, corners[i].y);
    maxY = std::max(maxY, corners[i].y);
  }
  if (!std::isfinite(minY) || !std::isfinite(maxY)) return;
  int rowBegin = std::max(clipY0_, static_cast<int>(std::ceil(minY - 0.5f)));
  int rowEnd = std::min(clipY1_, static_cast<int>(std::ceil(maxY - 0.5f)));
  for (int y = rowBegin; y < rowEnd; ++y) {
    float yc = y + 0.5f;
    float left = std::numeric_limits<float>::max(), right = std::numeric_limits<float>::lowest();
    for (int i = 0; i < count; ++i) {
      const Vec2& a = corners[i];
      const Vec2& b = corners[(i + 1) % count];
      if ((yc < a.y) == (yc < b.y)) continue;  // edge does not cross this row centre
      float x = a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y);
      left = std::min(left, x);
      right = std::max(right, x);
    }
    if (left > right) continue;
    int x0 = std::max(clipX0_, static_cast<int>(std::ceil(left - 0.5f)));
    int x1 = std::min(clipX1_, static_cast<int>(std::ceil(right - 0.5f)));
    if (x0 < x1) span(y, x0, x1);
  }
}

void Rasterizer::drawTexturedQuad(const TextureView& texture, const Vertex corners[4], std::uint32_t modulate,
                                  BlendMode blend) {
  Mapping mapping;
  if (!Mapping::fromCorners(corners[0], corners[1], corners[3], mapping)) return;
  Vec2 points[4] = {corners[0].position, corners[1].position, corners[2].position, corners[3].position};
  drawTexturedConvex(texture, points, 4, mapping, modulate, blend);
}

void Rasterizer::drawTexturedTriangle(const TextureView& texture, const Vertex corners[3],
                                      std::uint32_t modulate, BlendMode blend) {
  Mapping mapping;
  if (!Mapping::fromCorners(corners[0], corners[1], corners[2], mapping)) return;
  Vec2 points[3] = {corners[0].position, corners[1].position, corners[2].position};
  drawTexturedConvex(texture, points, 3, mapping, modulate, blend);
}

namespace {

// A run of texels read left to right from one texture row (unscaled, unturned, unflipped).
template <BlendMode Mode, bool Modulated>
void straightRun(std::uint32_t* out, const std::uint32_t* in, int count, bool opaque,
                 std::uint32_t modulate) {
  if (Mode == BlendMode::Alpha && !Modulated && opaque) {
    std::copy(in, in + count, out);
    return;
  }
  for (int i = 0; i < count; ++i) {
    std::uint32_t texel = in[i];
    if constexpr (Modulated) texel = modulatePixel(texel, modulate);
    put<Mode>(out[i], texel);
  }
}

template <BlendMode Mode, bool Modulated>
void exactSpan(std::uint32_t* row, int x0, int x1, const TextureView& t, int iu, int iv, int du, int dv,
               std::uint32_t modulate) {
  if (du == 1 && dv == 0 && iv >= t.regionY && iv < t.regionY + t.regionHeight) {
    // Texels outside the region repeat its edge; the inside is one contiguous run.
    int regionEnd = t.regionX + t.regionWidth;
    int insideBegin = std::clamp(x0 + (t.regionX - iu), x0, x1);
    int insideEnd = std::clamp(x0 + (regionEnd - iu), insideBegin, x1);
    const std::uint32_t* texels = t.pixels + static_cast<std::ptrdiff_t>(iv) * t.width;
    for (int x = x0; x < insideBegin; ++x) {
      std::uint32_t texel = texels[t.regionX];
      if constexpr (Modulated) texel = modulatePixel(texel, modulate);
      put<Mode>(row[x], texel);
    }
    straightRun<Mode, Modulated>(row + insideBegin, texels + iu + (insideBegin - x0), insideEnd - insideBegin,
                                 t.opaque, modulate);
    for (int x = insideEnd; x < x1; ++x) {
      std::uint32_t texel = texels[regionEnd - 1];
      if constexpr (Modulated) texel = modulatePixel(texel, modulate);
      put<Mode>(row[x], texel);
    }
    return;
  }
  for (int x = x0; x < x1; ++x, iu += du, iv += dv) {
    std::uint32_t texel = sampleNearest(t, iu, iv);
    if constexpr (Modulated) texel = modulatePixel(texel, modulate);
    put<Mode>(row[x], texel);
  }
}

template <BlendMode Mode, bool Modulated>
void texturedSpan(std::uint32_t* row, int x0, int x1, const TextureView& t, double u, double v, double dudx,
                  double dvdx, std::uint32_t modulate) {
  if (isWhole(u) && isWhole(v) && isWhole(dudx) && isWhole(dvdx)) {
    exactSpan<Mode, Modulated>(row, x0, x1, t, static_cast<int>(std::lround(u)),
                               static_cast<int>(std::lround(v)), static_cast<int>(std::lround(dudx)),
                               static_cast<int>(std::lround(dvdx)), modulate);
    return;
  }
  auto fu = static_cast<std::int32_t>(std::lround(u * 65536.0));
  auto fv = static_cast<std::int32_t>(std::lround(v * 65536.0));
  auto dfu = static_cast<std::int32_t>(std::lround(dudx * 65536.0));
  auto dfv = static_cast<std::int32_t>(std::lround(dvdx * 65536.0));
#if defined(__SSE2__)
  const __m128i modulate16 = SsePixel::widen(modulate);
  const int minX = t.regionX, maxX = t.regionX + t.regionWidth - 1;
  const int minY = t.regionY, maxY = t.regionY + t.regionHeight - 1;
  for (int x = x0; x < x1; ++x, fu += dfu, fv += dfv) {
    int tx = fu >> 16, ty = fv >> 16;
    if (tx < minX || tx >= maxX || ty < minY || ty >= maxY) {  // at the region's edge: the clamping path
      std::uint32_t texel = sampleBilinear(t, fu, fv);
      if constexpr (Modulated) texel = modulatePixel(texel, modulate);
      put<Mode>(row[x], texel);
      continue;
    }
    const std::uint32_t* rowA = t.pixels + static_cast<std::ptrdiff_t>(ty) * t.width + tx;
    if ((rowA[0] | rowA[1] | rowA[t.width] | rowA[t.width + 1]) == 0) continue;  // clear texels add nothing
    __m128i texel = SsePixel::bilinear(rowA, rowA + t.width, (fu >> 8) & 0xff, (fv >> 8) & 0xff);
    if constexpr (Modulated) texel = SsePixel::scale(texel, modulate16);
    if constexpr (Mode == BlendMode::Additive) {
      __m128i packed = _mm_packus_epi16(texel, texel);
      row[x] = static_cast<std::uint32_t>(
          _mm_cvtsi128_si32(_mm_adds_epu8(packed, _mm_cvtsi32_si128(static_cast<int>(row[x])))));
    } else {
      put<Mode>(row[x], SsePixel::narrow(texel));
    }
  }
  return;
#endif
  for (int x = x0; x < x1; ++x, fu += dfu, fv += dfv) {
    std::uint32_t texel = sampleBilinear(t, fu, fv);
    if constexpr (Modulated) texel = modulatePixel(texel, modulate);
    put<Mode>(row[x], texel);
  }
}

template <BlendMode Mode>
void flatSpan(std::uint32_t* row, int x0, int x1, std::uint32_t color) {
  if (Mode == BlendMode::Alpha && (color >> 24) == 255) {
    std::fill(row + x0, row + x1, color);
    return;
  }
  for (int x = x0; x < x1; ++x) put<Mode>(row[x], color);
}

}  // namespace

void Rasterizer::drawTexturedConvex(const TextureView& texture, const Vec2* corners, int count,
                                    const Mapping& mapping, std::uint32_t modulate, BlendMode blend) {
  if (!texture.pixels || texture.regionWidth <= 0 || texture.regionHeight <= 0 || (modulate >> 24) == 0)
    return;
  // Texel coordinates beyond 16.16 range cannot be stepped; such a mapping is a degenerate sprite.
  if (std::fabs(mapping.dudx) > 30000 || std::fabs(mapping.dvdx) > 30000) return;
  bool modulated = modulate != kOpaqueWhite;
  scanConvex(corners, count, [&](int y, int x0, int x1) {
    double px = x0 + 0.5, py = y + 0.5;
    double u = mapping.u(px, py), v = mapping.v(px, py);
    if (std::fabs(u) > 30000 || std::fabs(v) > 30000) return;
    std::uint32_t* row = target_->row(y);
    if (blend == BlendMode::Alpha) {
      modulated ? texturedSpan<BlendMode::Alpha, true>(row, x0, x1, texture, u, v, mapping.dudx, mapping.dvdx,
                                                       modulate)
                : texturedSpan<BlendMode::Alpha, false>(row, x0, x1, texture, u, v, mapping.dudx,
                                                        mapping.dvdx, modulate);
    } else {
      modulated ? texturedSpan<BlendMode::Additive, true>(row, x0, x1, texture, u, v, mapping.dudx,
                                                          mapping.dvdx, modulate)
                : texturedSpan<BlendMode::Additive, false>(row, x0, x1, texture, u, v, mapping.dudx,
                                                           mapping.dvdx, modulate);
    }
  });
}

void Rasterizer::fillConvex(const Vec2* corners, int count, std::uint32_t color, BlendMode blend) {
  if (count > 8 || color == 0) return;
  scanConvex(corners, count, [&](int y, int x0, int x1) {
    std::uint32_t* row = target_->row(y);
    blend == BlendMode::Alpha ? flatSpan<BlendMode::Alpha>(row, x0, x1, color)
                              : flatSpan<BlendMode::Additive>(row, x0, x1, color);
  });
}

}  // namespace engine
