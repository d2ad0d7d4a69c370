#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Action.h"

namespace engine {

// The waves grid effect: run on a NodeGrid, it ripples the grid over its duration.
//
// With p the progress (0..1), W the number of waves, A the amplitude (points) and a vertex that
// started at (x, y) in column i of C and row j of R, each frame sets the vertex to
//   horizontal waving: y + A sin(2 pi (W p + i / C))   (the ripple runs along the width)
//   vertical waving:   x + A sin(2 pi (W p + j / R))   (the ripple runs along the height)
// both when both are on. So each vertex bobs W times over the duration, and one whole wave spans
// the grid. The grid keeps its last shape when the action ends. Started on a node that is not a
// NodeGrid, it logs and does nothing.
//
//   grid->runAction(Waves::create(duration, Size(16, 12), wavesCount, amplitude, true, false));
class Waves : public ActionInterval {
 public:
  // `gridSize` in cells (columns x rows).
  static Waves* create(float duration, const Size& gridSize, unsigned waves, float amplitude, bool horizontal,
                       bool vertical);

  void startWithTarget(Node* target) override;
  void update(float progress) override;
  Waves* clone() const override;
  // None: logs and gives null.
  Waves* reverse() const override;

  const Size& getGridSize() const { return gridSize_; }
  unsigned getWaves() const { return waves_; }
  float getAmplitude() const { return amplitude_; }
  bool isHorizontal() const { return horizontal_; }
  bool isVertical() const { return vertical_; }

 private:
  Waves() = default;

  Size gridSize_;
  unsigned waves_ = 0;
  float amplitude_ = 0;
  bool horizontal_ = false;
  bool vertical_ = false;
};

}  // namespace engine
