/*
 * Builds emitters, sprites and actions from the values of an animation list and hands them to the
 * scene, keeping no record of them afterwards. An effect that takes settings first checks its keys
 * through AnimationEntry, then looks up its picture and configures its nodes. Depth is either
 * fixed or counted from the finished picture's own z order. Positions given on the picture are
 * converted when the node becomes a child of the host, and used as they are when it becomes a
 * child of the picture. The sliding strips share one scheme of relative moves, so their starting
 * places must be right before the actions run.
 */
#include "puzzle/animation/AnimationEffects.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "engine/actions/CallFuncActions.h"
#include "engine/actions/CardinalSplineBy.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/PointArray.h"
#include "engine/actions/RepeatActions.h"
#include "engine/actions/RotateActions.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/base/StringFormat.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleRain.h"
#include "engine/scene/ParticleSmoke.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"
#include "puzzle/animation/AnimationBounds.h"
#include "puzzle/animation/AnimationEntry.h"
#include "puzzle/animation/AnimationFrames.h"
#include "puzzle/animation/AnimationTags.h"
#include "puzzle/animation/Bubble.h"
#include "puzzle/animation/ParticleFireworksExplosion.h"

namespace {

constexpr const char* kTag = AnimationEntry::kLogTag;

float contentScale() {
  return engine::Director::getInstance()->getContentScaleFactor();
}
engine::Size windowSize() {
  return engine::Director::getInstance()->getWinSize();
}

// A picture point in the coordinates of the picture's parent.
engine::Vec2 onHost(engine::Node* picture, float x, float y) {
  // The picture's position is taken as its centre, so half the size leads back to the lower-left
  // corner. A picture of 200 by 100 at (400, 300) has that corner at (300, 250), and its point
  // (10, 20) becomes (310, 270).
  const engine::Size& size = picture->getContentSize();
  return picture->getPosition() - engine::Vec2(size.width / 2, size.height / 2) + engine::Vec2(x, y);
}

// Colour settings of the emitters: components given on the 0-1 scale, so 153 or 255 mean full.
constexpr engine::Color4F kSmokeStart{153, 153, 153, 255};
constexpr engine::Color4F kSmokeEnd{230, 230, 230, 0};

// When each of the four fireworks bursts fires again: getRepeatAction(a, b) of burst i.
constexpr int kFireworksRepeat[4][2] = {{1, 4}, {2, 3}, {3, 2}, {4, 1}};

}  // namespace

// Neither pointer is checked here or before the effects use it, so both must be valid.
// AnimationListInterpreter::RunAnimation returns early when the host has no finished picture.
AnimationEffects::AnimationEffects(engine::Layer* hostLayer, engine::Node* finishedPicture)
    : host(hostLayer), picture(finishedPicture) {}

// The action never finishes, so it has to be run by itself beside other actions; nothing placed
// after it in a sequence would get its turn.
engine::FiniteTimeAction* AnimationEffects::endlessTurn(float secondsPerTurn) {
  return engine::RepeatForever::create(engine::RotateBy::create(secondsPerTurn, 360));
}

// The position is used as given, in the coordinates of `parent`, so callers convert picture points
// themselves. Without a parent nothing is created, and without the picture file the emitter keeps
// the texture it was created with.
void AnimationEffects::smoke(float x, float y, float angle, engine::Node* parent, int z) {
  if (!parent) return;
  engine::ParticleSmoke* emitter = engine::ParticleSmoke::create();
  if (!emitter) return;
  if (engine::Texture2D* texture = AnimationFrames::picture("smoke.png")) emitter->setTexture(texture);
  // The size follows the content scale factor: a factor of 3 gives a scale of 2.
  emitter->setScale(contentScale() / 1.5f);
  emitter->setDuration(20);
  emitter->setAngle(angle);
  emitter->setGravity({0, 10});
  emitter->setStartSize(20);
  emitter->setEndSize(65);
  emitter->setStartColor(kSmokeStart);
  emitter->setEndColor(kSmokeEnd);
  emitter->setPosition(x, y);
  parent->addChild(emitter, z, AnimationTags::kSmoke);
}

void AnimationEffects::CreateSmoke01(const engine::ValueMap& values) const {
  const AnimationEntry entry(values, "Smoke01");
  if (!entry.hasKeys({"InitPositionX", "InitPositionY", "Angle", "ZOrder"})) return;
  // The emitter becomes a child of the host, not of the picture, so the picture point is converted
  // first. The depth is also relative: a ZOrder of -1 puts the smoke just behind the picture.
  const engine::Vec2 at = onHost(picture, entry.number("InitPositionX"), entry.number("InitPositionY"));
  smoke(at.x, at.y, entry.number("Angle"), host, picture->getLocalZOrder() + entry.integer("ZOrder"));
}

