/*
 * Sets up the base particle system as endless rain along the window's top edge. The window size is
 * read once, during init, so the emitter's place and width are fixed from then on.
 */
#include "engine/scene/ParticleRain.h"

#include "engine/scene/Services.h"

namespace engine {

ParticleRain* ParticleRain::create() {
  return createWithTotalParticles(kDefaultTotalParticles);
}

ParticleRain* ParticleRain::createWithTotalParticles(int totalParticles) {
  return createInitialised<ParticleRain>(totalParticles);
}

bool ParticleRain::initWithTotalParticles(int totalParticles) {
  if (!ParticleSystem::initWithTotalParticles(totalParticles)) return false;
  setDuration(kDurationInfinity);
  // Independent of the particle count: at 160 per second and a 5 s mean life about 800 drops are
  // alive, under the default 900.
  setEmissionRate(160);
  setEmitterMode(Mode::Gravity);
  setGravity(Vec2(6, -12));
  setAngle(265);
  setAngleVar(4);
  setSpeed(140);
  setSpeedVar(25);
  setRadialAccelVar(1);
  setTangentialAccelVar(1);
  const Size window = Services::winSize();
  setPosition(window.width / 2, window.height);
  // Half the width either side of the centre reaches from 0 to the full width.
  setPosVar(Vec2(window.width / 2, 0));
  setLife(5);
  setLifeVar(0.5f);
  setStartSize(4);
  setStartSizeVar(1.5f);
  setEndSize(kStartSizeEqualToEndSize);
  setStartColor(Color4F(0.75f, 0.85f, 1, 1));
  setStartColorVar(Color4F(0, 0, 0, 0.1f));
  setEndColor(Color4F(0.75f, 0.85f, 1, 0.6f));
  setEndColorVar(Color4F(0, 0, 0, 0));
  return true;
}

}  // namespace engine
