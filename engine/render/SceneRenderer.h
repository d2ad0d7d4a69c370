#pragma once

#include "engine/base/Geometry.h"
#include "engine/platform/FrameBuffer.h"
#include "engine/render/Rasterizer.h"
#include "engine/scene/Sprite.h"

namespace engine {

class Node;
class LayerColor;
class Label;
class ParticleSystem;
class ProgressTimer;
class Scale9Sprite;
class ScrollView;
class NodeGrid;

// Draws a node tree into a FrameBuffer from the nodes' own state.
//
// The walk follows the drawing order of the scene graph: for each visible node, its children with
// z < 0, the node itself, then its other children. Each node is drawn with its full transform
// composed with `worldToPixels`, the map from world points (y up) to frame pixels, and with its
// displayed colour and opacity. Kinds drawn: sprites, colour layers, labels, particle systems,
// progress bars and nine-slice sprites; other nodes only carry their children. A clipping scroll
// view limits its subtree to its view rectangle; an active grid node draws its children into a
// picture first and then draws that picture stretched over its moved grid. Render textures draw
// through the same walk (installRenderTextureDrawer). Whatever lies under an opaque picture that
// hides the whole frame (a full-screen background) is not drawn at all.
//
//   SceneRenderer renderer;
//   renderer.renderScreen(scene, frame, Size(852, 640));   // frame sized to the window in pixels
class SceneRenderer {
 public:
  // Clears `frame` to black and draws `root` with the world's visible area stretched over it:
  // world (0, 0) at the frame's bottom-left corner, `visibleSize` at its top-right corner.
  void renderScreen(Node* root, FrameBuffer& frame, const Size& visibleSize);
  // Draws `root` into `frame` through the given transform, over what the frame holds.
  void render(Node* root, FrameBuffer& frame, const AffineTransform& worldToPixels);

  // Draws `root` placed by its own transform in `frame` as if its parent's lower-left corner were
  // the frame's origin, through `parentToPixels` (render textures: identity, rows bottom-up).
  void renderDetached(Node* root, FrameBuffer& frame, const AffineTransform& parentToPixels);

  // The map renderScreen uses: x scaled, y flipped so rows run top to bottom.
  static AffineTransform screenTransform(const Size& visibleSize, int frameWidth, int frameHeight);
  // Makes RenderTexture::drawNode draw through this renderer.
  static void installRenderTextureDrawer();

 private:
  struct Clip {
    int x0, y0, x1, y1;
  };
  void setTarget(FrameBuffer* frame, const Clip& clip);
  // Runs `walk` over `frame` twice: once to find what hides the whole frame, once to draw.
  template <typename Walk>
  void walkTwice(FrameBuffer& frame, Walk&& walk);
  void visit(Node* node, const AffineTransform& parentToPixels);
  void drawNode(Node& node, const AffineTransform& nodeToPixels);
  // An opaque, untinted, upright picture that hides the whole target.
  bool coversFrame(Node& node, const AffineTransform& nodeToPixels) const;
  void drawLayerColor(const LayerColor& layer, const AffineTransform& nodeToPixels);
  void drawLabel(const Label& label, const AffineTransform& nodeToPixels);
  void drawParticles(const ParticleSystem& particles, const AffineTransform& nodeToPixels);
  void drawQuad(const Texture2D* texture, const Sprite::Quad& quad, const AffineTransform& nodeToPixels,
                std::uint32_t modulate, BlendMode blend);
  void visitChildren(Node& node, const AffineTransform& nodeToPixels, bool drawSelf);
  void visitClipped(ScrollView& view, const AffineTransform& nodeToPixels);
  void visitGrid(NodeGrid& grid, const AffineTransform& nodeToPixels);

  Rasterizer raster_;
  FrameBuffer* target_ = nullptr;
  Clip clip_{};
  FrameBuffer gridPicture_;
  // Each walk counts the nodes it would draw; the measuring walk finds the first one worth drawing.
  bool measuring_ = false;
  std::size_t drawCounter_ = 0;
  std::size_t firstShown_ = 0;
  bool covered_ = false;       // the measuring walk found a picture that hides the whole frame
  bool clearsScreen_ = false;  // the next walk draws a screen: black under what does not hide it
  int clipDepth_ = 0;          // inside a clipped view: nothing there hides the frame
};

}  // namespace engine
