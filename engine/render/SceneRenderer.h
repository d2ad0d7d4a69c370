#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/Rasterizer.h"

namespace engine {

class Node;
class Sprite;
class LayerColor;
class Label;
class ParticleSystem;

// Draws a node tree into a FrameBuffer from the nodes' own state.
//
// The walk follows the drawing order of the scene graph: for each visible node, its children with
// z < 0, the node itself, then its other children. Each node is drawn with its full transform
// composed with `worldToPixels`, the map from world points (y up) to frame pixels, and with its
// displayed colour and opacity. Kinds drawn: sprites, colour layers, labels and particle systems;
// other nodes only carry their children.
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

  // The map renderScreen uses: x scaled, y flipped so rows run top to bottom.
  static AffineTransform screenTransform(const Size& visibleSize, int frameWidth, int frameHeight);

 private:
  void visit(Node* node, const AffineTransform& parentToPixels);
  void drawNode(Node* node, const AffineTransform& nodeToPixels);
  void drawSprite(const Sprite& sprite, const AffineTransform& nodeToPixels);
  void drawLayerColor(const LayerColor& layer, const AffineTransform& nodeToPixels);
  void drawLabel(const Label& label, const AffineTransform& nodeToPixels);
  void drawParticles(const ParticleSystem& particles, const AffineTransform& nodeToPixels);

  Rasterizer raster_;
};

}  // namespace engine
