/*
 * Sets up the base particle system as a brief burst from the window's centre. Both factories end
 * in createInitialised, and the base init must succeed before the settings here are applied.
 */
#include "engine/scene/ParticleExplosion.h"

#include "engine/core/Director.h"

namespace engine {

ParticleExplosion* ParticleExplosion::create() {
  return createWithTotalParticles(kDefaultTotalParticles);
}

ParticleExplosion* ParticleExplosion::createWithTotalParticles(int totalParticles) {
  return createInitialised<ParticleExplosion>(totalParticles);
}

bool ParticleExplosion::initWithTotalParticles(int totalParticles) {
  if (!ParticleSystem::initWithTotalParticles(totalParticles)) return false;
  setDuration(0.1f);
  // Uses the same 0.1 s as the duration, so the two must change together: 500 particles give 5000
  // per second, 25 give 250.
  setEmissionRate(static_cast<float>(getTotalParticles()) / 0.1f);
  setEmitterMode(Mode::Gravity);
  setGravity(Vec2(0, -30));
  setAngle(90);
  // 90 plus or minus 180 spans the full circle.
  setAngleVar(180);
  setSpeed(90);
  setSpeedVar(40);
  const Size window = Director::getInstance()->getWinSize();
  setPosition(window.width / 2, window.height / 2);
  setLife(1.2f);
  setLifeVar(0.4f);
  setStartSize(14);
  setStartSizeVar(6);
  setEndSize(3);
  setEndSizeVar(2);
  setStartColor(Color4F(1, 0.85f, 0.4f, 1));
  setStartColorVar(Color4F(0.1f, 0.15f, 0.2f, 0));
  setEndColor(Color4F(1, 0.35f, 0.1f, 0));
  setEndColorVar(Color4F(0.1f, 0.1f, 0.1f, 0));
  return true;
}

}  // namespace engine
