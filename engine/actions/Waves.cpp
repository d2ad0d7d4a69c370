/*
 * Ripples the vertices of a NodeGrid with a travelling sine wave. Starting the action sets the
 * grid's size, and each update reads the columns and rows back from the grid and rewrites the
 * whole set of vertices. Offsets are added to the original positions, not the current ones, so
 * they do not build up between frames.
 */
#include "engine/actions/Waves.h"

#include <cmath>
#include <numbers>

#include "engine/actions/ActionSupport.h"
#include "engine/base/Log.h"
#include "engine/scene/NodeGrid.h"

namespace engine {

Waves* Waves::create(float duration, const Size& gridSize, unsigned waves, float amplitude, bool horizontal,
                     bool vertical) {
  auto* action = new Waves();
  action->initWithDuration(checkedDuration("Waves", duration));
  action->gridSize_ = gridSize;
  action->waves_ = waves;
  action->amplitude_ = amplitude;
  action->horizontal_ = horizontal;
  action->vertical_ = vertical;
  action->autorelease();
  return action;
}

Waves* Waves::clone() const {
  return create(getDuration(), gridSize_, waves_, amplitude_, horizontal_, vertical_);
}

Waves* Waves::reverse() const {
  logNoReverse("Waves");
  return nullptr;
}

void Waves::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  auto* grid = dynamic_cast<NodeGrid*>(target);
  if (!grid) {
    // The base class has already been started, so on another node the action still runs its
    // course, with `update` returning early on the same failed cast.
    warn("Waves", "the waves effect runs only on a NodeGrid");
    return;
  }
  // The casts drop any fraction, so a width of 16.9 gives 16 columns.
  grid->setGridSize(static_cast<int>(gridSize_.width), static_cast<int>(gridSize_.height));
}

void Waves::update(float progress) {
  auto* grid = dynamic_cast<NodeGrid*>(getTarget());
  if (!grid) return;
  constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
  const int columns = grid->getGridColumns();
  const int rows = grid->getGridRows();
  const float phase = static_cast<float>(waves_) * progress;
  // Both loops include the upper bound because 16 columns of cells have 17 lines of vertices.
  for (int j = 0; j <= rows; ++j) {
    for (int i = 0; i <= columns; ++i) {
      Vec2 vertex = grid->getOriginalVertex(i, j);
      // With 2 waves at progress 0.25 the phase is 0.5; column 4 of 16 adds 0.25, and the sine of
      // three quarters of a turn is -1, so the vertex moves by minus the amplitude. The float cast
      // prevents an integer division, which would give 0 for every column but the last.
      if (horizontal_) vertex.y += amplitude_ * std::sin(kTwoPi * (phase + static_cast<float>(i) / columns));
      if (vertical_) vertex.x += amplitude_ * std::sin(kTwoPi * (phase + static_cast<float>(j) / rows));
      grid->setVertex(i, j, vertex);
    }
  }
}

}  // namespace engine