void AnimationEffects::CreateRain01() const {
  engine::log(kTag, "LevelName CreateRain01");
  engine::ParticleRain* rain = engine::ParticleRain::create();
  if (!rain) return;
  if (engine::Texture2D* texture = AnimationFrames::picture("rainDrop.png")) rain->setTexture(texture);
  // The shift is added to the place the emitter already has, so it starts 100 points above its
  // default instead of at a fixed height.
  rain->setPosition(rain->getPosition() + engine::Vec2(0, 100));
  rain->setScaleX(3);
  rain->setScaleY(6);
  rain->setSpeed(60);
  rain->setLife(4);
  rain->setEmissionRate(50);
  host->addChild(rain, 10);
}

void AnimationEffects::CreateRays01() const {
  engine::Sprite* rays = AnimationFrames::spriteOfPicture("rays.png");
  if (!rays) return;
  const engine::Size window = windowSize();
  // FadeTo starts from the current opacity, so the sprite must be transparent before the fade
  // runs. Both actions run at once: when the 3 second fade ends, the rays have made 3/5 of a turn,
  // 216 degrees.
  rays->setOpacity(0);
  rays->setPosition(window.width / 2, window.height / 2);
  rays->runAction(engine::FadeTo::create(3, 255));
  rays->runAction(endlessTurn(5));
  host->addChild(rays, 1);
}

// Starts one emitter for each picture from Topping_1.png to Topping_11.png, numbered without a
// leading zero. A missing picture leaves that emitter with its default texture, while an emitter
// that can't be created ends the loop and keeps the earlier ones.
void AnimationEffects::CreateToppingFall() const {
  for (int i = 1; i <= 11; ++i) {
    engine::ParticleRain* toppings = engine::ParticleRain::create();
    if (!toppings) return;
    if (engine::Texture2D* texture =
            AnimationFrames::picture(engine::formatString("%s%i.png", "Topping_", i))) {
      toppings->setTexture(texture);
    }
    toppings->setPosition(toppings->getPosition() + engine::Vec2(0, 100));
    toppings->setScale(3);
    toppings->setAngle(270);
    toppings->setAngleVar(10);
    toppings->setGravity({0, -10});
    toppings->setSpeed(60);
    // With no variance in life, 30 toppings a second living 2 seconds each make about 60 in the
    // air per emitter.
    toppings->setLife(2);
    toppings->setLifeVar(0);
    toppings->setEmissionRate(30);
    toppings->setStartSizeVar(1);
    toppings->setEndSizeVar(1);
    toppings->setStartColor({255, 255, 255, 255});
    toppings->setStartColorVar({10, 10, 10, 0});
    toppings->setEndColor({255, 255, 255, 255});
    toppings->setEndColorVar({10, 10, 10, 0});
    host->addChild(toppings, picture->getLocalZOrder() + 1);
  }
}

void AnimationEffects::CreateStars01(const engine::ValueMap& values) const {
  const AnimationEntry entry(values, "Stars01");
  if (!entry.hasKeys({"ZOrder"})) return;
  engine::ParticleSystem* stars = engine::ParticleSystem::createWithTotalParticles(80);
  if (!stars) return;
  const engine::Size window = windowSize();
  if (engine::Texture2D* texture = AnimationFrames::picture("particle-stars.png")) stars->setTexture(texture);
  // The centre and the variance together cover the full width and the heights from 0.6 to 1.0 of
  // the window, so the stars appear in its upper part.
  stars->setPosition(0.5f * window.width, 0.8f * window.height);
  stars->setPosVar({0.5f * window.width, 0.2f * window.height});
  // The mode is chosen before gravity is set, because gravity belongs to this mode.
  stars->setEmitterMode(engine::ParticleSystem::Mode::Gravity);
  stars->setDuration(10);
  stars->setAngle(0);
  stars->setGravity({0, 0});
  stars->setLife(20);
  stars->setTotalParticles(80);
  // Ten a second for 10 seconds would make 100 stars, but each lives about 20 seconds and only 80
  // may be alive. The emitter is therefore full after about 8 seconds.
  stars->setEmissionRate(10);
  stars->setStartSize(20);
  stars->setStartSizeVar(5);
  stars->setEndSize(engine::ParticleSystem::kStartSizeEqualToEndSize);
  stars->setStartSpin(0);
  stars->setEndSpin(2880);
  stars->setStartColor({255, 255, 255, 100});
  stars->setEndColor({255, 255, 255, 255});
  stars->setBlendAdditive(false);
  // ZOrder is added as a decimal and the sum is cut to a whole number. With the picture at 5, a
  // ZOrder of -1.5 gives 3.5 and so 3, where integer() would have given 4.
  host->addChild(stars,
                 static_cast<int>(static_cast<float>(picture->getLocalZOrder()) + entry.number("ZOrder")));
}

