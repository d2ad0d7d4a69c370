#pragma once

#include "engine/scene/ParticleSystem.h"

namespace engine {

// A ready-made endless rain falling from the top edge of the window, slightly slanted.
//
// Fixed settings: 900 particles; endless; 160 particles per second; gravity mode, gravity
// (6, -12); angle 265 (var 4); speed 140 (var 25); radial and tangential acceleration 0 (var 1);
// at (window width / 2, window height), position variance (window width / 2, 0); life 5 s
// (var 0.5); size 4 (var 1.5), the end size equal to the start; colour (0.75, 0.85, 1, 1) (var
// (0, 0, 0, 0.1)) fading to (0.75, 0.85, 1, 0.6) (no var); no spin; ordinary alpha blending; no
// texture.
//
//   auto* rain = ParticleRain::create();
//   rain->setTexture(TextureCache::getInstance()->addImage("rainDrop.png"));
class ParticleRain : public ParticleSystem {
 public:
  static constexpr int kDefaultTotalParticles = 900;

  static ParticleRain* create();
  static ParticleRain* createWithTotalParticles(int totalParticles);

  const char* kindName() const override { return "ParticleRain"; }

 protected:
  ParticleRain() = default;
  bool initWithTotalParticles(int totalParticles) override;
  friend class ParticleSystem;
};

}  // namespace engine
