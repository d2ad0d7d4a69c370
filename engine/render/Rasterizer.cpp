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

// std::lround for |value| < 2^31 (halves away from zero), without the library call: the
// fraction is exact in double, so every result is lround's. No branches: a row's fraction is as
// likely above a half as below.
inline std::int32_t roundToInt(double value) {
  auto whole = static_cast<std::int64_t>(value);
  double fraction = value - static_cast<double>(whole);
  whole += static_cast<std::int64_t>(fraction >= 0.5) - static_cast<std::int64_t>(fraction <= -0.5);
  return static_cast<std::int32_t>(whole);
}

// static_cast<int>(std::ceil(value)) as x86-64 converts it (out of range and NaN: INT_MIN), without
// the emulated rounding SSE2 falls back on.
inline int ceilToInt(float value) {
#if defined(__SSE2__)
  int whole = _mm_cvttss_si32(_mm_set_ss(value));  // towards zero
  bool inRange = whole != std::numeric_limits<int>::min();
  return whole + static_cast<int>(inRange && value > static_cast<float>(whole));
#else
  return static_cast<int>(std::ceil(value));
#endif
}

inline bool isWhole(double value) {
  return std::fabs(value - static_cast<double>(roundToInt(value))) < 1e-4;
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

namespace {

// The edges of a convex shape, each from its corner to the next, and where its rows begin and end.
// Which edges cross a row centre changes only where the centre passes a corner: the crossing edges
// are listed once for each band of rows between corners, and a row works out only those.
class ConvexEdges {
 public:
  ConvexEdges(const Vec2* corners, int count) : count_(count) {
    for (int i = 0; i < count; ++i) {
      const Vec2& a = corners[i];
      const Vec2& b = corners[i + 1 < count ? i + 1 : 0];
      edges_[i] = {a.x, a.y, b.y, b.x - a.x, b.y - a.y};
    }
  }

  // Where the row whose centre is at `yc` enters and leaves the shape; false where it misses it.
  // Rows come in order; `relist` lists the crossing edges afresh (the general scan, on every row).
  bool rowEnds(float yc, bool relist, float& left, float& right) {
    if (relist || !(yc < bandEnd_)) listCrossing(yc);
    left = std::numeric_limits<float>::max(), right = std::numeric_limits<float>::lowest();
    for (int k = 0; k < crossingCount_; ++k) {
      const Edge& e = edges_[crossing_[k]];
      float x = e.ax + (yc - e.ay) * e.dx / e.dy;
      left = std::min(left, x);
      right = std::max(right, x);
    }
    return left <= right;
  }

 private:
  struct Edge {
    float ax, ay, by, dx, dy;
  };

  void listCrossing(float yc) {
    crossingCount_ = 0;
    bandEnd_ = std::numeric_limits<float>::max();
    for (int i = 0; i < count_; ++i) {
      const Edge& e = edges_[i];
      if ((yc < e.ay) != (yc < e.by)) crossing_[crossingCount_++] = i;
      if (yc < e.ay) bandEnd_ = std::min(bandEnd_, e.ay);
    }
  }

  Edge edges_[Rasterizer::kMaxCorners];
  int count_;
  int crossing_[Rasterizer::kMaxCorners];
  int crossingCount_ = 0;
  float bandEnd_ = std::numeric_limits<float>::lowest();  // the list holds for centres below it
};

}  // namespace

template <typename SpanFunction>
void Rasterizer::scanConvex(const Vec2* corners, int count, SpanFunction&& span) {
  if (!target_ || count < 3 || count > kMaxCorners) return;
  float minY = corners[0].y, maxY = corners[0].y;
  for (int i = 1; i < count; ++i) {
    minY = std::min(minY, corners[i].y);
    maxY = std::max(maxY, corners[i].y);
  }
  if (!std::isfinite(minY) || !std::isfinite(maxY)) return;
  ConvexEdges edges(corners, count);
  // The first pixel whose centre is at or past a coordinate (the general scan: by the library).
  auto firstPixel = [this](float coordinate) {
    return fastPaths_ ? ceilToInt(coordinate - 0.5f) : static_cast<int>(std::ceil(coordinate - 0.5f));
  };
  int rowBegin = std::max(clipY0_, firstPixel(minY));
  int rowEnd = std::min(clipY1_, firstPixel(maxY));
  // The rows' ends are found for a batch of rows before any is drawn: each row's chain of float
  // steps is independent of the others', so they overlap instead of waiting on the drawing.
  constexpr int kBatch = 32;
  struct Span {
    int y, x0, x1;
  } batch[kBatch];
  for (int batchBegin = rowBegin; batchBegin < rowEnd; batchBegin += kBatch) {
    int batchCount = 0;
    for (int y = batchBegin; y < std::min(rowEnd, batchBegin + kBatch); ++y) {
      float left, right;
      if (!edges.rowEnds(y + 0.5f, !fastPaths_, left, right)) continue;
      int x0 = std::max(clipX0_, firstPixel(left));
      int x1 = std::min(clipX1_, firstPixel(right));
      if (x0 < x1) batch[batchCount++] = {y, x0, x1};
    }

#if defined(__SSE2__)
    // A small sprite's rows are scattered over a frame larger than the cache: ask for both ends
    // of every row of the batch at once rather than wait for each in turn.
    for (int i = 0; i < batchCount; ++i) {
      const std::uint32_t* pixels = target_->row(batch[i].y);
      _mm_prefetch(reinterpret_cast<const char*>(pixels + batch[i].x0), _MM_HINT_T0);
      _mm_prefetch(reinterpret_cast<const char*>(pixels + batch[i].x1 - 1), _MM_HINT_T0);
    }
#endif
    for (int i = 0; i < batchCount; ++i) span(batch[i].y, batch[i].x0, batch[i].x1);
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

#if defined(__SSE2__)
// Four texels a step, each tinted and put as put<Mode> puts it: the alpha blend is
// src + dst * (255 - src.a) / 255 with blendAlpha's word-wide add, which also gives src at alpha 255
// and dst for a clear texel.
template <BlendMode Mode, bool Modulated>
int straightRunFast(std::uint32_t* out, const std::uint32_t* in, int count, std::uint32_t modulate) {
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
  const __m128i modulate16 = _mm_unpacklo_epi64(SsePixel::widen(modulate), SsePixel::widen(modulate));
  auto alphas = [](__m128i pixels16) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels16, 0xff), 0xff);
  };
  int i = 0;
  for (; i + 3 < count; i += 4) {
    auto* to = reinterpret_cast<__m128i*>(out + i);
    __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)), dst = _mm_loadu_si128(to);
    __m128i low = _mm_unpacklo_epi8(src, zero), high = _mm_unpackhi_epi8(src, zero);
    if constexpr (Modulated) {
      low = SsePixel::scale(low, modulate16), high = SsePixel::scale(high, modulate16);
      src = _mm_packus_epi16(low, high);
    }
    if constexpr (Mode == BlendMode::Additive) {
      _mm_storeu_si128(to, _mm_adds_epu8(src, dst));
    } else {
      __m128i underLow = SsePixel::scale(_mm_unpacklo_epi8(dst, zero), _mm_sub_epi16(full, alphas(low)));
      __m128i underHigh = SsePixel::scale(_mm_unpackhi_epi8(dst, zero), _mm_sub_epi16(full, alphas(high)));
      _mm_storeu_si128(to, _mm_add_epi32(src, _mm_packus_epi16(underLow, underHigh)));
    }
  }
  return i;
}
#endif