void AnimationEffects::CreateFireworks01(const engine::ValueMap& values) const {
  const AnimationEntry entry(values, "Fireworks01");
  if (!entry.hasKeys({"ZOrder"})) return;
  struct Burst {
    float x, y;
    engine::Color4F color;
  };
  static constexpr Burst kBursts[] = {{0.2f, 0.7f, {1, 1, 0, 1}},
                                      {0.4f, 0.65f, {1, 0, 0, 1}},
                                      {0.6f, 0.71f, {0, 1, 0, 1}},
                                      {0.8f, 0.68f, {0, 0, 1, 1}}};
  engine::Texture2D* texture = AnimationFrames::picture("fire.png");
  const engine::Size window = windowSize();
  const int z = static_cast<int>(static_cast<float>(picture->getLocalZOrder()) + entry.number("ZOrder"));
  // The index also picks the row of kFireworksRepeat, so a burst added to kBursts needs a row
  // there too. If one emitter can't be created, the bursts already added stay and the rest are
  // left out.
  for (std::size_t i = 0; i < std::size(kBursts); ++i) {
    const Burst& burst = kBursts[i];
    ParticleFireworksExplosion* fireworks =
        ParticleFireworksExplosion::createWithTotalParticles(1000, texture);
    if (!fireworks) return;
    fireworks->setPosition(burst.x * window.width, burst.y * window.height);
    fireworks->setStartColor(burst.color);
    fireworks->setEndColor(burst.color);
    fireworks->setStartColorVar({0.5f, 0.5f, 0.5f, 0});
    fireworks->setEndColorVar({0.5f, 0.5f, 0.5f, 0});
    // Held back at first; each burst then fires in its turn, again and again.
    fireworks->stopSystem();
    fireworks->runAction(fireworks->getRepeatAction(kFireworksRepeat[i][0], kFireworksRepeat[i][1]));
    host->addChild(fireworks, z);
  }
}

// The caller must hold the returned array, as both callers do with a RefPtr. For a height of 250,
// a step of 100 and a sway of 5 the points are (0, 0), (5, 50), (0, 100), (5, 150), (0, 200) and
// (5, 250).
engine::PointArray* AnimationEffects::CreateSplinePathPoints(float height, float step, float sway) {
  engine::PointArray* path = engine::PointArray::create();
  // The check avoids a division by zero; a step of zero or less still yields one pair of points.
  // The quotient is cut, but the last sway point can lie up to half a step above the height: a
  // height of 200 also ends at 250.
  const int n = step > 0 ? static_cast<int>(height / step) : 0;
  for (int k = 0; k <= n; ++k) {
    const float y = static_cast<float>(k) * step;
    path->addControlPoint({0, y});
    path->addControlPoint({sway, y + step / 2});
  }
  return path;
}

