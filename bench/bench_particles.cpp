// One frame of particle simulation: four endless emitters holding 1,000 particles each (the size
// of the four fireworks bursts), in gravity mode with radial and tangential acceleration.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/ParticleSystem.h"

using namespace engine;

namespace {

RefPtr<ParticleSystem> fullEmitter(int total) {
  RefPtr<ParticleSystem> system = ParticleSystem::createWithTotalParticles(total);
  system->setDuration(ParticleSystem::kDurationInfinity);
  system->setLife(1.4f);
  system->setLifeVar(0.4f);
  system->setEmissionRate(total / 1.0f);
  system->setAngle(90);
  system->setAngleVar(360);
  system->setSpeed(60);
  system->setSpeedVar(60);
  system->setGravity(Vec2(0, -50));
  system->setRadialAccel(5);
  system->setTangentialAccel(5);
  system->setStartSize(13);
  system->setStartSizeVar(4);
  system->setStartColor(Color4F(1, 1, 0, 1));
  system->setStartColorVar(Color4F(0.5f, 0.5f, 0.5f, 0));
  system->setEndColor(Color4F(1, 0, 0, 0));
  system->setStartSpin(0);
  system->setEndSpin(360);
  // Fill it: a burst of emission, then one second of frames.
  system->setEmissionRate(total * 60.f);
  system->update(1 / 60.f);
  system->setEmissionRate(total / 1.0f);
  for (int frame = 0; frame < 60; ++frame) system->update(1 / 60.f);
  return system;
}

void BM_FourEmittersOfAThousand(benchmark::State& state) {
  std::vector<RefPtr<ParticleSystem>> systems;
  for (int i = 0; i < 4; ++i) systems.push_back(fullEmitter(1000));
  std::size_t particles = 0;
  for (auto _ : state) {
    particles = 0;
    for (auto& system : systems) {
      system->update(1 / 60.f);
      particles += system->getParticleCount();
    }
    benchmark::DoNotOptimize(particles);
  }
  state.counters["particles"] = static_cast<double>(particles);
}
BENCHMARK(BM_FourEmittersOfAThousand);

}  // namespace

BENCHMARK_MAIN();