// A run of texels read left to right from one texture row (unscaled, unturned, unflipped).
template <BlendMode Mode, bool Modulated>
void straightRun(std::uint32_t* out, const std::uint32_t* in, int count, bool opaque, std::uint32_t modulate,
                 bool fast) {
  if (Mode == BlendMode::Alpha && !Modulated && opaque) {
    std::copy(in, in + count, out);
    return;
  }
  int i = 0;
#if defined(__SSE2__)
  if (fast) i = straightRunFast<Mode, Modulated>(out, in, count, modulate);
#else
  (void)fast;
#endif
  for (; i < count; ++i) {
    std::uint32_t texel = in[i];
    if constexpr (Modulated) texel = modulatePixel(texel, modulate);
    put<Mode>(out[i], texel);
  }
}

template <BlendMode Mode, bool Modulated>
void exactSpan(std::uint32_t* row, int x0, int x1, const TextureView& t, int iu, int iv, int du, int dv,
               std::uint32_t modulate, bool fast) {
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
                                 t.opaque, modulate, fast);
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

// The sampling of one span, fixed per quad: the mapping's steps along a row and how to read texels.
struct SpanSampling {
  const TextureView& texture;
  std::uint32_t modulate;
  double dudx, dvdx;
  std::int32_t stepU, stepV;  // 16.16
  bool mayBeExact;            // the steps are whole texels: a row may land on texel centres
  bool smooth;                // bilinear; off: the nearest texel
  bool fast;                  // the fast spans; off: the general ones they are checked against
};

