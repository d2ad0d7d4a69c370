#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeVisitor.h"

namespace engine {

class Texture2D;

// One live particle, as the simulation leaves it after a frame.
struct Particle {
  // --- What a renderer draws --------------------------------------------------------------
  Vec2 position;       // centre, in the emitter's node space
  Color4F color;       // straight colour, every channel on 0..1
  float size = 0;      // width and height of the square, points
  float rotation = 0;  // degrees clockwise

  // --- Simulation state -------------------------------------------------------------------
  float timeToLive = 0;
  Color4F deltaColor;  // per second
  float deltaSize = 0;
  float deltaRotation = 0;
  // Gravity mode.
  Vec2 direction;  // velocity, points per second
  float radialAccel = 0;
  float tangentialAccel = 0;
  // Radius mode.
  Vec2 center;             // the point it circles
  float angle = 0;         // radians, counter-clockwise from +x
  float angularSpeed = 0;  // radians per second
  float radius = 0;
  float deltaRadius = 0;
};

// An emitter of textured square particles (sparks, smoke, rain, stars).
//
// Each frame while it runs (its update is scheduled when it enters the stage) the system ages and
// moves its particles, lets the dead ones go, and then emits: `emissionRate` particles per second
// while active, never more than `totalParticles` alive at once. After `duration` seconds (-1:
// never) it stops emitting; the particles out live to the end of their life; with auto-remove on,
// a stopped system without particles removes itself from its parent.
//
// Settings with a `...Var` partner are drawn per particle at birth as value + var x r, r uniform
// on [-1, 1) (engine::randomMinus1To1). Colours are on 0..1; the start and end colours of each
// particle are clamped to 0..1 at birth, so out-of-range settings (255 for "full") are harmless.
// Sizes below 0 become 0; an end size of kStartSizeEqualToEndSize (-1) keeps the start size; an
// end radius of kStartRadiusEqualToEndRadius keeps the start radius.
//
// Motion, with p the particle and t its age:
// - Gravity mode: born at sourcePosition + posVar x (r, r), moving at `speed` along `angle`
//   (degrees counter-clockwise from +x). Each frame its velocity gains
//   (gravity + radial x û + tangential x perp(û)) x dt, û the unit vector from sourcePosition to
//   the particle and perp(x, y) = (-y, x); then it moves by velocity x dt.
// - Radius mode: circles the point where it was born, at `startRadius` growing linearly to
//   `endRadius` over its life, starting at `angle` and turning `rotatePerSecond` degrees per second
//   (counter-clockwise).
// Particles live in the emitter's node space: they move and scale with the emitter.
//
//   auto* burst = ParticleExplosion::createWithTotalParticles(30);
//   burst->setTexture(TextureCache::getInstance()->addImage("star.png"));
//   burst->setAutoRemoveOnFinish(true);
//   layer->addChild(burst, 100);
//
// A renderer reads `getParticles()` (position, size, colour, rotation of each), the texture
// (a white square when null), `isBlendAdditive()` and `isOpacityModifyRGB()`.
class ParticleSystem : public Node {
 public:
  enum class Mode { Gravity, Radius };
  static constexpr float kDurationInfinity = -1;
  static constexpr float kStartSizeEqualToEndSize = -1;
  static constexpr float kStartRadiusEqualToEndRadius = -1;

  // An empty emitter (no rate, zero life) with room for `totalParticles`.
  static ParticleSystem* createWithTotalParticles(int totalParticles);
  ~ParticleSystem() override;

  const char* kindName() const override { return "ParticleSystem"; }
  void accept(NodeVisitor& visitor) const override { visitor.visit(*this); }
  void describe(ValueMap& fields) const override;

  // --- Running ----------------------------------------------------------------------------
  // Stops emitting; the particles out live on.
  void stopSystem();
  // Starts again from the beginning: no particles, emitting, the duration counted anew.
  void resetSystem();
  bool isActive() const { return active_; }
  std::size_t getParticleCount() const { return particles_.size(); }
  // Advances the simulation by `dt` seconds (called every frame while on stage).
  void update(float dt) override;
  void setAutoRemoveOnFinish(bool remove) { autoRemoveOnFinish_ = remove; }
  bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }

  // --- Emission ---------------------------------------------------------------------------
  void setDuration(float seconds) { duration_ = seconds; }
  float getDuration() const { return duration_; }
  void setEmissionRate(float perSecond) { emissionRate_ = perSecond; }
  float getEmissionRate() const { return emissionRate_; }
  // The most particles alive at once; may grow or shrink at any time (extra ones go at once).
  // Room for them is taken at once, so a count above kMostTotalParticles (far more than a frame
  // can simulate) is cut to it, with one log line.
  static constexpr int kMostTotalParticles = 100000;
  void setTotalParticles(int total);
  int getTotalParticles() const { return totalParticles_; }
  void setEmitterMode(Mode mode) { mode_ = mode; }
  Mode getEmitterMode() const { return mode_; }

  // --- Birth place and life ---------------------------------------------------------------
  // The emission point in node space (default the node's origin).
  void setSourcePosition(Vec2 position) { sourcePosition_ = position; }
  Vec2 getSourcePosition() const { return sourcePosition_; }
  void setPosVar(Vec2 variance) { posVar_ = variance; }
  Vec2 getPosVar() const { return posVar_; }
  void setLife(float seconds) { life_ = seconds; }
  float getLife() const { return life_; }
  void setLifeVar(float seconds) { lifeVar_ = seconds; }
  float getLifeVar() const { return lifeVar_; }
  // Degrees counter-clockwise from +x (90 = up).
  void setAngle(float degrees) { angle_ = degrees; }
  float getAngle() const { return angle_; }
  void setAngleVar(float degrees) { angleVar_ = degrees; }
  float getAngleVar() const { return angleVar_; }

  // --- Gravity mode -----------------------------------------------------------------------
  void setGravity(Vec2 gravity) { gravity_ = gravity; }
  Vec2 getGravity() const { return gravity_; }
  void setSpeed(float speed) { speed_ = speed; }
  float getSpeed() const { return speed_; }
  void setSpeedVar(float speed) { speedVar_ = speed; }
  float getSpeedVar() const { return speedVar_; }
  void setRadialAccel(float accel) { radialAccel_ = accel; }
  float getRadialAccel() const { return radialAccel_; }
  void setRadialAccelVar(float accel) { radialAccelVar_ = accel; }
  float getRadialAccelVar() const { return radialAccelVar_; }
  void setTangentialAccel(float accel) { tangentialAccel_ = accel; }
  float getTangentialAccel() const { return tangentialAccel_; }
  void setTangentialAccelVar(float accel) { tangentialAccelVar_ = accel; }
  float getTangentialAccelVar() const { return tangentialAccelVar_; }

  // --- Radius mode ------------------------------------------------------------------------
  void setStartRadius(float radius) { startRadius_ = radius; }
  float getStartRadius() const { return startRadius_; }
  void setStartRadiusVar(float radius) { startRadiusVar_ = radius; }
  float getStartRadiusVar() const { return startRadiusVar_; }
  void setEndRadius(float radius) { endRadius_ = radius; }
  float getEndRadius() const { return endRadius_; }
  void setEndRadiusVar(float radius) { endRadiusVar_ = radius; }
  float getEndRadiusVar() const { return endRadiusVar_; }
  void setRotatePerSecond(float degrees) { rotatePerSecond_ = degrees; }
  float getRotatePerSecond() const { return rotatePerSecond_; }
  void setRotatePerSecondVar(float degrees) { rotatePerSecondVar_ = degrees; }
  float getRotatePerSecondVar() const { return rotatePerSecondVar_; }

  // --- Size and spin ----------------------------------------------------------------------
  void setStartSize(float size) { startSize_ = size; }
  float getStartSize() const { return startSize_; }
  void setStartSizeVar(float size) { startSizeVar_ = size; }
  float getStartSizeVar() const { return startSizeVar_; }
  void setEndSize(float size) { endSize_ = size; }
  float getEndSize() const { return endSize_; }
  void setEndSizeVar(float size) { endSizeVar_ = size; }
  float getEndSizeVar() const { return endSizeVar_; }
  // Degrees clockwise.
  void setStartSpin(float degrees) { startSpin_ = degrees; }
  float getStartSpin() const { return startSpin_; }
  void setStartSpinVar(float degrees) { startSpinVar_ = degrees; }
  float getStartSpinVar() const { return startSpinVar_; }
  void setEndSpin(float degrees) { endSpin_ = degrees; }
  float getEndSpin() const { return endSpin_; }
  void setEndSpinVar(float degrees) { endSpinVar_ = degrees; }
  float getEndSpinVar() const { return endSpinVar_; }

