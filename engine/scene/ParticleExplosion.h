#pragma once

#include "engine/scene/ParticleSystem.h"

namespace engine {

// A ready-made one-shot burst of sparks from one point, in every direction.
//
// Fixed settings: 500 particles; duration 0.1 s with an emission rate of total / duration, so the
// whole count leaves in the first frames; gravity mode, gravity (0, -30); angle 90 (var 180);
// speed 90 (var 40); no radial or tangential acceleration; radius mode (when switched on) with
// start radius 0, end radius equal to the start and no rotation; at the window centre, no
// position variance; life 1.2 s (var 0.4); size 14 (var 6) shrinking to 3 (var 2); colour
// (1, 0.85, 0.4, 1) (var (0.1, 0.15, 0.2, 0)) turning to (1, 0.35, 0.1, 0) (var (0.1, 0.1, 0.1, 0));
// no spin; ordinary alpha blending; no texture.
//
//   auto* burst = ParticleExplosion::createWithTotalParticles(25);
//   burst->setAutoRemoveOnFinish(true);
class ParticleExplosion : public ParticleSystem {
 public:
  static constexpr int kDefaultTotalParticles = 500;

  static ParticleExplosion* create();
  static ParticleExplosion* createWithTotalParticles(int totalParticles);

  const char* kindName() const override { return "ParticleExplosion"; }

 protected:
  ParticleExplosion() = default;
  bool initWithTotalParticles(int totalParticles) override;
  friend class ParticleSystem;
};

}  // namespace engine