template <BlendMode Mode, bool Modulated>
void nearestSpan(std::uint32_t* row, int x0, int x1, const TextureView& t, std::int32_t fu, std::int32_t fv,
                 std::int32_t dfu, std::int32_t dfv, std::uint32_t modulate) {
  for (int x = x0; x < x1; ++x, fu += dfu, fv += dfv) {
    // Integer coordinates are texel centres: the nearest centre is half a texel up the line.
    std::uint32_t texel = sampleNearest(t, (fu + 0x8000) >> 16, (fv + 0x8000) >> 16);
    if constexpr (Modulated) texel = modulatePixel(texel, modulate);
    put<Mode>(row[x], texel);
  }
}

// What filtering reads of a texture, held in locals: stores into the frame cannot alias them, so
// the loops keep them in registers.
struct FilterSource {
  const std::uint32_t* pixels;
  std::ptrdiff_t width;
  int minX, maxX, minY, maxY;  // texel pairs start inside [min, max)

  explicit FilterSource(const TextureView& t)
      : pixels(t.pixels),
        width(t.width),
        minX(t.regionX),
        maxX(t.regionX + t.regionWidth - 1),
        minY(t.regionY),
        maxY(t.regionY + t.regionHeight - 1) {}
  bool insideX(int tx) const { return tx >= minX && tx < maxX; }
  bool insideY(int ty) const { return ty >= minY && ty < maxY; }
};

#if defined(__SSE2__)
// The 16-bit weights of a bilinear sample by fraction, looked up instead of built per pixel.
struct FilterWeights {
  __m128i across[256];  // (256 - f) for the left texel's four lanes, f for the right one's
  __m128i keep[256];    // 256 - f in every lane
  __m128i take[256];    // f in every lane

  FilterWeights() {
    for (int f = 0; f < 256; ++f) {
      auto left = static_cast<short>(256 - f), right = static_cast<short>(f);
      across[f] = _mm_set_epi16(right, right, right, right, left, left, left, left);
      keep[f] = _mm_set1_epi16(left);
      take[f] = _mm_set1_epi16(right);
    }
  }
  static const FilterWeights& get() {
    static const FilterWeights weights;
    return weights;
  }
  // The fraction of pixel p in the low four lanes and that of pixel q in the high four.
  __m128i pair(std::uint32_t p, std::uint32_t q) const { return _mm_unpacklo_epi64(take[p], take[q]); }
};

// A bilinear sample from two texel pairs (left, right) of two rows, the weights looked up: the same
// products and shifts as lerpPixel twice across and once down, so bit for bit sampleBilinear.
inline __m128i bilinearWeighted(const std::uint32_t* rowA, const std::uint32_t* rowB, __m128i across,
                                __m128i keep, __m128i take) {
  __m128i zero = _mm_setzero_si128();
  __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(rowA)), zero);
  __m128i bottom = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(rowB)), zero);
  __m128i t = _mm_mullo_epi16(top, across), b = _mm_mullo_epi16(bottom, across);
  t = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_si128(t, 8)), 8);
  b = _mm_srli_epi16(_mm_add_epi16(b, _mm_srli_si128(b, 8)), 8);
  return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(t, keep), _mm_mullo_epi16(b, take)), 8);
}