void AnimationEffects::CreateBubbles01(const engine::ValueMap& values) const {
  const AnimationEntry entry(values, "Bubbles01");
  if (!entry.hasKeys({"InitPositionX", "InitPositionY", "PositionVarX", "PositionVarY", "Delay"})) return;
  const float x = entry.number("InitPositionX");
  const float y = entry.number("InitPositionY");
  const float vx = entry.number("PositionVarX");
  const float vy = entry.number("PositionVarY");
  const float delay = entry.seconds("Delay");
  // The starts are scattered evenly around the centre, half the variance to either side: x = 100
  // with a variance of 40 gives 80 to 120. They stay in picture coordinates because the bubbles
  // become children of the picture.
  std::vector<engine::Vec2> starts;
  for (int k = 0; k < 100; ++k) {
    const float px = x + vx * engine::random01() - vx / 2;
    starts.emplace_back(px, y + vy * engine::random01() - vy / 2);
  }
  engine::RefPtr<engine::PointArray> path(CreateSplinePathPoints(host->getContentSize().height, 100, 5));
  engine::Texture2D* texture = AnimationFrames::picture("bubble.png");
  if (!texture) return;
  for (int k = 1; k <= 100; ++k) {
    const engine::Vec2 start = starts[static_cast<std::size_t>(k - 1)];
    engine::Sprite* bubble = engine::Sprite::createWithTexture(texture);
    bubble->setOpacity(0);
    bubble->setPosition(start);
    bubble->setScale(0.8f);
    // The rise takes between 3 and 7 seconds, so the bubbles drift out of step. The fade takes 5,
    // and the spawn lasts as long as the longer of the two; a bubble that rises in 3 seconds waits
    // at the top for 2 more.
    const float r = 4 * engine::random01() - 2;
    auto* rise = engine::Sequence::create(
        engine::Spawn::create(engine::FadeTo::create(5, 255),
                              engine::CardinalSplineBy::create(5 + r, path.get(), 0)),
        engine::CallFuncN::create([start](engine::Node* node) {
          node->setOpacity(0);
          node->setPosition(start);
        }));
    // Bubble k waits k times the delay, so the bubbles enter one after another: with a Delay of
    // 0.5 the first starts after half a second and the last after 50 seconds.
    bubble->runAction(engine::Sequence::create(engine::DelayTime::create(static_cast<float>(k) * delay),
                                               engine::Repeat::create(rise, 99)));
    picture->addChild(bubble);
  }
}

void AnimationEffects::CreateSteam01(const engine::ValueMap& values) const {
  const AnimationEntry entry(values, "Steam01");
  if (!entry.hasKeys({"ZOrder", "InitPositionX", "InitPositionY", "EndSize", "TotalParticles"})) return;
  engine::ParticleSmoke* steam = engine::ParticleSmoke::create();
  if (!steam) return;
  if (engine::Texture2D* texture = AnimationFrames::picture("steam.png")) steam->setTexture(texture);
  const int total = entry.count("TotalParticles", AnimationBounds::kParticles);
  steam->setScale(contentScale() / 1.5f);
  steam->setDuration(20);
  steam->setAngle(90);
  steam->setAngleVar(30);
  steam->setGravity({0, 10});
  steam->setLife(6);
  steam->setTotalParticles(std::max(0, total));
  // The rate is the total divided by the life of 6 seconds set above, which keeps about the total
  // alive; change both together. The division is in whole numbers: 100 gives 16 a second, about 96
  // alive.
  steam->setEmissionRate(static_cast<float>(total / 6));
  steam->setStartSize(0);
  steam->setStartSizeVar(0);
  steam->setEndSize(entry.number("EndSize"));
  steam->setStartColor(kSmokeStart);
  steam->setEndColor(kSmokeEnd);
  steam->setPosition(onHost(picture, entry.number("InitPositionX"), entry.number("InitPositionY")));
  host->addChild(steam, picture->getLocalZOrder() + entry.integer("ZOrder"));
}

// The first strip must already stand at x = 0, with both strips anchored alike. For a width of
// 1000 and a duration of 20, the second starts at -999, one point of overlap. The first moves 1000
// in 20 seconds and jumps by -1999 to -999, the second's starting place. From there each pass
// covers 2000 in 40 seconds, so both keep the same speed. A negative duration mirrors all of this
// and moves left.
void AnimationEffects::slideStrips(engine::Node* first, engine::Node* second, float width, int duration,
                                   float y) {
  if (duration == 0) return;
  float s = -width;
  float e = 1;
  if (duration < 0) {
    duration = -duration;
    s = width;
    e = -1;
  }
  const auto d = static_cast<float>(duration);
  second->setPosition(s + e, y);
  // Each call builds a fresh action, because one action object can't run on two nodes at once. The
  // moves of duration 0 are the jumps back behind the other strip.
  auto loop = [&] {
    return engine::Repeat::create(engine::Sequence::create(engine::MoveBy::create(2 * d, {-2 * s, 0}),
                                                           engine::MoveBy::create(0, {2 * s + e, 0})),
                                  100);
  };
  first->runAction(engine::Sequence::create(engine::MoveBy::create(d, {-s, 0}),
                                            engine::MoveBy::create(0, {2 * s + e, 0}), loop()));
  second->runAction(loop());
}

