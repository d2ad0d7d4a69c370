#pragma once

#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/NodeVisitor.h"

namespace engine {

// A node that draws its children through a deformable grid: a grid effect (such as the Waves
// action run on this node) moves the grid's vertices, and the picture of the children is drawn
// stretched over the moved grid.
//
// The grid covers `getGridRect()` in the node's own space (by default the window: (0, 0) to the
// window size) and has columns x rows cells, so (columns + 1) x (rows + 1) vertices, numbered from
// the lower-left corner: vertex (i, j) starts at gridRect.origin + (i x width / columns,
// j x height / rows). While no effect has moved it the grid is flat and inactive.
//
//   auto* grid = NodeGrid::create();
//   grid->addChild(sprite);
//   grid->runAction(Waves::create(10, Size(16, 12), 4, 20, true, false));
//
// A renderer draws an inactive grid's children as usual. For an active grid it draws the children
// into a picture of the grid rectangle, then draws every cell of that picture as a quad whose
// corners are the cell's vertices as moved (`getVertex`), texturing it from where the vertices
// started (`getOriginalVertex`).
class NodeGrid : public Node {
 public:
  static NodeGrid* create();
  static NodeGrid* create(const Rect& gridRect);

  const char* kindName() const override { return "NodeGrid"; }
  void accept(NodeVisitor& visitor) const override { visitor.visit(*this); }
  void describe(ValueMap& fields) const override;

  // --- The grid ---------------------------------------------------------------------------
  void setGridRect(const Rect& rect);
  const Rect& getGridRect() const { return gridRect_; }
  // At least 1 x 1; resets the grid to flat.
  void setGridSize(int columns, int rows);
  int getGridColumns() const { return columns_; }
  int getGridRows() const { return rows_; }

  // --- Vertices (i: column 0..columns, j: row 0..rows) ------------------------------------
  Vec2 getOriginalVertex(int i, int j) const;
  Vec2 getVertex(int i, int j) const;
  // Moves one vertex and makes the grid active.
  void setVertex(int i, int j, Vec2 position);
  // Back to flat and inactive.
  void resetGrid();
  bool isGridActive() const { return active_; }

 protected:
  NodeGrid() = default;
  bool initWithGridRect(const Rect& gridRect);

 private:
  std::size_t indexOf(int i, int j) const;

  Rect gridRect_;
  int columns_ = 1;
  int rows_ = 1;
  std::vector<Vec2> vertices_;  // row by row from the bottom
  bool active_ = false;
};

}  // namespace engine