// Two bilinear samples side by side (16-bit lanes, the first pixel low): the left and right texels
// of each row, the horizontal fractions fx and the vertical ones fy of both pixels. The products
// and shifts are bilinearWeighted's, lane for lane.
inline __m128i bilinearPair(__m128i topLeft, __m128i topRight, __m128i bottomLeft, __m128i bottomRight,
                            __m128i fx, __m128i fy) {
  const __m128i whole = _mm_set1_epi16(256);
  __m128i restX = _mm_sub_epi16(whole, fx);
  __m128i t =
      _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(topLeft, restX), _mm_mullo_epi16(topRight, fx)), 8);
  __m128i b =
      _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(bottomLeft, restX), _mm_mullo_epi16(bottomRight, fx)), 8);
  return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(t, _mm_sub_epi16(whole, fy)), _mm_mullo_epi16(b, fy)),
                        8);
}

// The texel pairs of two pixels read from their rows (each pointer at the pair's left texel), as
// bilinearPair takes them; false when all eight texels are clear: the pixels add nothing and blend to
// what is there.
inline bool loadPairs(const std::uint32_t* topP, const std::uint32_t* bottomP, const std::uint32_t* topQ,
                      const std::uint32_t* bottomQ, __m128i (&texels)[4]) {
  auto pairAt = [](const std::uint32_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); };
  __m128i top = _mm_unpacklo_epi32(pairAt(topP), pairAt(topQ));  // left p, left q, right p, right q
  __m128i bottom = _mm_unpacklo_epi32(pairAt(bottomP), pairAt(bottomQ));
  const __m128i zero = _mm_setzero_si128();
  texels[0] = _mm_unpacklo_epi8(top, zero);
  texels[1] = _mm_unpackhi_epi8(top, zero);
  texels[2] = _mm_unpacklo_epi8(bottom, zero);
  texels[3] = _mm_unpackhi_epi8(bottom, zero);
  return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(top, bottom), zero)) != 0xffff;
}

// A filtered sample (16-bit lanes) into the frame pixel.
template <BlendMode Mode, bool Modulated>
[[gnu::always_inline]] inline void putFiltered(std::uint32_t& dst, __m128i texel, __m128i modulate16) {
  if constexpr (Modulated) texel = SsePixel::scale(texel, modulate16);
  if constexpr (Mode == BlendMode::Additive) {
    __m128i packed = _mm_packus_epi16(texel, texel);
    dst = static_cast<std::uint32_t>(
        _mm_cvtsi128_si32(_mm_adds_epu8(packed, _mm_cvtsi32_si128(static_cast<int>(dst)))));
  } else {
    put<Mode>(dst, SsePixel::narrow(texel));
  }
}

// How filtered samples land in the frame: tinted, then added, blended or (opaque texels, no tint)
// copied.
enum class Landing { Additive, Alpha, Copy };

template <BlendMode Mode, bool Modulated>
constexpr Landing landingFor(bool opaque) {
  if (Mode == BlendMode::Additive) return Landing::Additive;
  return !Modulated && opaque ? Landing::Copy : Landing::Alpha;
}

// Two filtered samples (bilinearPair's lanes) into two neighbouring frame pixels, each as putFiltered
// puts it: the alpha blend is src + dst * (255 - src.a) / 255 with the word-wide add of blendAlpha,
// which also gives src at alpha 255 and dst for a clear texel.
template <Landing How, bool Modulated>
[[gnu::always_inline]] inline void putFilteredPair(std::uint32_t* dst, __m128i texels, __m128i modulate16) {
  if constexpr (Modulated) texels = SsePixel::scale(texels, modulate16);
  auto* out = reinterpret_cast<__m128i*>(dst);
  __m128i packed = _mm_packus_epi16(texels, texels);
  if constexpr (How == Landing::Copy) {
    _mm_storel_epi64(out, packed);
  } else if constexpr (How == Landing::Additive) {
    _mm_storel_epi64(out, _mm_adds_epu8(packed, _mm_loadl_epi64(out)));
  } else {
    __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(texels, 0xff), 0xff);
    __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
    __m128i under = SsePixel::scale(_mm_unpacklo_epi8(_mm_loadl_epi64(out), _mm_setzero_si128()), keep);
    _mm_storel_epi64(out, _mm_add_epi32(packed, _mm_packus_epi16(under, under)));
  }
}

