/*
 * Runs a pop-the-balloons reward from one repeating timer and the touches that reach the layer.
 * Each tick may launch a balloon, whose sprite then rises on its own action and leaves in one of
 * two ways: the action ends and counts it as escaped, or a touch removes it and counts it as
 * popped. The timer compares the two counters with the number of balloons and opens the next
 * screen, so a balloon must add exactly one to exactly one counter. The holders in `balloons` and
 * the child sprites are kept in step by both ways out.
 */
#include "puzzle/BalloonLayer.h"

#include <utility>

#include "engine/actions/CallFuncActions.h"
#include "engine/actions/CardinalSplineBy.h"
#include "engine/actions/PointArray.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/GLView.h"
#include "engine/core/Touch.h"
#include "engine/scene/ParticleExplosion.h"
#include "engine/scene/TextureCache.h"
#include "engine/stage/Director.h"
#include "shell/EffectSound.h"
#include "shell/SceneParametrs.h"
#include "shell/ScreenRegistry.h"

namespace {

constexpr const char* kTag = "BalloonLayer";
constexpr int kExtraRiseSeconds = 6;  // 0 to 5 s added to the shortest rise
constexpr int kBurstParticles = 25;

// The balloons rise within the first 640 points of the screen: the design height is the
// horizontal extent here, on every screen width.
float launchExtent() {
  engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
  return view ? view->getDesignResolutionSize().height : engine::Director::getInstance()->getWinSize().height;
}

}  // namespace

BalloonLayer* BalloonLayer::create() {
  auto* layer = new BalloonLayer();
  return finishCreate(layer, layer->init());
}

BalloonLayer::~BalloonLayer() {
  engine::log(kTag, "BalloonLayer ~BalloonLayer()");
}

// Call this before the reward ends: without a record callback the menu opens with no record and
// the gift box with a default one.
void BalloonLayer::setPlayScreen(PlayRecord record, PlayButtons buttons) {
  playRecord = std::move(record);
  playButtons = std::move(buttons);
}

bool BalloonLayer::init() {
  if (!initWithColor(engine::Color4B(0, 0, 0, 0))) return false;
  // The timer key must match the one endReward unschedules. The timer starts here and not on
  // entry, so a layer that has left the stage does not launch again when it is added back.
  schedule([this](float dt) { gameLogic(dt); }, "gameLogic", kLaunchInterval);
  setTouchEnabled(true);
  return true;
}

// --- Launching and ending ---------------------------------------------------------------------

void BalloonLayer::gameLogic(float) {
  // The tag given in addBalloon is the count before this increment, so the tags run from 0 to 9
  // without repeats. After the tenth launch the timer keeps ticking just to watch the counters, so
  // the end can come up to 0.55 s after the last pop.
  if (launchedCount < kBalloonCount) {
    addBalloon();
    ++launchedCount;
  }
  if (poppedCount + escapedCount == kBalloonCount) endReward();
}

void BalloonLayer::addBalloon() {
  const long extraRise = engine::random() % kExtraRiseSeconds;
  const long colour = engine::random() % Baloon::kColourCount;
  const long place = engine::random();

  Baloon* holder = Baloon::create();
  holder->initColor(static_cast<int>(colour));
  engine::Sprite* sprite = holder->sprite.get();
  if (!sprite) {
    // Without a picture there is nothing to pop: the balloon counts as gone.
    engine::warnf(kTag, "balloon %d has no picture", launchedCount);
    // gameLogic still raises launchedCount after this return, so the sum of popped and escaped can
    // reach ten and the reward ends even if no picture loads.
    ++escapedCount;
    return;
  }
  auto* director = engine::Director::getInstance();
  sprite->setScale(director->getContentScaleFactor() * holder->balloonScale);
  const float halfWidth = sprite->getContentSize().width / 2 * holder->balloonScale;
  // The place is chosen so that the right-hand swing stays within the extent. With an extent of
  // 640, a picture 100 points wide and scale 1.5, halfWidth is 75 and spread is 640 - 75 - 45 - 75
  // = 445. The centre then starts at 75 to 519, and the right edge at full swing reaches at most
  // 519 + 45 + 75 = 639. The test below also keeps the remainder from dividing by zero.
  const int spread = static_cast<int>(launchExtent() - halfWidth - sway - halfWidth);
  int x = static_cast<int>(halfWidth);
  if (spread > 0) {
    x += static_cast<int>(place % spread);
  } else {
    engine::warnf(kTag, "balloon picture %g points wide leaves no room to spread", 2 * halfWidth);
  }
  // The centre starts half a scaled height below zero, so the balloon begins out of sight.
  const float contentHeight = sprite->getContentSize().height;
  sprite->setPosition(engine::Vec2(director->getVisibleOrigin().x + static_cast<float>(x),
                                   -(contentHeight / 2) * holder->balloonScale));
  addChild(sprite, 0);

  const float visibleHeight = director->getVisibleSize().height;
  const float swing = static_cast<float>(sway);
  // The points are offsets from the start. At scale 1.5 and content scale factor 1, a picture 200
  // high starts at -150; on a visible height of 960 it ends at -150 + 960 + 300 = 1110, where its
  // lower edge is at 960, just past the top.
  engine::PointArray* path = engine::PointArray::create({{0, 0},
                                                         {-swing, visibleHeight / 2},
                                                         {swing, visibleHeight},
                                                         {-swing, visibleHeight + 1.5f * contentHeight}});
  sprite->runAction(engine::Sequence::create(
      engine::CardinalSplineBy::create(riseTime + static_cast<float>(extraRise), path, 0),
      engine::CallFuncN::create([this](engine::Node* node) { spriteMoveFinished(node); })));
  sprite->setTag(launchedCount);
  balloons.emplace_back(holder);
}

