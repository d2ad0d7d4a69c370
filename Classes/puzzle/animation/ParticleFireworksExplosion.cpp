/*
 * Configures a gravity particle system that throws out its whole stock in one short burst. Both
 * create functions end in the two-argument initWithTotalParticles, and getRepeatAction supplies an
 * action that fires the same emitter again through resetSystem.
 */
#include "puzzle/animation/ParticleFireworksExplosion.h"

#include "engine/actions/CallFuncActions.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RepeatActions.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/scene/Texture2D.h"

ParticleFireworksExplosion* ParticleFireworksExplosion::create(engine::Texture2D* texture) {
  auto* burst = new ParticleFireworksExplosion();
  return finishCreate(burst, burst->init(texture));
}

ParticleFireworksExplosion* ParticleFireworksExplosion::createWithTotalParticles(int count,
                                                                                 engine::Texture2D* texture) {
  auto* burst = new ParticleFireworksExplosion();
  return finishCreate(burst, burst->initWithTotalParticles(count, texture));
}

bool ParticleFireworksExplosion::init(engine::Texture2D* texture) {
  return initWithTotalParticles(kDefaultTotalParticles, texture);
}

bool ParticleFireworksExplosion::initWithTotalParticles(int count, engine::Texture2D* texture) {
  if (!ParticleSystem::initWithTotalParticles(count)) return false;
  setDuration(kDuration);
  setEmitterMode(Mode::Gravity);
  setGravity({0, -50});
  setRadialAccel(0);
  setRadialAccelVar(0);
  // With a variance equal to the speed, sparks leave at 0 to 120, which fills the burst instead of
  // forming a ring; the angle variance covers the full circle.
  setSpeed(60);
  setSpeedVar(60);
  setAngle(90);
  setAngleVar(360);
  const engine::Size window = engine::Director::getInstance()->getWinSize();
  setPosition(window.width / 2, window.height / 2);
  setPosVar({10, 10});
  setLife(kLife);
  setLifeVar(0.4f);
  setStartSize(13);
  setStartSizeVar(4);
  setEndSize(kStartSizeEqualToEndSize);
  setStartColor({1, 1, 1, 1});
  setStartColorVar({0, 0, 0, 0});
  setEndColor({1, 1, 1, 1});
  setEndColorVar({0, 0, 0, 0});
  setTotalParticles(count);
  // The rate is chosen so that the full count leaves within the duration: 1000 particles in 0.1 s
  // make 10000 a second.
  setEmissionRate(static_cast<float>(count) / kDuration);
  if (texture) setTexture(texture);
  setBlendAdditive(true);
  return true;
}

engine::Action* ParticleFireworksExplosion::getRepeatAction(int a, int b) {
  // The life is read once, here, so a later setLife does not change an action already built.
  // Bursts follow each other every unit x (a + b) s and a only shifts the first: with the default
  // life, 2 and 3 fire after 1.4 s, then every 3.5 s.
  const float unit = getLife() - kRepeatShift;
  return engine::RepeatForever::create(
      engine::Sequence::create(engine::DelayTime::create(unit * static_cast<float>(a)),
                               engine::CallFunc::create([this] { resetSystem(); }),
                               engine::DelayTime::create(unit * static_cast<float>(b))));
}