// A pixel whose texels reach past the region's edge: the clamping path.
template <BlendMode Mode, bool Modulated>
[[gnu::noinline]] void filteredEdgePixel(std::uint32_t& dst, const TextureView& t, std::int32_t fu,
                                         std::int32_t fv, std::uint32_t modulate) {
  std::uint32_t texel = sampleBilinear(t, fu, fv);
  if (texel == 0) return;  // clear: adds nothing, blends to what is there
  if constexpr (Modulated) texel = modulatePixel(texel, modulate);
  put<Mode>(dst, texel);
}

// One filtered pixel of a turned row.
template <BlendMode Mode, bool Modulated>
[[gnu::always_inline]] inline void filteredPixel(std::uint32_t& dst, const FilterSource& source,
                                                 const FilterWeights& weights, const TextureView& t,
                                                 std::int32_t fu, std::int32_t fv, std::uint32_t modulate,
                                                 __m128i modulate16) {
  int tx = fu >> 16, ty = fv >> 16;
  if (!source.insideX(tx) || !source.insideY(ty)) {
    filteredEdgePixel<Mode, Modulated>(dst, t, fu, fv, modulate);
    return;
  }
  const std::uint32_t* rowA = source.pixels + ty * source.width + tx;
  const std::uint32_t* rowB = rowA + source.width;
  if ((rowA[0] | rowA[1] | rowB[0] | rowB[1]) == 0) return;  // clear texels add nothing
  std::uint32_t fy = (fv >> 8) & 0xff;
  __m128i texel =
      bilinearWeighted(rowA, rowB, weights.across[(fu >> 8) & 0xff], weights.keep[fy], weights.take[fy]);
  putFiltered<Mode, Modulated>(dst, texel, modulate16);
}

// Where along a span of `count` pixels every texel pair lies inside the region, as offsets from
// its start: [first, last), empty when there is none or the 32-bit steps would not hold. The
// coordinates move one way, so the inside pixels are one run; the outside ones at its ends are few
// (a sprite's edge), and the run is found by stepping in from both ends.
struct InsideRun {
  int first = 0, last = 0;

  InsideRun(const FilterSource& source, std::int32_t fu, std::int32_t fv, std::int32_t dfu, std::int32_t dfv,
            int count) {
    auto holds = [count](std::int32_t f, std::int32_t step) {
      std::int64_t end = f + static_cast<std::int64_t>(step) * count;
      return end >= std::numeric_limits<std::int32_t>::min() &&
             end <= std::numeric_limits<std::int32_t>::max();
    };
    if (!holds(fu, dfu) || !holds(fv, dfv)) return;
    auto inside = [&](int k) {
      auto whole = [k](std::int32_t f, std::int32_t step) {
        return static_cast<int>((f + static_cast<std::int64_t>(step) * k) >> 16);
      };
      return source.insideX(whole(fu, dfu)) && source.insideY(whole(fv, dfv));
    };
    while (first < count && !inside(first)) ++first;
    last = count;
    while (last > first && !inside(last - 1)) --last;
  }
};

// A turned row (u and v both step): the pixels whose texels lie inside the region two at a time
// without a check, those at its ends one by one.
template <BlendMode Mode, bool Modulated>
void filteredSpanTurned(std::uint32_t* row, int x0, int x1, const TextureView& t, std::int32_t fu,
                        std::int32_t fv, std::int32_t dfu, std::int32_t dfv, std::uint32_t modulate) {
  const FilterSource source(t);
  const FilterWeights& weights = FilterWeights::get();
  const __m128i modulate16 = SsePixel::widen(modulate);
  const __m128i modulatePair = _mm_unpacklo_epi64(modulate16, modulate16);
  const InsideRun inside(source, fu, fv, dfu, dfv, x1 - x0);
  const int insideBegin = x0 + inside.first, insideEnd = x0 + inside.last;
  int x = x0;
  for (; x < insideBegin; ++x, fu += dfu, fv += dfv)
    filteredPixel<Mode, Modulated>(row[x], source, weights, t, fu, fv, modulate, modulate16);
  for (; x + 1 < insideEnd; x += 2) {
    std::int32_t fuQ = fu + dfu, fvQ = fv + dfv;
    const std::uint32_t* topP = source.pixels + (fv >> 16) * source.width + (fu >> 16);
    const std::uint32_t* topQ = source.pixels + (fvQ >> 16) * source.width + (fuQ >> 16);
    __m128i texels[4];
    bool seen = loadPairs(topP, topP + source.width, topQ, topQ + source.width, texels);
    // Clear texels add nothing; a small spark's clear corners cost more in skips that go the
    // wrong way than in sums of nothing, so additive pairs are always drawn.
    if (seen || Mode == BlendMode::Additive) {
      __m128i fx = weights.pair((fu >> 8) & 0xff, (fuQ >> 8) & 0xff);
      __m128i fy = weights.pair((fv >> 8) & 0xff, (fvQ >> 8) & 0xff);
      putFilteredPair<landingFor<Mode, Modulated>(false), Modulated>(
          row + x, bilinearPair(texels[0], texels[1], texels[2], texels[3], fx, fy), modulatePair);
    }
    fu = fuQ + dfu, fv = fvQ + dfv;
  }
  for (; x < x1; ++x, fu += dfu, fv += dfv)
    filteredPixel<Mode, Modulated>(row[x], source, weights, t, fu, fv, modulate, modulate16);
}

