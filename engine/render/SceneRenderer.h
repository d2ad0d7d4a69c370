#pragma once

#include "engine/base/Geometry.h"
#include "engine/platform/FrameBuffer.h"
#include "engine/render/Rasterizer.h"
#include "engine/scene/NodeVisitor.h"
#include "engine/scene/Sprite.h"

namespace engine {

// Draws a node tree into a FrameBuffer from the nodes' own state.
//
// The walk follows the drawing order of the scene graph: for each visible node, its children with
// z < 0, the node itself, then its other children. Each node is drawn with its full transform
// composed with `worldToPixels`, the map from world points (y up) to frame pixels, and with its
// displayed colour and opacity. Kinds drawn: sprites, colour layers, labels, particle systems,
// progress bars and nine-slice sprites; other nodes only carry their children. A clipping scroll
// view limits its subtree to its view rectangle; an active grid node draws its children into a
// picture first and then draws that picture stretched over its moved grid. Whatever lies under an
// opaque picture that hides the whole frame (a full-screen background) is not drawn at all.
//
// The renderer is the scene's NodeVisitor: each node hands itself to the visit of its kind, which
// draws it there (a new kind of node is drawn by a visit of its own). Render textures draw through
// the same walk: the program hands drawIntoPicture to Services::setNodeDrawer.
//
//   SceneRenderer renderer;
//   renderer.renderScreen(scene, frame, Size(852, 640));   // frame sized to the window in pixels
class SceneRenderer : private NodeVisitor {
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
  // Draws `node` into `picture` as a render texture draws it (renderDetached through the identity).
  static void drawIntoPicture(Node& node, FrameBuffer& picture);

 private:
  struct Clip {
    int x0, y0, x1, y1;
  };
  void setTarget(FrameBuffer* frame, const Clip& clip);
  // Runs `pass` (a walk) over `frame` twice: once to find what hides the whole frame, once to draw.
  template <typename Pass>
  void walkTwice(FrameBuffer& frame, Pass&& pass);
  // Places a visible node and hands it to the visit of its kind.
  void walk(const Node& node, const AffineTransform& parentToPixels);

  // --- NodeVisitor: each kind where the walk reaches it (at nodeToPixels_) --------------------
  void visit(const Node& node) override;
  void visit(const Sprite& sprite) override;
  void visit(const LayerColor& layer) override;
  void visit(const Label& label) override;
  void visit(const ParticleSystem& particles) override;
  void visit(const ProgressTimer& bar) override;
  void visit(const Scale9Sprite& slices) override;
  void visit(const ScrollView& view) override;
  void visit(const NodeGrid& grid) override;

  // The node's children in drawing order around its own place: those below z 0, `self`, the rest.
  template <typename Self>
  void walkAround(const Node& node, const AffineTransform& nodeToPixels, Self&& self);
  // The node's subtree, the node drawn in its place by the draw of its kind. These take the
  // transform by value: the walk below them moves nodeToPixels_ on.
  template <typename Kind>
  void walkTree(const Kind& node, AffineTransform nodeToPixels);
  void walkClipped(const ScrollView& view, AffineTransform nodeToPixels);
  void walkGrid(const NodeGrid& grid, AffineTransform nodeToPixels);

  // What hides the whole target: an opaque, untinted, upright picture; no other kind.
  bool hidesFrame(const Node&, const AffineTransform&) const { return false; }
  bool hidesFrame(const Sprite& sprite, const AffineTransform& nodeToPixels) const;
  // One kind's own pixels; a plain node has none.
  void draw(const Node&, const AffineTransform&) {}
  void draw(const Sprite& sprite, const AffineTransform& nodeToPixels);
  void draw(const LayerColor& layer, const AffineTransform& nodeToPixels);
  void draw(const Label& label, const AffineTransform& nodeToPixels);
  void draw(const ParticleSystem& particles, const AffineTransform& nodeToPixels);
  void draw(const ProgressTimer& bar, const AffineTransform& nodeToPixels);
  void draw(const Scale9Sprite& slices, const AffineTransform& nodeToPixels);
  void drawQuad(const Texture2D* texture, const Sprite::Quad& quad, const AffineTransform& nodeToPixels,
                std::uint32_t modulate, BlendMode blend);

  Rasterizer raster_;
  FrameBuffer* target_ = nullptr;
  Clip clip_{};
  FrameBuffer gridPicture_;
  AffineTransform nodeToPixels_;  // of the node being handed to its visit
  // Each walk counts the nodes it would draw; the measuring walk finds the first one worth drawing.
  bool measuring_ = false;
  std::size_t drawCounter_ = 0;
  std::size_t firstShown_ = 0;
  bool covered_ = false;       // the measuring walk found a picture that hides the whole frame
  bool clearsScreen_ = false;  // the next walk draws a screen: black under what does not hide it
  int clipDepth_ = 0;          // inside a clipped view: nothing there hides the frame
};

}  // namespace engine
