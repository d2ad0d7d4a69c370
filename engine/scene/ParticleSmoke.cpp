/*
 * Sets up the base particle system as an endless plume rising from the middle of the window's
 * bottom edge. The emission rate follows from the particle count, so the base init has to run
 * first.
 */
#include "engine/scene/ParticleSmoke.h"

#include "engine/core/Director.h"

namespace engine {

namespace {
// Shared by the mean life and the emission rate, keeping rate x life equal to the count: 180 / 5 =
// 36 per second.
constexpr float kLife = 5;
}

ParticleSmoke* ParticleSmoke::create() {
  return createWithTotalParticles(kDefaultTotalParticles);
}

ParticleSmoke* ParticleSmoke::createWithTotalParticles(int totalParticles) {
  return createInitialised<ParticleSmoke>(totalParticles);
}

bool ParticleSmoke::initWithTotalParticles(int totalParticles) {
  if (!ParticleSystem::initWithTotalParticles(totalParticles)) return false;
  setDuration(kDurationInfinity);
  setEmissionRate(static_cast<float>(getTotalParticles()) / kLife);
  setEmitterMode(Mode::Gravity);
  setAngle(90);
  setAngleVar(8);
  setSpeed(22);
  setSpeedVar(8);
  setPosition(Director::getInstance()->getWinSize().width / 2, 0);
  setPosVar(Vec2(18, 0));
  setLife(kLife);
  setLifeVar(1);
  setStartSize(36);
  setStartSizeVar(8);
  setEndSize(60);
  setEndSizeVar(10);
  setStartColor(Color4F(0.75f, 0.75f, 0.75f, 0.9f));
  setStartColorVar(Color4F(0.05f, 0.05f, 0.05f, 0.1f));
  // Alpha ends at 0 with no variance, so a puff has faded out completely when its life ends.
  setEndColor(Color4F(0.35f, 0.35f, 0.35f, 0));
  setEndColorVar(Color4F(0, 0, 0, 0));
  return true;
}

}  // namespace engine
