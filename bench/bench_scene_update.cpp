// One frame of game logic (no drawing) for a scene of 20,000 nodes, each turning or gliding for
// ever, with and without a timer on every node. Frames are timed one by one: the benchmark's time
// is the mean frame, `frame_ms` the median and `busiest_frame_ms` the slowest moment of the
// two-second cycle the actions repeat (the median of that frame's repeats, so that a frame another
// process interrupted does not count). `frame_copy_ms` is the copy of one frame of the window's
// size (852 x 640 pixels), timed by turns with the frames as a yardstick of the machine's speed at
// that moment. After the timed frames every node is checked: its action ran all along.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "BenchTiming.h"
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

constexpr int kNodes = 20000;
constexpr float kFrame = 1.0f / 60;
constexpr int kCycleFrames = 120;  // the gliders' there and back; the turners' turn
constexpr float kTurnDegreesPerSecond = 180;
constexpr float kGlide = 40;  // points, one way in one second
constexpr float kTimerInterval = 0.5f;
constexpr int kWindowPixels = 852 * 640;

struct Frames {
  Scene* scene = nullptr;
  std::vector<Node*> nodes;
  std::vector<Vec2> starts;
  std::vector<int> timerTicks;  // per node
};

// Even nodes turn, odd ones glide there and back.
bool isTurner(int index) {
  return index % 2 == 0;
}

void buildScene(Frames& frames, bool withTimers) {
  frames.scene = Scene::create();
  Layer* layer = Layer::create();
  frames.scene->addChild(layer);
  for (int i = 0; i < kNodes; ++i) {
    Node* node = Node::create();
    node->setContentSize({32, 32});
    node->setPosition({float(i % 50) * 16, float(i / 50) * 16});
    if (isTurner(i)) {
      node->runAction(RepeatForever::create(RotateBy::create(2, 2 * kTurnDegreesPerSecond)));
    } else {
      auto* there = MoveBy::create(1, {kGlide, 0});
      node->runAction(RepeatForever::create(Sequence::create(there, there->reverse(), nullptr)));
    }
    frames.timerTicks.push_back(0);
    if (withTimers) node->schedule([&frames, i](float) { ++frames.timerTicks[i]; }, "tick", kTimerInterval);
    layer->addChild(node, i % 7, i);
    frames.nodes.push_back(node);
    frames.starts.push_back(node->getPosition());
  }
}

// Where a glider stands after `seconds` of its there and back.
float glideOffset(double seconds) {
  double phase = std::fmod(seconds, 2.0);
  return static_cast<float>(kGlide * (phase < 1 ? phase : 2 - phase));
}

// Every node still runs its action and stands where `seconds` of it put it; the timers fired as
// often as those seconds ask. Empty when so, else what is wrong.
std::string whatDidNotRun(const Frames& frames, double seconds, bool withTimers) {
  // The clock is the turners' own: the float sums of the frames' times drift from seconds x 60.
  double turned = frames.nodes[0]->getRotation() / kTurnDegreesPerSecond;
  if (std::abs(turned - seconds) > 0.01) return "the first node turned for " + std::to_string(turned) + " s";
  for (int i = 0; i < kNodes; ++i) {
    const Node* node = frames.nodes[i];
    if (node->getNumberOfRunningActions() != 1) return "node " + std::to_string(i) + " lost its action";
    bool inPlace = isTurner(i)
                       ? std::abs(node->getRotation() / kTurnDegreesPerSecond - turned) < 1e-3
                       : std::abs(node->getPositionX() - frames.starts[i].x - glideOffset(turned)) < 0.05f;
    if (!inPlace) return "node " + std::to_string(i) + " is not where its action puts it";
  }
  const int ticks = static_cast<int>(seconds / kTimerInterval);
  for (int i = 0; withTimers && i < kNodes; ++i) {
    if (std::abs(frames.timerTicks[i] - ticks) > 1)
      return "the timer of node " + std::to_string(i) + " fired " + std::to_string(frames.timerTicks[i]) +
             " times";
  }
  return {};
}

void runFrames(benchmark::State& state, bool withTimers) {
  LogCapture::setEcho(false);
  Director::resetForTesting();
  Director* director = Director::getInstance();
  Frames frames;
  buildScene(frames, withTimers);
  director->runWithScene(frames.scene);
  director->mainLoop(kFrame);  // the scene comes on stage; its actions start

  std::vector<std::uint32_t> window(kWindowPixels, 0x80402010u), copy(kWindowPixels);
  std::vector<double> frameMs, copyMs;
  std::vector<std::vector<double>> byMoment(kCycleFrames);
  long framesRun = 1;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    director->mainLoop(kFrame);
    double ms = millisecondsSince(start);
    state.SetIterationTime(ms / 1000);
    frameMs.push_back(ms);
    byMoment[framesRun % kCycleFrames].push_back(ms);
    ++framesRun;
    // By turns with the frames, one copy a cycle, so that the copies disturb few frames' caches.
    if (framesRun % kCycleFrames == 0) {
      start = std::chrono::steady_clock::now();
      std::memcpy(copy.data(), window.data(), window.size() * sizeof(std::uint32_t));
      benchmark::ClobberMemory();
      copyMs.push_back(millisecondsSince(start));
    }
  }
  double busiest = 0;
  for (const std::vector<double>& repeats : byMoment) busiest = std::max(busiest, median(repeats));
  state.counters["frame_ms"] = median(frameMs);
  state.counters["busiest_frame_ms"] = busiest;
  state.counters["frame_copy_ms"] = median(copyMs);
  std::string fault = whatDidNotRun(frames, (framesRun - 1) * double{kFrame}, withTimers);
  if (!fault.empty()) state.SkipWithError(fault.c_str());
  Director::resetForTesting();
}

void BM_FrameOf20000NodesWithActions(benchmark::State& state) {
  runFrames(state, false);
}
void BM_FrameOf20000NodesWithActionsAndTimers(benchmark::State& state) {
  runFrames(state, true);
}

}  // namespace

// At least ten two-second cycles, so that every moment of the cycle has repeats.
BENCHMARK(BM_FrameOf20000NodesWithActions)->UseManualTime()->MinTime(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameOf20000NodesWithActionsAndTimers)
    ->UseManualTime()
    ->MinTime(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