void AnimationEffects::MoveBackground(const engine::ValueMap& file) const {
  engine::Node* first = host->getChildByTag(AnimationTags::kFirstTile);
  engine::Node* second = host->getChildByTag(AnimationTags::kSecondTile);
  if (!first || !second) return;
  const AnimationEntry entry(file.at("MoveBackground").asValueMap(), "MoveBackground");
  if (!entry.hasKeys({"Duration"})) return;
  // The duration is the time for one tile width. Its sign sets the direction, so it's passed on as
  // it is. Only the second tile is placed by the call; the first moves from where it stands.
  slideStrips(first, second, first->getContentSize().width, entry.wholeSeconds("Duration"), 0);
}

void AnimationEffects::MoveWaves(const engine::ValueMap& file) const {
  const AnimationEntry entry(file.at("MoveWaves").asValueMap(), "MoveWaves");
  if (!entry.hasKeys({"Duration", "PositionY"})) return;
  const int duration = entry.wholeSeconds("Duration");
  // Tested before the sprites are made, since slideStrips does nothing for 0 and the second strip
  // would never be placed.
  if (duration == 0) return;
  engine::Sprite* first = AnimationFrames::spriteOfPicture("waves.png");
  engine::Sprite* second = AnimationFrames::spriteOfPicture("waves.png");
  if (!first || !second) return;
  const auto y = static_cast<float>(entry.integer("PositionY"));
  // With the anchor in the lower-left corner, x is the left edge of a strip, which lets the first
  // start at 0 and cover the screen from there.
  for (engine::Sprite* strip : {first, second}) strip->setAnchorPoint({0, 0});
  first->setPosition(0, y);
  slideStrips(first, second, first->getContentSize().width, duration, y);
  host->addChild(first, 8);
  host->addChild(second, 8);
}

void AnimationEffects::MoveClouds(const engine::ValueMap& file) const {
  const AnimationEntry entry(file.at("MoveClouds").asValueMap(), "MoveClouds");
  if (!entry.hasKeys({"Duration"})) return;
  int duration = entry.wholeSeconds("Duration");
  if (duration == 0) return;
  engine::Sprite* first = AnimationFrames::spriteOfPicture("clouds.png");
  engine::Sprite* second = AnimationFrames::spriteOfPicture("clouds.png");
  if (!first || !second) return;
  const engine::Size window = windowSize();
  const float cloudWidth = first->getContentSize().width;
  const bool left = duration < 0;
  duration = std::abs(duration);
  const auto d = static_cast<float>(duration);
  const engine::Vec2 start(left ? window.width : 0, window.height - 50);
  const float travel = left ? -(window.width + cloudWidth) : window.width + cloudWidth;
  for (engine::Sprite* cloudStrip : {first, second}) {
    // The anchor is the edge that leads, so at the start the whole strip lies just outside the
    // window: to the right of it when moving left, to the left of it when moving right.
    cloudStrip->setAnchorPoint({left ? 0.f : 1.f, 1});
    cloudStrip->setPosition(start);
  }
  auto cycles = [&] {
    return engine::Repeat::create(
        engine::Sequence::create(engine::MoveBy::create(d, {travel, 0}), engine::Place::create(start)), 100);
  };
  first->runAction(cycles());
  // The time the first strip needs to travel its own width. With a window of 800, clouds of 400
  // and a duration of 60, the speed is 1200 / 60 = 20 a second and the lag 20 seconds, so the
  // second strip follows directly behind the first. Equal cycle times keep that gap.
  const float lag = cloudWidth / ((window.width + cloudWidth) / d);
  second->runAction(engine::Sequence::create(engine::DelayTime::create(lag), cycles()));
  host->addChild(first, 0);
  host->addChild(second, 0);
}

void AnimationEffects::RunBackgroundBubbles(engine::Node* tile, const engine::ValueMap& file) const {
  if (!tile || !AnimationEntry::toBool(file.at("BackgroundBubbles"))) return;
  engine::RefPtr<engine::PointArray> path(CreateSplinePathPoints(host->getContentSize().height, 100, 6));
  for (int i = 0; i < 30; ++i) {
    // The fixed part spreads the 30 bubbles from 0 to 0.87 and the random part adds up to 0.1, so
    // they cover the width without lining up.
    const float x = 0.03f * static_cast<float>(i) + 0.1f * engine::random01();
    Bubble* bubble = Bubble::create(path.get(), {x, 0.2f * engine::random01()});
    if (!bubble) return;
    tile->addChild(bubble);
    bubble->startAnimation();
  }
}
