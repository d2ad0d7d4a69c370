/*
 * Simulates an emitter's particles on the CPU. Each update ages the packed particles_ vector,
 * emits new particles while active_ holds, moves the duration clock and at last may detach the
 * node. initParticle turns the settings into a starting state plus per-second deltas, and advance
 * applies those deltas, so a changed setting mostly reaches later births only. The exceptions are
 * mode_, gravity_ and, in gravity mode, sourcePosition_, which advance reads every frame.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Texture2D.h"

namespace engine {

namespace {

float vary(float value, float variance) {
  return value + variance * randomMinus1To1();
}

// Each channel draws its own random number, so a variance can shift the hue as well as the
// brightness.
Color4F varyColor(const Color4F& color, const Color4F& variance) {
  return Color4F(vary(color.r, variance.r), vary(color.g, variance.g), vary(color.b, variance.b),
                 vary(color.a, variance.a))
      .clamped();
}

float radians(float degrees) {
  return degrees * std::numbers::pi_v<float> / 180.f;
}

}  // namespace

ParticleSystem* ParticleSystem::createWithTotalParticles(int totalParticles) {
  return createInitialised<ParticleSystem>(totalParticles);
}

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

bool ParticleSystem::initWithTotalParticles(int totalParticles) {
  if (!Node::init() || totalParticles < 0) return false;
  setTotalParticles(totalParticles);
  scheduleUpdate();
  return true;
}

void ParticleSystem::onEnter() {
  Node::onEnter();
  // A system removed with cleanup and added again must simulate again.
  if (!Director::getInstance()->getScheduler()->isUpdateScheduled(this)) scheduleUpdate();
}

void ParticleSystem::describe(ValueMap& fields) const {
  Node::describe(fields);
  fields["particleCount"] = Value(static_cast<int>(particles_.size()));
  fields["active"] = Value(active_);
}

void ParticleSystem::setTotalParticles(int total) {
  if (total > kMostTotalParticles) {
    warnf("ParticleSystem", "%d particles cut to %d", total, kMostTotalParticles);
    total = kMostTotalParticles;
  }
  totalParticles_ = std::max(0, total);
  // update keeps the particles in birth order, so the tail cut off here holds the youngest.
  if (particles_.size() > static_cast<std::size_t>(totalParticles_)) particles_.resize(totalParticles_);
  particles_.reserve(totalParticles_);
}

void ParticleSystem::setTexture(Texture2D* texture) {
  texture_ = texture;
}

Texture2D* ParticleSystem::getTexture() const {
  return texture_.get();
}

// Called from outside update, this leaves auto-removal to the next update, even when no particles
// are out.
void ParticleSystem::stopSystem() {
  active_ = false;
  emitOwed_ = 0;
}

void ParticleSystem::resetSystem() {
  active_ = true;
  elapsed_ = 0;
  emitOwed_ = 0;
  particles_.clear();
}

void ParticleSystem::update(float dt) {
  // Age first, so a particle born this frame is drawn in its birth state.
  std::size_t alive = 0;
  // Survivors slide down over the dead in order: if 1 and 3 of five die, 0, 2 and 4 end up at 0, 1
  // and 2, and the resize drops the rest.
  for (std::size_t i = 0; i < particles_.size(); ++i) {
    if (advance(particles_[i], dt)) {
      if (alive != i) particles_[alive] = particles_[i];
      ++alive;
    }
  }
  particles_.resize(alive);

  if (active_) {
    if (emissionRate_ > 0) {
      // A rate of 40 with dt 0.0625 owes 2.5: two are born and 0.5 is carried, so the next such
      // frame owes 3.
      emitOwed_ += emissionRate_ * dt;
      while (emitOwed_ >= 1 && particles_.size() < static_cast<std::size_t>(totalParticles_)) {
        emitParticle();
        emitOwed_ -= 1;
      }
      // A full system does not save up a burst for when room frees.
      if (particles_.size() >= static_cast<std::size_t>(totalParticles_))
        emitOwed_ = std::min(emitOwed_, 1.f);
    }
    // The clock moves after emission, so the frame that reaches the duration still emits for its
    // whole dt, and a duration of 0 gets one emitting update.
    elapsed_ += dt;
    if (duration_ != kDurationInfinity && elapsed_ >= duration_) stopSystem();
  }
  // Checked every frame, not just at the stop, because the last particle may die long after
  // emission ends.
  finishIfDone();
}

void ParticleSystem::finishIfDone() {
  if (active_ || !particles_.empty() || !autoRemoveOnFinish_ || !getParent()) return;
  // Live to the end of the frame: this runs inside the system's own update.
  retain();
  autorelease();
  removeFromParent(true);
}

void ParticleSystem::emitParticle() {
  particles_.emplace_back();
  initParticle(particles_.back());
}

void ParticleSystem::initParticle(Particle& p) {
  p.timeToLive = std::max(0.f, vary(life_, lifeVar_));
  // Only the divisor is floored. A particle with zero life still gets finite deltas, stays for the
  // frame of its birth and dies in the next update.
  const float life = std::max(p.timeToLive, 1e-6f);

  p.position = sourcePosition_ + Vec2(posVar_.x * randomMinus1To1(), posVar_.y * randomMinus1To1());

  p.color = varyColor(startColor_, startColorVar_);
  const Color4F end = varyColor(endColor_, endColorVar_);
  // Alpha going from 1 to 0 over a life of 2 seconds gives -0.5 per second.
  p.deltaColor = Color4F((end.r - p.color.r) / life, (end.g - p.color.g) / life, (end.b - p.color.b) / life,
                         (end.a - p.color.a) / life);

  p.size = std::max(0.f, vary(startSize_, startSizeVar_));
  // The marker is compared exactly and also switches off endSizeVar_; another negative end size,
  // without variance, shrinks the particle to 0.
  if (endSize_ == kStartSizeEqualToEndSize) {
    p.deltaSize = 0;
  } else {
    p.deltaSize = (std::max(0.f, vary(endSize_, endSizeVar_)) - p.size) / life;
  }

  p.rotation = vary(startSpin_, startSpinVar_);
  // Spin has no "keep the start" marker: with the end spin left at 0, a start spin unwinds to 0
  // over the life.
  p.deltaRotation = (vary(endSpin_, endSpinVar_) - p.rotation) / life;

  // The same angle is the heading in gravity mode and the starting place on the circle in radius
  // mode.
  const float angle = radians(vary(angle_, angleVar_));
  if (mode_ == Mode::Gravity) {
    const float speed = vary(speed_, speedVar_);
    p.direction = Vec2(std::cos(angle), std::sin(angle)) * speed;
    p.radialAccel = vary(radialAccel_, radialAccelVar_);
    p.tangentialAccel = vary(tangentialAccel_, tangentialAccelVar_);
  } else {
    // The centre must be taken before position is overwritten with the point on the circle.
    p.center = p.position;
    p.angle = angle;
    p.radius = vary(startRadius_, startRadiusVar_);
    p.deltaRadius =
        endRadius_ == kStartRadiusEqualToEndRadius ? 0 : (vary(endRadius_, endRadiusVar_) - p.radius) / life;
    p.angularSpeed = radians(vary(rotatePerSecond_, rotatePerSecondVar_));
    p.position = p.center + Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
  }
}

bool ParticleSystem::advance(Particle& p, float dt) const {
  p.timeToLive -= dt;
  if (p.timeToLive <= 0) return false;

  if (mode_ == Mode::Gravity) {
    Vec2 radial;
    const Vec2 offset = p.position - sourcePosition_;
    // A particle exactly on the source has no outward direction, and dividing by its zero length
    // must be avoided.
    if (offset.x != 0 || offset.y != 0) radial = offset / offset.length();
    // Outward (1, 0) gives (0, 1), so a positive tangential acceleration pushes counter-clockwise.
    const Vec2 tangential(-radial.y, radial.x);
    const Vec2 acceleration = gravity_ + radial * p.radialAccel + tangential * p.tangentialAccel;
    // Velocity changes first, so the move below already uses this frame's acceleration.
    p.direction += acceleration * dt;
    p.position += p.direction * dt;
  } else {
    p.angle += p.angularSpeed * dt;
    p.radius += p.deltaRadius * dt;
    // Placed afresh from the stored centre, so moving the source does not drag particles already
    // circling.
    p.position = p.center + Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
  }

  p.color.r += p.deltaColor.r * dt;
  p.color.g += p.deltaColor.g * dt;
  p.color.b += p.deltaColor.b * dt;
  p.color.a += p.deltaColor.a * dt;
  p.color = p.color.clamped();
  p.size = std::max(0.f, p.size + p.deltaSize * dt);
  p.rotation += p.deltaRotation * dt;
  return true;
}

}  // namespace engine
