/*
 * Checks the vertex grid of a grid node and the wave action that bends it. An action is run on a
 * node in a scene, frames are advanced to a known point in its duration, and vertices are compared
 * with their flat positions plus a sine offset. Other checks cover the shape left when the action
 * ends, a target that has no grid, and copying or reversing the action.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/actions/Waves.h"
#include "engine/scene/NodeGrid.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

using WavesTest = testsupport::EngineTest;

TEST_F(WavesTest, AGridCoversTheWindowAndStartsFlat) {
  NodeGrid* grid = NodeGrid::create();
  const Size window = director().getWinSize();
  EXPECT_EQ(grid->getGridRect(), Rect(Vec2(), window));
  grid->setGridSize(16, 12);
  EXPECT_FALSE(grid->isGridActive());
  EXPECT_EQ(grid->getOriginalVertex(0, 0), Vec2(0, 0));
  // Grid sizes count cells, so vertex indexes run from 0 up to and including the size: (16, 12) is
  // the far corner and (8, 6) the middle.
  EXPECT_EQ(grid->getOriginalVertex(16, 12), Vec2(window.width, window.height));
  EXPECT_EQ(grid->getOriginalVertex(8, 6), Vec2(window.width / 2, window.height / 2));
  EXPECT_EQ(grid->getVertex(8, 6), grid->getOriginalVertex(8, 6));
}

TEST_F(WavesTest, WavesMoveTheVerticesByTheDocumentedFormula) {
  struct Case {
    const char* name;
    bool horizontal;
    bool vertical;
  } cases[] = {{"horizontal", true, false}, {"vertical", false, true}, {"both", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene* scene = runScene();
    NodeGrid* grid = NodeGrid::create(Rect(0, 0, 320, 240));
    scene->addChild(grid);
    grid->runAction(Waves::create(2, Size(16, 12), 3, 20, c.horizontal, c.vertical));
    runFrames(61);  // the first step counts as time zero: 60 frames are half the duration
    ASSERT_TRUE(grid->isGridActive());
    EXPECT_EQ(grid->getGridColumns(), 16);
    EXPECT_EQ(grid->getGridRows(), 12);
    const float p = 0.5f;
    for (int j = 0; j <= 12; j += 3) {
      for (int i = 0; i <= 16; i += 4) {
        const Vec2 start = grid->getOriginalVertex(i, j);
        const float twoPi = 2 * std::numbers::pi_v<float>;
        // Horizontal waves move y by column and vertical ones move x by row. Three waves at half
        // time give 1.5 turns; column 4 adds 4 / 16, and sin of 1.75 turns is -1, so that vertex
        // drops by the full 20.
        const float dy = c.horizontal ? 20 * std::sin(twoPi * (3 * p + i / 16.f)) : 0;
        const float dx = c.vertical ? 20 * std::sin(twoPi * (3 * p + j / 12.f)) : 0;
        EXPECT_NEAR(grid->getVertex(i, j).x, start.x + dx, 0.05f);
        EXPECT_NEAR(grid->getVertex(i, j).y, start.y + dy, 0.05f);
      }
    }
    // Gives the next case a fresh director, since each pass runs a scene of its own.
    Director::resetForTesting();
  }
}

TEST_F(WavesTest, TheGridKeepsItsLastShapeAndANonGridTargetIsLeftAlone) {
  Scene* scene = runScene();
  NodeGrid* grid = NodeGrid::create();
  Node* plain = Node::create();
  scene->addChild(grid);
  scene->addChild(plain);
  grid->runAction(Waves::create(1, Size(4, 4), 2, 10, true, false));
  // A plain node has no grid to bend, so the action must say so in the log and do no harm.
  plain->runAction(Waves::create(1, Size(4, 4), 2, 10, true, false));
  EXPECT_TRUE(LogCapture::contains("NodeGrid"));
  runFor(2);
  EXPECT_EQ(grid->getNumberOfRunningActions(), 0u);
  EXPECT_TRUE(grid->isGridActive());
  // At the end the action stands at 2 full waves, and column 1 of 4 adds 0.25. The sine of 2.25
  // turns is 1, so y is 10; row 0 starts at 0, so the offset is the whole value.
  EXPECT_NEAR(grid->getVertex(1, 0).y, 10 * std::sin(2 * std::numbers::pi_v<float> * (2 + 0.25f)), 0.01f);
  grid->resetGrid();
  EXPECT_FALSE(grid->isGridActive());
  EXPECT_EQ(grid->getVertex(1, 0), grid->getOriginalVertex(1, 0));
  Waves* waves = Waves::create(1, Size(4, 4), 2, 10, true, false);
  // Waves have no reverse, and callers get null instead of an action.
  EXPECT_EQ(waves->reverse(), nullptr);
  Waves* copy = waves->clone();
  EXPECT_EQ(copy->getWaves(), 2u);
  EXPECT_FLOAT_EQ(copy->getAmplitude(), 10);
}

}  // namespace
