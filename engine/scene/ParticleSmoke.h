#pragma once

#include "engine/scene/ParticleSystem.h"

namespace engine {

// A ready-made endless plume of smoke rising from a short line.
//
// Fixed settings: 180 particles; endless; an emission rate of total / life (36 per second), so the
// plume stays full; gravity mode, no gravity; angle 90 (var 8); speed 22 (var 8); no radial or
// tangential acceleration; at (window width / 2, 0), position variance (18, 0); life 5 s (var 1);
// size 36 (var 8) growing to 60 (var 10); colour (0.75, 0.75, 0.75, 0.9) (var (0.05, 0.05, 0.05,
// 0.1)) fading to (0.35, 0.35, 0.35, 0) (no var); no spin; ordinary alpha blending; no texture.
//
//   auto* smoke = ParticleSmoke::create();
//   smoke->setTexture(TextureCache::getInstance()->addImage("smoke.png"));
class ParticleSmoke : public ParticleSystem {
 public:
  static constexpr int kDefaultTotalParticles = 180;

  static ParticleSmoke* create();
  static ParticleSmoke* createWithTotalParticles(int totalParticles);

  const char* kindName() const override { return "ParticleSmoke"; }

 protected:
  ParticleSmoke() = default;
  bool initWithTotalParticles(int totalParticles) override;
  friend class ParticleSystem;
};

}  // namespace engine
