// One frame of game logic (no drawing) for a scene of 2,000 nodes, each turning and moving for ever.
#include <benchmark/benchmark.h>

#include "engine/actions/MoveActions.h"
#include "engine/actions/RepeatActions.h"
#include "engine/actions/RotateActions.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/stage/Director.h"

namespace {

using namespace engine;

constexpr int kNodes = 2000;

Scene* buildScene(int nodes, bool withTimers) {
  Scene* scene = Scene::create();
  Layer* layer = Layer::create();
  scene->addChild(layer);
  for (int i = 0; i < nodes; ++i) {
    Node* node = Node::create();
    node->setContentSize({32, 32});
    node->setPosition({float(i % 50) * 16, float(i / 50) * 16});
    if (i % 2 == 0) {
      node->runAction(RepeatForever::create(RotateBy::create(2, 360)));
    } else {
      auto* there = MoveBy::create(1, {40, 0});
      node->runAction(RepeatForever::create(Sequence::create(there, there->reverse(), nullptr)));
    }
    if (withTimers) node->schedule([](float) {}, "tick", 0.5f);
    layer->addChild(node, i % 7, i);
  }
  return scene;
}

void runFrames(benchmark::State& state, bool withTimers) {
  LogCapture::setEcho(false);
  Director::resetForTesting();
  Director* director = Director::getInstance();
  director->runWithScene(buildScene(kNodes, withTimers));
  director->mainLoop(1.0f / 60);
  for (auto _ : state) director->mainLoop(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * kNodes);
  Director::resetForTesting();
}

void BM_FrameOf2000NodesWithActions(benchmark::State& state) {
  runFrames(state, false);
}
void BM_FrameOf2000NodesWithActionsAndTimers(benchmark::State& state) {
  runFrames(state, true);
}

}  // namespace

BENCHMARK(BM_FrameOf2000NodesWithActions);
BENCHMARK(BM_FrameOf2000NodesWithActionsAndTimers);
BENCHMARK_MAIN();
