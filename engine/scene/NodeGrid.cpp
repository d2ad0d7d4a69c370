/*
 * Keeps one lattice in two forms: the moved vertices, stored in an array, and the flat ones,
 * computed on demand from the rectangle and cell counts. Changing the rectangle or the counts ends
 * in resetGrid, which resizes the array and discards any deformation. Moving a vertex marks the
 * grid active until the next reset.
 */
#include "engine/scene/NodeGrid.h"

#include <algorithm>

#include "engine/scene/Services.h"

namespace engine {

NodeGrid* NodeGrid::create() {
  return create(Rect(Vec2(), Services::winSize()));
}

NodeGrid* NodeGrid::create(const Rect& gridRect) {
  auto* grid = new NodeGrid();
  return finishCreate(grid, grid->initWithGridRect(gridRect));
}

bool NodeGrid::initWithGridRect(const Rect& gridRect) {
  if (!Node::init()) return false;
  // Also gives vertices_ its first contents; until this runs the array is empty and indexOf's
  // clamped result would still be out of bounds.
  setGridRect(gridRect);
  return true;
}

void NodeGrid::describe(ValueMap& fields) const {
  Node::describe(fields);
  fields["gridColumns"] = Value(columns_);
  fields["gridRows"] = Value(rows_);
  fields["gridActive"] = Value(active_);
}

void NodeGrid::setGridRect(const Rect& rect) {
  gridRect_ = rect;
  resetGrid();
}

void NodeGrid::setGridSize(int columns, int rows) {
  columns_ = std::max(1, columns);
  rows_ = std::max(1, rows);
  resetGrid();
}

std::size_t NodeGrid::indexOf(int i, int j) const {
  i = std::clamp(i, 0, columns_);
  j = std::clamp(j, 0, rows_);
  // A row holds one more vertex than it has cells: with 16 x 12 cells, (3, 2) is 2 x 17 + 3 = 37.
  return static_cast<std::size_t>(j) * (columns_ + 1) + i;
}

Vec2 NodeGrid::getOriginalVertex(int i, int j) const {
  i = std::clamp(i, 0, columns_);
  j = std::clamp(j, 0, rows_);
  return gridRect_.origin + Vec2(gridRect_.size.width * static_cast<float>(i) / columns_,
                                 gridRect_.size.height * static_cast<float>(j) / rows_);
}

Vec2 NodeGrid::getVertex(int i, int j) const {
  return vertices_[indexOf(i, j)];
}

void NodeGrid::setVertex(int i, int j, Vec2 position) {
  vertices_[indexOf(i, j)] = position;
  active_ = true;
}

void NodeGrid::resetGrid() {
  vertices_.resize(static_cast<std::size_t>(columns_ + 1) * (rows_ + 1));
  for (int j = 0; j <= rows_; ++j) {
    for (int i = 0; i <= columns_; ++i) vertices_[indexOf(i, j)] = getOriginalVertex(i, j);
  }
  active_ = false;
}

}  // namespace engine