// An upright row (the texture is not turned, so v is the same across it): the two texel rows and
// the vertical weights are fixed, and only u steps. The pixels whose texels lie inside the region
// go two at a time without a check, or four at one texel per pixel (a picture at a fractional
// position), where the horizontal weights are fixed too and they read two runs of texels; those at
// the row's ends go one by one. Each pixel is the general path's.
template <BlendMode Mode, bool Modulated, Landing How>
void filteredSpanUpright(std::uint32_t* row, int x0, int x1, const TextureView& t, std::int32_t fu,
                         std::int32_t fv, std::int32_t dfu, std::uint32_t modulate) {
  const FilterSource source(t);
  int ty = fv >> 16;
  if (!source.insideY(ty)) {
    for (int x = x0; x < x1; ++x, fu += dfu) filteredEdgePixel<Mode, Modulated>(row[x], t, fu, fv, modulate);
    return;
  }
  const FilterWeights& weights = FilterWeights::get();
  const __m128i modulate16 = SsePixel::widen(modulate);
  const __m128i modulatePair = _mm_unpacklo_epi64(modulate16, modulate16);
  const std::uint32_t fy = (fv >> 8) & 0xff;
  const __m128i keep = weights.keep[fy], take = weights.take[fy];
  const std::uint32_t* rowA = source.pixels + ty * source.width;
  const std::uint32_t* rowB = rowA + source.width;
  auto onePixel = [&](int x, std::int32_t u) {
    int tx = u >> 16;
    if (!source.insideX(tx)) {
      filteredEdgePixel<Mode, Modulated>(row[x], t, u, fv, modulate);
      return;
    }
    if (How != Landing::Copy && (rowA[tx] | rowA[tx + 1] | rowB[tx] | rowB[tx + 1]) == 0) return;
    __m128i texel = bilinearWeighted(rowA + tx, rowB + tx, weights.across[(u >> 8) & 0xff], keep, take);
    if (How == Landing::Copy) {
      row[x] = SsePixel::narrow(texel);  // opaque texels filter to opaque: nothing shows through
    } else {
      putFiltered<Mode, Modulated>(row[x], texel, modulate16);
    }
  };
  const InsideRun inside(source, fu, fv, dfu, 0, x1 - x0);
  const int insideBegin = x0 + inside.first, insideEnd = x0 + inside.last;
  int x = x0;
  for (; x < insideBegin; ++x, fu += dfu) onePixel(x, fu);
  if (dfu == 0x10000) {
    const __m128i fx = weights.take[(fu >> 8) & 0xff];
    const __m128i zero = _mm_setzero_si128();
    auto run = [](const std::uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    for (; x + 3 < insideEnd; x += 4, fu += 4 * 0x10000) {
      int tx = fu >> 16;
      __m128i topLeft = run(rowA + tx), topRight = run(rowA + tx + 1);
      __m128i bottomLeft = run(rowB + tx), bottomRight = run(rowB + tx + 1);
      if (How != Landing::Copy &&
          _mm_movemask_epi8(_mm_cmpeq_epi8(
              _mm_or_si128(_mm_or_si128(topLeft, topRight), _mm_or_si128(bottomLeft, bottomRight)), zero)) ==
              0xffff)
        continue;
      putFilteredPair<How, Modulated>(
          row + x,
          bilinearPair(_mm_unpacklo_epi8(topLeft, zero), _mm_unpacklo_epi8(topRight, zero),
                       _mm_unpacklo_epi8(bottomLeft, zero), _mm_unpacklo_epi8(bottomRight, zero), fx, take),
          modulatePair);
      putFilteredPair<How, Modulated>(
          row + x + 2,
          bilinearPair(_mm_unpackhi_epi8(topLeft, zero), _mm_unpackhi_epi8(topRight, zero),
                       _mm_unpackhi_epi8(bottomLeft, zero), _mm_unpackhi_epi8(bottomRight, zero), fx, take),
          modulatePair);
    }
  }
  for (; x + 1 < insideEnd; x += 2) {
    std::int32_t fuQ = fu + dfu;
    int txP = fu >> 16, txQ = fuQ >> 16;
    __m128i texels[4];
    if (loadPairs(rowA + txP, rowB + txP, rowA + txQ, rowB + txQ, texels)) {
      __m128i fx = weights.pair((fu >> 8) & 0xff, (fuQ >> 8) & 0xff);
      putFilteredPair<How, Modulated>(
          row + x, bilinearPair(texels[0], texels[1], texels[2], texels[3], fx, take), modulatePair);
    }
    fu = fuQ + dfu;
  }
  for (; x < x1; ++x, fu += dfu) onePixel(x, fu);
}
#endif

// Every pixel by the plain arithmetic of sampleBilinear, modulatePixel and the blends: what the
// fast spans are checked against, and the path where SSE2 is missing.
template <BlendMode Mode, bool Modulated>
void filteredSpanReference(std::uint32_t* row, int x0, int x1, const TextureView& t, std::int32_t fu,
                           std::int32_t fv, std::int32_t dfu, std::int32_t dfv, std::uint32_t modulate) {
  for (int x = x0; x < x1; ++x, fu += dfu, fv += dfv) {
    std::uint32_t texel = sampleBilinear(t, fu, fv);
    if constexpr (Modulated) texel = modulatePixel(texel, modulate);
    put<Mode>(row[x], texel);
  }
}

template <BlendMode Mode, bool Modulated>
void filteredSpan(std::uint32_t* row, int x0, int x1, const TextureView& t, std::int32_t fu, std::int32_t fv,
                  std::int32_t dfu, std::int32_t dfv, std::uint32_t modulate, bool fast) {
#if defined(__SSE2__)
  if (!fast) {
    filteredSpanReference<Mode, Modulated>(row, x0, x1, t, fu, fv, dfu, dfv, modulate);
  } else if (dfv != 0) {
    filteredSpanTurned<Mode, Modulated>(row, x0, x1, t, fu, fv, dfu, dfv, modulate);
  } else if (landingFor<Mode, Modulated>(t.opaque) == Landing::Copy) {
    filteredSpanUpright<Mode, Modulated, Landing::Copy>(row, x0, x1, t, fu, fv, dfu, modulate);
  } else {
    filteredSpanUpright<Mode, Modulated, landingFor<Mode, Modulated>(false)>(row, x0, x1, t, fu, fv, dfu,
                                                                             modulate);
  }
#else
  (void)fast;
  filteredSpanReference<Mode, Modulated>(row, x0, x1, t, fu, fv, dfu, dfv, modulate);
#endif
}

template <BlendMode Mode, bool Modulated>
void texturedSpan(std::uint32_t* row, int x0, int x1, const SpanSampling& s, double u, double v) {
  const TextureView& t = s.texture;
  if (s.mayBeExact && isWhole(u) && isWhole(v)) {
    exactSpan<Mode, Modulated>(row, x0, x1, t, roundToInt(u), roundToInt(v), roundToInt(s.dudx),
                               roundToInt(s.dvdx), s.modulate, s.fast);
    return;
  }
  std::int32_t fu = roundToInt(u * 65536.0), fv = roundToInt(v * 65536.0);
  if (!s.smooth) {
    nearestSpan<Mode, Modulated>(row, x0, x1, t, fu, fv, s.stepU, s.stepV, s.modulate);
  } else {
    filteredSpan<Mode, Modulated>(row, x0, x1, t, fu, fv, s.stepU, s.stepV, s.modulate, s.fast);
  }
}

template <BlendMode Mode>
void flatSpanGeneral(std::uint32_t* row, int x0, int x1, std::uint32_t color) {
  for (int x = x0; x < x1; ++x) put<Mode>(row[x], color);
}

// Four pixels a step (a full-screen veil is a frame's worth of these).
template <BlendMode Mode>
void flatSpanFast(std::uint32_t* row, int x0, int x1, std::uint32_t color) {
  int x = x0;
#if defined(__SSE2__)
  const __m128i colour = _mm_set1_epi32(static_cast<int>(color));
  const __m128i keep = _mm_set1_epi16(static_cast<short>(255 - (color >> 24)));
  const __m128i zero = _mm_setzero_si128();
  for (; x + 3 < x1; x += 4) {
    auto* out = reinterpret_cast<__m128i*>(row + x);
    __m128i dst = _mm_loadu_si128(out);
    if constexpr (Mode == BlendMode::Additive) {
      _mm_storeu_si128(out, _mm_adds_epu8(dst, colour));
    } else {
      __m128i low = SsePixel::scale(_mm_unpacklo_epi8(dst, zero), keep);
      __m128i high = SsePixel::scale(_mm_unpackhi_epi8(dst, zero), keep);
      _mm_storeu_si128(out, _mm_add_epi32(colour, _mm_packus_epi16(low, high)));
    }
  }
#endif
  flatSpanGeneral<Mode>(row + x, 0, x1 - x, color);
}

template <BlendMode Mode>
void flatSpan(std::uint32_t* row, int x0, int x1, std::uint32_t color, bool fast) {
  if (Mode == BlendMode::Alpha && (color >> 24) == 255) {
    std::fill(row + x0, row + x1, color);
    return;
  }
  fast ? flatSpanFast<Mode>(row, x0, x1, color) : flatSpanGeneral<Mode>(row, x0, x1, color);
}

}  // namespace