void BalloonLayer::spriteMoveFinished(engine::Node* sprite) {
  // The holder is found by tag and erased first; the sprite is still a child at that point, so it
  // stays alive until removeChild.
  for (auto it = balloons.begin(); it != balloons.end(); ++it) {
    if ((*it)->sprite && (*it)->sprite->getTag() == sprite->getTag()) {
      balloons.erase(it);
      break;
    }
  }
  removeChild(sprite, true);
  ++escapedCount;
}

void BalloonLayer::endReward() {
  // Two balloons may finish within one tick; the reward still opens one screen.
  if (ended) return;
  // Set before a screen is opened, so a second call during the change returns at once.
  ended = true;
  unschedule("gameLogic");
  // Zero is the field's default, so a layer whose starsCount was never set also leads to the gift
  // box.
  if (starsCount == kStarsForPrize || starsCount == 0) {
    showPrize(0);
  } else {
    openMainMenu();
  }
}

void BalloonLayer::openMainMenu() {
  const SceneParametrs* params = playParams();
  if (!params) {
    ScreenRegistry::open(ScreenMainMenuAfterLevel);
    return;
  }
  // The play screen raised its level number at completion; the menu wants the finished level.
  SceneParametrs finished = *params;
  // The change is made on a copy, so the play screen's own record keeps its raised number: offset
  // 7 there goes to the menu as 6.
  finished.levelOffset -= 1;
  ScreenRegistry::open(ScreenMainMenuAfterLevel, &finished);
}

void BalloonLayer::showPrize(float) {
  SceneParametrs record;
  if (const SceneParametrs* params = playParams()) record = *params;
  ScreenRegistry::open(ScreenGiftBox, &record);
}

void BalloonLayer::updateGame(engine::Ref* sender) {
  // Calling an empty std::function would throw, so a layer without a handler drops the tap.
  if (playButtons) playButtons(sender);
}

void BalloonLayer::menuCallback(engine::Ref*) {
  openMainMenu();
}

const SceneParametrs* BalloonLayer::playParams() const {
  const SceneParametrs* record = playRecord ? playRecord() : nullptr;
  if (!record) engine::warn(kTag, "the balloon layer is not on a play screen");
  return record;
}

// --- Popping ----------------------------------------------------------------------------------

bool BalloonLayer::onTouchBegan(engine::Touch* touch, engine::Event* event) {
  // Returning true claims the touch, which is what brings the later move events that let a sliding
  // finger pop balloons.
  baloonBlast(touch, event);
  return true;
}

void BalloonLayer::onTouchMoved(engine::Touch* touch, engine::Event* event) {
  baloonBlast(touch, event);
}

void BalloonLayer::onTouchEnded(engine::Touch*, engine::Event*) {}

void BalloonLayer::baloonBlast(engine::Touch* touch, engine::Event*) {
  const engine::Vec2 location = convertTouchToNodeSpace(touch);
  // The search runs in launch order, so where balloons overlap the earliest launched one pops.
  for (auto it = balloons.begin(); it != balloons.end(); ++it) {
    Baloon& holder = **it;
    if (!holder.sprite) continue;
    const engine::Rect box = holder.sprite->getBoundingBox();
    const float third = box.size.height / 3;
    // The y axis points up, so the lowest third, where the string hangs, is cut off by raising the
    // origin: a box 300 high at y 100 is hit from 200 to 400.
    const engine::Rect upperTwoThirds(box.origin.x, box.origin.y + third, box.size.width, 2 * third);
    if (!upperTwoThirds.containsPoint(location)) continue;

    EffectSound::play("balloon-blast");
    const engine::Vec2 burstAt = holder.sprite->getPosition() + engine::Vec2(0, kBurstRise);
    // The cleanup flag stops the rise action too, so spriteMoveFinished does not count a popped
    // balloon again. The holder's own reference keeps the sprite alive until the erase below.
    removeChild(holder.sprite.get(), true);
    const float scale = holder.balloonScale;
    engine::ParticleExplosion* burst = engine::ParticleExplosion::createWithTotalParticles(kBurstParticles);
    if (burst) {
      burst->setAutoRemoveOnFinish(true);
      burst->setPosition(burstAt);
      burst->setEmitterMode(engine::ParticleSystem::Mode::Radius);
      burst->setStartRadius(25 * scale);
      burst->setEndRadius(50 * scale);
      burst->setEndRadiusVar(50 * scale);
      burst->setTexture(engine::TextureCache::getInstance()->addImage(holder.particleFile));
      burst->setOpacityModifyRGB(false);
      burst->setStartColor(holder.startColor);
      burst->setStartColorVar(holder.startColor);
      burst->setEndColor(holder.endColor);
      burst->setEndColorVar(holder.endColor);
      burst->setStartSize(10 * scale);
      burst->setEndSize(3 * scale);
      burst->setLife(0.8f);
      burst->setLifeVar(0);
      addChild(burst);
    }
    ++poppedCount;
    // Erased last because `holder` refers into this element and the burst reads its colours and
    // file. The iterator is invalid afterwards, hence the immediate return.
    balloons.erase(it);
    return;
  }
}

void BalloonLayer::onExit() {
  balloons.clear();
  removeAllChildren(true);
  unscheduleAllCallbacks();
  setTouchEnabled(false);
  LayerColor::onExit();
}
