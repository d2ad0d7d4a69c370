/*
 * Turns a node tree into pixels by running the same walk twice over a target. The measuring pass
 * numbers the drawing slots in painting order and notes the last one whose sprite hides the whole
 * target; the drawing pass skips the slots before it. For each visible node, walk sets
 * nodeToPixels_ and hands the node to the visit of its kind, which leads to walkTree, directly or
 * through walkClipped, or to walkGrid. Both passes must hand out slot numbers identically, so no
 * branch may skip or add a slot in one pass only. Target, clip and counters are renderer state, so
 * a nested picture gets a renderer of its own.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/NodeGrid.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/ScrollView.h"

namespace engine {

namespace {

// The premultiplied colour a node's pixels are multiplied by.
std::uint32_t modulateFor(const Color3B& color, std::uint8_t opacity) {
  return FrameBuffer::premultiply({color.r, color.g, color.b, opacity});
}

std::uint32_t modulateFor(const Node& node) {
  return modulateFor(node.getDisplayedColor(), node.getDisplayedOpacity());
}

BlendMode blendModeFor(bool additive) {
  return additive ? BlendMode::Additive : BlendMode::Alpha;
}

// The smallest texel rectangle holding the quad's texels: bilinear sampling stays inside it.
TextureView viewOfRegion(const Texture2D& texture, const Vec2 texels[4]) {
  // All four corners are compared because a flipped quad may start from any side of its rectangle.
  float minX = texels[0].x, maxX = texels[0].x, minY = texels[0].y, maxY = texels[0].y;
  for (int i = 1; i < 4; ++i) {
    minX = std::min(minX, texels[i].x);
    maxX = std::max(maxX, texels[i].x);
    minY = std::min(minY, texels[i].y);
    maxY = std::max(maxY, texels[i].y);
  }
  TextureView view = TextureView::whole(texture.getPixels().data(), texture.getPixelsWide(),
                                        texture.getPixelsHigh(), texture.isOpaque());
  view.smooth = texture.isAntiAliased();
  // The 0.001 tolerance absorbs float noise: a left edge at 31.9996 still floors to 32, and a
  // right edge at 64.0004 still ceils to 64 instead of taking in a neighbouring column. Using x0
  // and y0 as the lower bounds of x1 and y1 keeps the region's size from going negative.
  int x0 = std::clamp(static_cast<int>(std::floor(minX + 0.001f)), 0, view.width);
  int y0 = std::clamp(static_cast<int>(std::floor(minY + 0.001f)), 0, view.height);
  int x1 = std::clamp(static_cast<int>(std::ceil(maxX - 0.001f)), x0, view.width);
  int y1 = std::clamp(static_cast<int>(std::ceil(maxY - 0.001f)), y0, view.height);
  view.regionX = x0;
  view.regionY = y0;
  view.regionWidth = x1 - x0;
  view.regionHeight = y1 - y0;
  return view;
}

// Maps the corners one by one, in order around the shape, so a turned or skewed node gives a true
// parallelogram rather than its bounding box.
void rectangleCorners(const AffineTransform& transform, float x, float y, float width, float height,
                      Vec2 out[4]) {
  out[0] = transform.apply(Vec2(x, y));
  out[1] = transform.apply(Vec2(x + width, y));
  out[2] = transform.apply(Vec2(x + width, y + height));
  out[3] = transform.apply(Vec2(x, y + height));
}

// A white 2 x 2 picture for particles without a texture.
const std::uint32_t kWhiteTexels[4] = {0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu};

}  // namespace

// A 852 x 640 area on a 1704 x 1280 frame gives a scale of 2 both ways: world y 0 lands on 1280,
// the bottom edge, and y 640 on 0. An empty visible size falls back to scale 1 instead of dividing
// by zero.
AffineTransform SceneRenderer::screenTransform(const Size& visibleSize, int frameWidth, int frameHeight) {
  float sx = visibleSize.width > 0 ? frameWidth / visibleSize.width : 1.0f;
  float sy = visibleSize.height > 0 ? frameHeight / visibleSize.height : 1.0f;
  return {sx, 0, 0, -sy, 0, static_cast<float>(frameHeight)};
}

// Uses a fresh renderer, so a picture drawn in the middle of another walk leaves that walk's
// counters and clip alone. clearsScreen_ stays false in it, so the picture keeps what it already
// holds.
void SceneRenderer::drawIntoPicture(Node& node, FrameBuffer& picture) {
  SceneRenderer renderer;
  renderer.renderDetached(&node, picture, AffineTransform::identity());
}

void SceneRenderer::renderScreen(Node* root, FrameBuffer& frame, const Size& visibleSize) {
  if (!root) {
    frame.clear({0, 0, 0, 255});
    return;
  }
  // A one-time request that walkTwice takes up: whether black is needed is known only after the
  // measuring pass.
  clearsScreen_ = true;
  render(root, frame, screenTransform(visibleSize, frame.width(), frame.height()));
}

void SceneRenderer::render(Node* root, FrameBuffer& frame, const AffineTransform& worldToPixels) {
  if (!root) return;
  // The root's own parent transform, so a subtree can be drawn where it stands in its scene.
  AffineTransform parentToWorld =
      root->getParent() ? root->getParent()->getNodeToWorldTransform() : AffineTransform::identity();
  renderDetached(root, frame, worldToPixels.after(parentToWorld));
}

void SceneRenderer::renderDetached(Node* root, FrameBuffer& frame, const AffineTransform& parentToPixels) {
  if (root) walkTwice(frame, [&] { walk(*root, parentToPixels); });
}

// `pass` must walk the same nodes in the same order both times. If slot 0 is a layer, slot 1 a
// covering sprite and slot 2 a label, the first run leaves firstShown_ at 1 and the second draws
// slots 1 and 2.
template <typename Pass>
void SceneRenderer::walkTwice(FrameBuffer& frame, Pass&& pass) {
  setTarget(&frame, {0, 0, frame.width(), frame.height()});
  // First walk: find the last opaque picture that hides the whole frame; nothing before it shows.
  measuring_ = true;
  // Zero also means "draw from the start" when nothing covers the frame; covered_ tells that apart
  // from a covering picture in slot 0.
  firstShown_ = 0;
  drawCounter_ = 0;
  covered_ = false;
  pass();
  // The exchange comes first in the condition so that the request is used up even when a picture
  // covers the frame; otherwise a later render into another frame would wipe it.
  measuring_ = false;
  // The screen's black shows only where no picture hides the whole frame.
  if (std::exchange(clearsScreen_, false) && !covered_) frame.clear({0, 0, 0, 255});
  // Numbering restarts so that each node meets the index it had while measuring.
  drawCounter_ = 0;
  pass();
  target_ = nullptr;
}

// clip_ mirrors the rasterizer's clip so that walkClipped can narrow it and put it back. The clip
// follows begin so that it applies to the frame just begun.
void SceneRenderer::setTarget(FrameBuffer* frame, const Clip& clip) {
  target_ = frame;
  clip_ = clip;
  if (!target_) return;
  raster_.begin(*target_);
  raster_.setClip(clip_.x0, clip_.y0, clip_.x1, clip_.y1);
}

void SceneRenderer::walk(const Node& node, const AffineTransform& parentToPixels) {
  // An invisible node drops out with its whole subtree and takes no slots, in either pass.
  if (!node.isVisible()) return;
  // Holds only until the next walk call, which overwrites it with a child's transform.
  nodeToPixels_ = parentToPixels.after(node.getNodeToParentTransform());
  node.accept(*this);
}

// Relies on the children being sorted by local z, as the first loop stops at the first one that is
// not negative. With z -2, -1, 0, 3 two children are drawn below the node and two above it.
template <typename Self>
void SceneRenderer::walkAround(const Node& node, const AffineTransform& nodeToPixels, Self&& self) {
  const auto& children = node.getChildren();
  std::size_t i = 0;
  for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) walk(*children[i], nodeToPixels);
  self();
  for (; i < children.size(); ++i) walk(*children[i], nodeToPixels);
}

// Kind selects the draw and hidesFrame overloads at compile time, which is why each visit passes
// its own type on instead of a plain Node.
template <typename Kind>
void SceneRenderer::walkTree(const Kind& node, AffineTransform nodeToPixels) {
  walkAround(node, nodeToPixels, [&] {
    // Taken after the children below the node, so indices follow painting order. It advances for
    // transparent and empty nodes too, which keeps both passes in step.
    std::size_t index = drawCounter_++;
    if (measuring_) {
      // A later covering picture overwrites an earlier one, so the last wins. Inside a clipped
      // view even a huge sprite shows only in part, so it cannot count as covering.
      if (clipDepth_ == 0 && hidesFrame(node, nodeToPixels)) firstShown_ = index, covered_ = true;
    } else if (index >= firstShown_ && node.getDisplayedOpacity() != 0) {
      draw(node, nodeToPixels);
    }
  });
}

// --- Each kind where the walk reaches it ------------------------------------------------------

void SceneRenderer::visit(const Node& node) {
  walkTree(node, nodeToPixels_);
}

void SceneRenderer::visit(const Sprite& sprite) {
  walkTree(sprite, nodeToPixels_);
}

void SceneRenderer::visit(const LayerColor& layer) {
  walkTree(layer, nodeToPixels_);
}

void SceneRenderer::visit(const Label& label) {
  walkTree(label, nodeToPixels_);
}

void SceneRenderer::visit(const ParticleSystem& particles) {
  walkTree(particles, nodeToPixels_);
}

void SceneRenderer::visit(const ProgressTimer& bar) {
  walkTree(bar, nodeToPixels_);
}

void SceneRenderer::visit(const Scale9Sprite& slices) {
  walkTree(slices, nodeToPixels_);
}

void SceneRenderer::visit(const ScrollView& view) {
  if (view.isClippingToBounds()) {
    walkClipped(view, nodeToPixels_);
  } else {
    walkTree(view, nodeToPixels_);
  }
}

void SceneRenderer::visit(const NodeGrid& grid) {
  if (grid.isGridActive()) {
    walkGrid(grid, nodeToPixels_);
  } else {
    walkTree(grid, nodeToPixels_);
  }
}

void SceneRenderer::walkClipped(const ScrollView& view, AffineTransform nodeToPixels) {
  // The view rectangle in pixels, as an axis-aligned box (scroll views are not turned).
  Rect box = nodeToPixels.apply(Rect(Vec2(), view.getViewSize()));
  Clip outer = clip_;
  // Each edge is rounded on its own, so 10.4 to 20.6 becomes 10 to 21 and views sharing an edge
  // meet without a gap. Intersecting with the outer clip means a nested view can only narrow it.
  Clip inner = {std::max(outer.x0, static_cast<int>(std::lround(box.getMinX()))),
                std::max(outer.y0, static_cast<int>(std::lround(box.getMinY()))),
                std::min(outer.x1, static_cast<int>(std::lround(box.getMaxX()))),
                std::min(outer.y1, static_cast<int>(std::lround(box.getMaxY())))};
  // The clip is the same in both passes, so both skip this subtree and the slot numbers still
  // agree.
  if (inner.x0 >= inner.x1 || inner.y0 >= inner.y1) return;
  setTarget(target_, inner);
  ++clipDepth_;
  walkTree(view, nodeToPixels);
  --clipDepth_;
  // Siblings drawn after the view need the outer clip again.
  setTarget(target_, outer);
}

// The whole subtree counts as one slot here; its nodes are numbered by the inner renderer against
// the picture instead.
void SceneRenderer::walkGrid(const NodeGrid& grid, AffineTransform nodeToPixels) {
  // The grid's own drawing slot is its picture, stretched over the moved grid.
  std::size_t index = drawCounter_++;
  // A grid is never taken as hiding the frame, so measuring needs only its slot.
  if (measuring_ || index < firstShown_) return;
  // The children's picture over the grid rectangle, at the frame's resolution.
  const Rect& area = grid.getGridRect();
  Rect box = nodeToPixels.apply(area);
  // At least one pixel keeps the picture valid; above 4096 the children are drawn at a lower
  // resolution and stretched.
  int width = std::clamp(static_cast<int>(std::ceil(box.size.width)), 1, 4096);
  int height = std::clamp(static_cast<int>(std::ceil(box.size.height)), 1, 4096);
  // Scales come from the clamped size, so the area fills the picture exactly. For an area at (10,
  // 20) of 100 x 50 and a 200 x 100 picture, (10, 20) maps to (0, 100) and (110, 70) to (200, 0).
  float sx = width / std::max(area.size.width, 1.0f), sy = height / std::max(area.size.height, 1.0f);
  // Grid space -> picture pixels, rows top to bottom like the screen.
  AffineTransform gridToPicture{sx, 0, 0, -sy, -area.origin.x * sx, height + area.origin.y * sy};

  // Kept between frames, so drawing allocates nothing once warm; a grid inside the grid is drawn by
  // the inner renderer, into its own picture.
  FrameBuffer& picture = gridPicture_;
  picture.resize(width, height);
  // Transparent, so what lies under the grid shows wherever no child draws.
  picture.clear({0, 0, 0, 0});
  SceneRenderer inner;
  // Starts at the children, with gridToPicture in place of the grid's own transform, which is
  // applied only when the picture is stretched. The empty self keeps the grid from being visited
  // again inside its own picture.
  inner.walkTwice(picture, [&] { inner.walkAround(grid, gridToPicture, [] {}); });

  TextureView view = TextureView::whole(picture.data(), width, height);
  std::uint32_t modulate = modulateFor(grid);
  // Position comes from the moved vertex and texel from the resting one; that difference is the
  // distortion.
  auto corner = [&](int i, int j) {
    return Vertex{nodeToPixels.apply(grid.getVertex(i, j)),
                  gridToPicture.apply(grid.getOriginalVertex(i, j))};
  };
  for (int j = 0; j < grid.getGridRows(); ++j) {
    for (int i = 0; i < grid.getGridColumns(); ++i) {
      // A bent cell need not be a parallelogram, which one affine map requires, so it is split
      // along the diagonal a to c. Vertex indices run one past the last column and row.
      Vertex a = corner(i, j), b = corner(i + 1, j), c = corner(i + 1, j + 1), d = corner(i, j + 1);
      Vertex first[3] = {a, b, c}, second[3] = {a, c, d};
      raster_.drawTexturedTriangle(view, first, modulate, BlendMode::Alpha);
      raster_.drawTexturedTriangle(view, second, modulate, BlendMode::Alpha);
    }
  }
}

// --- Each kind's own pixels -------------------------------------------------------------------

bool SceneRenderer::hidesFrame(const Sprite& sprite, const AffineTransform& nodeToPixels) const {
  // Refusing costs only drawing time, while a wrong yes would lose visible nodes, so turned or
  // skewed sprites are refused outright.
  if (!target_ || nodeToPixels.b != 0 || nodeToPixels.c != 0) return false;
  const Texture2D* texture = sprite.getTexture();
  if (!texture || !texture->isOpaque() || sprite.getBlendFunc().isAdditive()) return false;
  if (sprite.getDisplayedOpacity() != 255 || !(sprite.getDisplayedColor() == Color3B::white())) return false;
  Sprite::Quad quad = sprite.getQuad();
  // Corners 0 and 2 are opposite, so they span the upright rectangle.
  Rect box = nodeToPixels.apply(Rect(quad.positions[0], Size(quad.positions[2].x - quad.positions[0].x,
                                                             quad.positions[2].y - quad.positions[0].y)));
  return box.getMinX() <= 0 && box.getMinY() <= 0 && box.getMaxX() >= target_->width() &&
         box.getMaxY() >= target_->height();
}

void SceneRenderer::draw(const Sprite& sprite, const AffineTransform& nodeToPixels) {
  drawQuad(sprite.getTexture(), sprite.getQuad(), nodeToPixels, modulateFor(sprite),
           blendModeFor(sprite.getBlendFunc().isAdditive()));
}

void SceneRenderer::draw(const ProgressTimer& bar, const AffineTransform& nodeToPixels) {
  // Tinted by the bar's own displayed colour and opacity, not by those of the sprite it borrows
  // the texture from.
  if (bar.getSprite() && bar.hasVisiblePart())
    drawQuad(bar.getSprite()->getTexture(), bar.getQuad(), nodeToPixels, modulateFor(bar), BlendMode::Alpha);
}

// Each slice gets its own sampling region through drawQuad, so stretching one does not blend in
// texels of the next.
void SceneRenderer::draw(const Scale9Sprite& slices, const AffineTransform& nodeToPixels) {
  for (const Sprite::Quad& quad : slices.getSlices())
    drawQuad(slices.getTexture(), quad, nodeToPixels, modulateFor(slices), BlendMode::Alpha);
}

void SceneRenderer::drawQuad(const Texture2D* texture, const Sprite::Quad& quad,
                             const AffineTransform& nodeToPixels, std::uint32_t modulate, BlendMode blend) {
  // Without pixels there is nothing to sample, so the quad is left out.
  if (!texture || texture->getPixels().empty()) return;
  Vertex corners[4];
  for (int i = 0; i < 4; ++i) corners[i] = {nodeToPixels.apply(quad.positions[i]), quad.texels[i]};
  raster_.drawTexturedQuad(viewOfRegion(*texture, quad.texels), corners, modulate, blend);
}

void SceneRenderer::draw(const LayerColor& layer, const AffineTransform& nodeToPixels) {
  const Size& size = layer.getContentSize();
  Vec2 corners[4];
  rectangleCorners(nodeToPixels, 0, 0, size.width, size.height, corners);
  raster_.fillConvex(corners, 4, modulateFor(layer), BlendMode::Alpha);
}

void SceneRenderer::draw(const Label& label, const AffineTransform& nodeToPixels) {
  std::uint32_t modulate = modulateFor(label);
  for (const PlacedGlyph& placed : label.getGlyphs()) {
    const Glyph* glyph = placed.glyph;
    // Glyphs with no bitmap are skipped; the others keep their own places.
    if (!glyph || glyph->width <= 0 || glyph->height <= 0 || glyph->pixels.empty()) continue;
    float w = static_cast<float>(glyph->width), h = static_cast<float>(glyph->height);
    // Bitmap rows run top to bottom; the glyph's origin is its lower-left corner.
    Vertex corners[4] = {
        {nodeToPixels.apply(placed.origin), {0, h}},
        {nodeToPixels.apply(placed.origin + Vec2(w, 0)), {w, h}},
        {nodeToPixels.apply(placed.origin + Vec2(w, h)), {w, 0}},
        {nodeToPixels.apply(placed.origin + Vec2(0, h)), {0, 0}},
    };
    raster_.drawTexturedQuad(TextureView::whole(glyph->pixels.data(), glyph->width, glyph->height), corners,
                             modulate, BlendMode::Alpha);
  }
}

void SceneRenderer::draw(const ParticleSystem& system, const AffineTransform& nodeToPixels) {
  const Texture2D* texture = system.getTexture();
  // The opaque flag stays false here, even for a texture that reports itself opaque.
  TextureView view = texture && !texture->getPixels().empty()
                         ? TextureView::whole(texture->getPixels().data(), texture->getPixelsWide(),
                                              texture->getPixelsHigh())
                         : TextureView::whole(kWhiteTexels, 2, 2);
  if (texture) view.smooth = texture->isAntiAliased();
  float tw = static_cast<float>(view.width), th = static_cast<float>(view.height);
  std::uint8_t nodeOpacity = system.getDisplayedOpacity();
  BlendMode blend = blendModeFor(system.isBlendAdditive());
  for (const Particle& particle : system.getParticles()) {
    if (particle.size <= 0) continue;
    Color4B c = particle.color.toColor4B();
    // Computed in int before narrowing, so the product cannot overflow: 200 * 128 / 255 gives 100.
    auto alpha = static_cast<std::uint8_t>(c.a * nodeOpacity / 255);
    // With opacity-modify-rgb the colour is premultiplied by its alpha; without, rgb stays bright.
    std::uint32_t modulate = system.isOpacityModifyRGB() ? FrameBuffer::premultiply({c.r, c.g, c.b, alpha})
                                                         : FrameBuffer::pack(c.r, c.g, c.b, alpha);
    float half = particle.size / 2;
    float radians = -particle.rotation * std::numbers::pi_v<float> / 180.0f;  // clockwise degrees
    // Half the particle's side is folded into the axes, so each corner is the centre plus or minus
    // both. With size 10 and rotation 90, axisX is (0, -5) and axisY (5, 0), a clockwise quarter
    // turn with y up.
    float cs = std::cos(radians) * half, sn = std::sin(radians) * half;
    Vec2 axisX(cs, sn), axisY(-sn, cs);
    const Vec2& p = particle.position;
    Vertex corners[4] = {
        {nodeToPixels.apply(p - axisX - axisY), {0, th}},
        {nodeToPixels.apply(p + axisX - axisY), {tw, th}},
        {nodeToPixels.apply(p + axisX + axisY), {tw, 0}},
        {nodeToPixels.apply(p - axisX + axisY), {0, 0}},
    };
    raster_.drawTexturedQuad(view, corners, modulate, blend);
  }
}

}  // namespace engine
