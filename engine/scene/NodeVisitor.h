#pragma once

namespace engine {

class Label;
class LayerColor;
class Node;
class NodeGrid;
class ParticleSystem;
class ProgressTimer;
class Scale9Sprite;
class ScrollView;
class Sprite;

// Something that treats each kind of node in its own way as it walks the scene graph: the renderer
// draws through one (SceneRenderer). A node hands itself to the visit made for its kind
// (`node.accept(visitor)`), so the visitor never asks a node what it is.
//
// Every kind that is drawn, or that changes how its children are drawn (a clipping scroll view, a
// grid), overrides Node::accept to call its own visit below; every other kind is visited as a
// Node, and so is a kind made from a drawn one unless it overrides accept again (a sprite of the
// game's is drawn as a sprite). A new drawn kind overrides accept and gets a visit of its own here,
// which every visitor then has to give: none can pass it over unseen.
class NodeVisitor {
 public:
  // A node that draws nothing itself and only carries its children.
  virtual void visit(const Node& node) = 0;
  virtual void visit(const Sprite& sprite) = 0;
  virtual void visit(const LayerColor& layer) = 0;
  virtual void visit(const Label& label) = 0;
  virtual void visit(const ParticleSystem& particles) = 0;
  virtual void visit(const ProgressTimer& bar) = 0;
  virtual void visit(const Scale9Sprite& slices) = 0;
  virtual void visit(const ScrollView& view) = 0;
  virtual void visit(const NodeGrid& grid) = 0;

 protected:
  ~NodeVisitor() = default;
};

}  // namespace engine