  // --- Colour -----------------------------------------------------------------------------
  void setStartColor(const Color4F& color) { startColor_ = color; }
  const Color4F& getStartColor() const { return startColor_; }
  void setStartColorVar(const Color4F& color) { startColorVar_ = color; }
  const Color4F& getStartColorVar() const { return startColorVar_; }
  void setEndColor(const Color4F& color) { endColor_ = color; }
  const Color4F& getEndColor() const { return endColor_; }
  void setEndColorVar(const Color4F& color) { endColorVar_ = color; }
  const Color4F& getEndColorVar() const { return endColorVar_; }

  // --- Drawing ----------------------------------------------------------------------------
  void setTexture(Texture2D* texture);
  Texture2D* getTexture() const;
  // Additive: particles add their light to what is behind (sparks); otherwise ordinary alpha.
  void setBlendAdditive(bool additive) { blendAdditive_ = additive; }
  bool isBlendAdditive() const { return blendAdditive_; }
  // On (the default): the renderer multiplies each particle's rgb by its alpha, so a particle
  // fading out darkens to nothing. Off: rgb is used as it is against the premultiplied texture,
  // so a fading particle keeps its brightness (it glows as it fades).
  void setOpacityModifyRGB(bool modify) { opacityModifyRGB_ = modify; }
  bool isOpacityModifyRGB() const { return opacityModifyRGB_; }
  const std::vector<Particle>& getParticles() const { return particles_; }

 protected:
  ParticleSystem();
  // Sets up an empty emitter; subclasses add their settings after calling it.
  virtual bool initWithTotalParticles(int totalParticles);
  void onEnter() override;

  // The factory pattern of every emitter class: construct, init with the count, autorelease.
  template <typename System>
  static System* createInitialised(int totalParticles) {
    auto* system = new System();
    return finishCreate(system, system->initWithTotalParticles(totalParticles));
  }

 private:
  void emitParticle();
  void initParticle(Particle& particle);
  // Ages and moves one particle; false once it is dead.
  bool advance(Particle& particle, float dt) const;
  void finishIfDone();

  std::vector<Particle> particles_;
  int totalParticles_ = 0;
  bool active_ = true;
  float elapsed_ = 0;
  float emitOwed_ = 0;  // particles due but not yet emitted (fraction carried between frames)
  bool autoRemoveOnFinish_ = false;

  float duration_ = kDurationInfinity;
  float emissionRate_ = 0;
  Mode mode_ = Mode::Gravity;
  Vec2 sourcePosition_;
  Vec2 posVar_;
  float life_ = 0, lifeVar_ = 0;
  float angle_ = 0, angleVar_ = 0;
  Vec2 gravity_;
  float speed_ = 0, speedVar_ = 0;
  float radialAccel_ = 0, radialAccelVar_ = 0;
  float tangentialAccel_ = 0, tangentialAccelVar_ = 0;
  float startRadius_ = 0, startRadiusVar_ = 0;
  float endRadius_ = kStartRadiusEqualToEndRadius, endRadiusVar_ = 0;
  float rotatePerSecond_ = 0, rotatePerSecondVar_ = 0;
  float startSize_ = 0, startSizeVar_ = 0;
  float endSize_ = kStartSizeEqualToEndSize, endSizeVar_ = 0;
  float startSpin_ = 0, startSpinVar_ = 0;
  float endSpin_ = 0, endSpinVar_ = 0;
  Color4F startColor_, startColorVar_{0, 0, 0, 0};
  Color4F endColor_, endColorVar_{0, 0, 0, 0};

  RefPtr<Texture2D> texture_;
  bool blendAdditive_ = false;
  bool opacityModifyRGB_ = true;
};

}  // namespace engine
