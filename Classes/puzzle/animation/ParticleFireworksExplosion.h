#pragma once

#include "engine/actions/Action.h"
#include "engine/scene/ParticleSystem.h"

namespace engine {
class Texture2D;
}

// One burst of sparks: 0.1 s of emission at the window centre, sparks flying out in every
// direction, falling a little and fading over about 1.4 s, their light added to what is behind.
// A burst fires once when it enters the stage; `resetSystem` fires it again.
//
//   auto* burst = ParticleFireworksExplosion::createWithTotalParticles(1000, texture);
//   burst->setPosition(x, y);
//   burst->runAction(burst->getRepeatAction(1, 4));   // again every 3.5 s, first after 0.7 s
//   host->addChild(burst, z);
class ParticleFireworksExplosion : public engine::ParticleSystem {
 public:
  static constexpr int kDefaultTotalParticles = 1500;
  static constexpr float kDuration = 0.1f;
  static constexpr float kLife = 1.4f;
  // The unit of getRepeatAction: the life less 0.7 s.
  static constexpr float kRepeatShift = 0.7f;

  static ParticleFireworksExplosion* create(engine::Texture2D* texture);
  static ParticleFireworksExplosion* createWithTotalParticles(int count, engine::Texture2D* texture);
  const char* kindName() const override { return "ParticleFireworksExplosion"; }

  // For ever: a pause of (life - 0.7) x a s, the burst fires again, a pause of (life - 0.7) x b s.
  engine::Action* getRepeatAction(int a, int b);

 protected:
  ParticleFireworksExplosion() = default;
  using engine::ParticleSystem::init;
  bool init(engine::Texture2D* texture);
  using engine::ParticleSystem::initWithTotalParticles;
  virtual bool initWithTotalParticles(int count, engine::Texture2D* texture);
};
