#pragma once

#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/platform/FrameBuffer.h"

namespace engine {

// How a drawn pixel combines with what is already in the frame (all colours premultiplied).
enum class BlendMode {
  Alpha,     // dst = src + dst * (1 - src.a): ordinary transparency
  Additive,  // dst = src + dst, saturating: glows, sparks, fireworks
};

// A read-only view of premultiplied RGBA pixels (FrameBuffer layout) with the region sampling may
// touch: bilinear sampling clamps to it, so a sprite-sheet frame never bleeds its neighbours in.
struct TextureView {
  const std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int regionX = 0, regionY = 0, regionWidth = 0, regionHeight = 0;
  bool opaque = false;  // every texel has alpha 255: unmodulated copies need no blending
  bool smooth = true;   // bilinear sampling when scaled or turned; off: the nearest texel

  static TextureView whole(const std::uint32_t* pixels, int width, int height, bool opaque = false) {
    return {pixels, width, height, 0, 0, width, height, opaque, true};
  }
};

// A corner of a drawn shape: where it lands in the frame (pixels, x right, y along the rows) and
// which texture point it shows (texels, 0..width along x).
struct Vertex {
  Vec2 position;
  Vec2 uv;
};

// Scan-converts textured and flat convex shapes into a FrameBuffer.
//
// Textures are mapped affinely: a parallelogram (any sprite under any 2D transform) needs one
// mapping, so drawTexturedQuad takes four corners in order around the shape and maps the texture
// through the first, second and fourth. Pixels whose centre lies inside the shape are drawn.
// Sampling is bilinear in 16.16 fixed point (nearest-texel for a view that is not smooth); when the
// mapping lands every pixel exactly on a texel centre (unscaled, flipped or quarter-turned sprites)
// it copies texels without filtering.
//
//   Rasterizer raster;
//   raster.begin(frame);
//   raster.drawTexturedQuad(view, corners, FrameBuffer::pack(255, 255, 255, 255), BlendMode::Alpha);
class Rasterizer {
 public:
  void begin(FrameBuffer& target);
  // Limits drawing to the pixel rectangle [x0, x1) x [y0, y1) (intersected with the frame).
  void setClip(int x0, int y0, int x1, int y1);
  void resetClip();
  // Off: every row finds its edges afresh and rounds them by the library, and every span is drawn
  // by the plain per-pixel code; the fast ones (edges listed once per band of rows, filtered pixels
  // two or four at a time, four flat ones at a time) must match it bit for bit. For tests that
  // compare the two.
  void setFastPaths(bool enabled) { fastPaths_ = enabled; }

  // `modulate` multiplies every texel (premultiplied colour x opacity; pack(255,255,255,255) = none).
  void drawTexturedQuad(const TextureView& texture, const Vertex corners[4], std::uint32_t modulate,
                        BlendMode blend);
  void drawTexturedTriangle(const TextureView& texture, const Vertex corners[3], std::uint32_t modulate,
                            BlendMode blend);
  static constexpr int kMaxCorners = 8;
  // A flat premultiplied colour over a convex polygon of up to kMaxCorners corners.
  void fillConvex(const Vec2* corners, int count, std::uint32_t color, BlendMode blend);

 private:
  struct Mapping;  // screen -> texel affine map
  void drawTexturedConvex(const TextureView& texture, const Vec2* corners, int count, const Mapping& mapping,
                          std::uint32_t modulate, BlendMode blend);
  template <typename SpanFunction>
  void scanConvex(const Vec2* corners, int count, SpanFunction&& span);

  FrameBuffer* target_ = nullptr;
  int clipX0_ = 0, clipY0_ = 0, clipX1_ = 0, clipY1_ = 0;
  bool fastPaths_ = true;
};

}  // namespace engine