void Rasterizer::drawTexturedConvex(const TextureView& texture, const Vec2* corners, int count,
                                    const Mapping& mapping, std::uint32_t modulate, BlendMode blend) {
  if (!texture.pixels || texture.regionWidth <= 0 || texture.regionHeight <= 0 || (modulate >> 24) == 0)
    return;
  // Texel coordinates beyond 16.16 range cannot be stepped; such a mapping is a degenerate sprite.
  if (std::fabs(mapping.dudx) > 30000 || std::fabs(mapping.dvdx) > 30000) return;
  // Everything a row needs that does not change from row to row is worked out once.
  const SpanSampling sampling{texture,
                              modulate,
                              mapping.dudx,
                              mapping.dvdx,
                              roundToInt(mapping.dudx * 65536.0),
                              roundToInt(mapping.dvdx * 65536.0),
                              isWhole(mapping.dudx) && isWhole(mapping.dvdx),
                              texture.smooth,
                              fastPaths_};
  auto spans = [&](auto drawSpan) {
    scanConvex(corners, count, [&](int y, int x0, int x1) {
      double px = x0 + 0.5, py = y + 0.5;
      double u = mapping.u(px, py), v = mapping.v(px, py);
      if (std::fabs(u) > 30000 || std::fabs(v) > 30000) return;
      drawSpan(target_->row(y), x0, x1, sampling, u, v);
    });
  };
  bool modulated = modulate != kOpaqueWhite;
  if (blend == BlendMode::Alpha) {
    modulated ? spans(texturedSpan<BlendMode::Alpha, true>) : spans(texturedSpan<BlendMode::Alpha, false>);
  } else {
    modulated ? spans(texturedSpan<BlendMode::Additive, true>)
              : spans(texturedSpan<BlendMode::Additive, false>);
  }
}

void Rasterizer::fillConvex(const Vec2* corners, int count, std::uint32_t color, BlendMode blend) {
  if (color == 0) return;
  scanConvex(corners, count, [&](int y, int x0, int x1) {
    std::uint32_t* row = target_->row(y);
    blend == BlendMode::Alpha ? flatSpan<BlendMode::Alpha>(row, x0, x1, color, fastPaths_)
                              : flatSpan<BlendMode::Additive>(row, x0, x1, color, fastPaths_);
  });
}

}  // namespace engine
