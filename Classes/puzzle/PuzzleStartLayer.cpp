/*
 * Runs the play screen of one level: loads its pictures and parts, judges where parts are dropped
 * or sent by a tap, and rewards the finished picture. Parts report drags through onPartGrabbed,
 * onPartReleasedMoved and onPartReleased, while the layer's own onTouchBegan sends the current
 * part to a tapped place; both ways mark the owner's slot as taken, set the part to
 * PartStatePlaced and end in completeIfDone. `currentPart` is the part grabbed last, shared by
 * tapping, the hint hand and pausing. Completion runs in two stages, onPuzzleDone and, after a
 * delay, ticktock.
 */
#include "puzzle/PuzzleStartLayer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <string_view>

#include "edition/BrandDetailsLayer.h"
#include "edition/BrandSpriteController.h"
#include "engine/actions/CallFuncActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/RepeatActions.h"
#include "engine/actions/ScaleActions.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TintActions.h"
#include "engine/base/Log.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Touch.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/ParticleExplosion.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "engine/stage/Director.h"
#include "puzzle/BalloonLayer.h"
#include "puzzle/CustomAnimation.h"
#include "shell/CMenuButton.h"
#include "shell/EffectSound.h"
#include "shell/MusicPlistParser.h"
#include "shell/NativeInterface.h"
#include "shell/ScreenRegistry.h"

namespace {

constexpr const char* kTag = "PuzzleStartLayer";
constexpr const char* kHintTimerKey = "helpingHandTimer";
constexpr const char* kTickTockKey = "ticktock";
constexpr const char* kStarsCountKey = "StarsCount";

// Level layouts are stored for a screen this wide; start places spread with the visible width.
constexpr float kLayoutWidth = 852;
// Categories whose second tile continues the first to the right, for the scrolling road.
constexpr std::array<std::string_view, 5> kRoadCategories = {
    "cars_levels.plist", "moto_levels.plist", "trucks_levels.plist", "construction_levels.plist",
    "special_levels.plist"};
// A part dropped farther than this from its start place (squared points) says so as it flies back.
constexpr float kQuietFlyBackDistanceSquared = 50;
// Shared by the flight to a tapped place, the flight back and the scaling that goes with each, so
// that size and position arrive together.
constexpr float kFlightSeconds = 1;
constexpr float kHintTickSeconds = 0.5f;
constexpr float kSecondStageDelay = 0.5f;
// Length of the whole row: drawBoxes fills up with gray boxes whatever the coloured ones leave of
// it.
constexpr int kPrizeBoxes = 5;
constexpr float kPrizeBoxesY = 10;

engine::Director* director() {
  return engine::Director::getInstance();
}
float contentScale() {
  return director()->getContentScaleFactor();
}
engine::Size visibleSize() {
  return director()->getVisibleSize();
}
engine::Settings* settings() {
  return engine::Settings::getInstance();
}

std::string partFrameName(const std::string& levelName, int number) {
  // The first call only measures, the second writes, so a level name of any length fits. Level
  // name "car" with number 7 gives "carpart_07.png"; 123 keeps its three digits. The extra byte in
  // the second call is the string's own terminator.
  int length = std::snprintf(nullptr, 0, "%spart_%02d.png", levelName.c_str(), number);
  std::string name(static_cast<std::size_t>(std::max(length, 0)), '\0');
  std::snprintf(name.data(), name.size() + 1, "%spart_%02d.png", levelName.c_str(), number);
  return name;
}

// A finger can reach the point: it lies on the visible screen.
bool withinReach(engine::Vec2 point) {
  engine::Size size = visibleSize();
  return point.x >= 0 && point.x <= size.width && point.y >= 0 && point.y <= size.height;
}

engine::SpriteFrame* frameNamed(const std::string& name) {
  engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
  if (!frame) engine::warnf(kTag, "no sprite frame %s", name.c_str());
  return frame;
}

engine::Sprite* spriteOfTexture(const std::string& file) {
  engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(file);
  return texture ? engine::Sprite::createWithTexture(texture) : nullptr;
}

// A node has one parent, so a picture shown twice needs a second sprite.
engine::Sprite* copyOfSprite(const engine::Sprite* sprite) {
  // A sprite cut from a sheet is copied through its frame; one without a frame needs texture,
  // rectangle and rotation together to show the same picture.
  if (engine::SpriteFrame* frame = sprite->getSpriteFrame())
    return engine::Sprite::createWithSpriteFrame(frame);
  return engine::Sprite::createWithTexture(sprite->getTexture(), sprite->getTextureRect(),
                                           sprite->isTextureRectRotated());
}

void makeWhite(engine::Node* node) {
  node->runAction(engine::TintTo::create(0, 255, 255, 255));
}

void stopBlink(engine::Node* node) {
  // The blink never ends by itself and may stop at any tint, so the colour has to be set back as
  // well.
  node->stopActionByTag(PuzzlePart::kBlinkActionTag);
  makeWhite(node);
}

engine::Action* tagged(engine::Action* action, int tag) {
  action->setTag(tag);
  return action;
}

}  // namespace

// --- Building -----------------------------------------------------------------------------------

PuzzleStartLayer* PuzzleStartLayer::PuzzleCreator(const SceneParametrs* record) {
  if (!record) {
    engine::warn(kTag, "PuzzleCreator: no level record");
    return nullptr;
  }
  auto* layer = new PuzzleStartLayer();
  // Must come before init, which takes the picture names and the level name from the copied
  // record.
  layer->copyRecord(*record);
  layer->init();
  layer->autorelease();
  return layer;
}

PuzzleStartLayer::~PuzzleStartLayer() {
  engine::log(kTag, "PuzzleStartLayer ~PuzzleStartLayer()");
}

// Every field but `available` and `sceneCode`; the caller's record stays as it is.
void PuzzleStartLayer::copyRecord(const SceneParametrs& record) {
  // The screen works on its own copy, so raising levelOffset on completion does not touch the
  // caller's record.
  params = std::make_unique<SceneParametrs>();
  // The two fields the copy leaves out keep what a new record holds.
  const bool available = params->available;
  const int sceneCode = params->sceneCode;
  *params = record;
  params->available = available;
  params->sceneCode = sceneCode;
  levelsPlist = record.levelsPlist;
  levelName = record.levelName;
  bgPuzzle1 = record.bgPuzzle1;
  bgPuzzle2 = record.bgPuzzle2;
  currentPart = nullptr;
}

std::vector<std::string> PuzzleStartLayer::pictureFiles(const SceneParametrs& record) {
  return {record.levelName + ".png", record.bgPuzzle1, record.bgPuzzle2};
}

// The order of the steps matters: the file names in `levelFiles` come from the level name, and
// addParts needs them to load the sheet and the parts table.
bool PuzzleStartLayer::init() {
  if (!initWithColor(engine::Color4B(255, 255, 255, 255))) return false;
  auto* textures = engine::TextureCache::getInstance();
  for (const std::string& file : pictureFiles(*params)) textures->addImage(file);
  levelFiles = LevelConcatenator::InitLevelConcotinaror(levelName);
  levelFiles->levelsPlist = levelsPlist;
  addParts();
  partGrabbed = false;
  addBackButton();
  addEditionItem();
  drawHelpingHads();
  idleTicks = 0;
  tapAllowed = true;
  return true;
}

void PuzzleStartLayer::addParts() {
  // The sheet goes into the frame cache first, because the silhouette and the parts are looked up
  // there by frame name.
  engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(levelFiles->sheetPlist,
                                                                   levelFiles->sheetTexture);
  addTiles();
  engine::Vec2 corner = addSilhouette();
  // Only x is stretched: on a screen 1024 wide a stored start x of 426 becomes 512, half the width
  // in both layouts, while y is used as stored.
  float widthFactor = visibleSize().width / kLayoutWidth;
  for (const PuzzlePartsTable::Entry& entry : PuzzlePartsTable::load(levelFiles->partsPlist)) {
    addPart(entry, corner, widthFactor);
  }
  // Counts the parts really added. An entry left out by addPart is not waited for, so it cannot
  // keep the puzzle from being finished.
  partCount = static_cast<int>(parts.size());
}

// The first tile is added last, so it is drawn over the second.
void PuzzleStartLayer::addTiles() {
  engine::Sprite* first = spriteOfTexture(bgPuzzle1);
  engine::Sprite* second = spriteOfTexture(bgPuzzle2);
  bool road = std::find(kRoadCategories.begin(), kRoadCategories.end(), levelsPlist) != kRoadCategories.end();
  if (second) {
    second->setScale(contentScale());
    second->setAnchorPoint({0, 0});
    // On the road the second tile continues the first, overlapping it by one point.
    float x = road && first ? first->getContentSize().width - 1 : 0;
    second->setPosition(x, 0);
    addChild(second, 0, kTagSecondTile);
  } else {
    engine::warnf(kTag, "no background picture %s", bgPuzzle2.c_str());
  }
  if (first) {
    first->setScale(contentScale());
    first->setAnchorPoint({0, 0});
    first->setPosition(0, 0);
    addChild(first, 0, kTagFirstTile);
  } else {
    engine::warnf(kTag, "no background picture %s", bgPuzzle1.c_str());
  }
}

// Returns the silhouette's lower-left corner, which the parts' own places are measured from.
engine::Vec2 PuzzleStartLayer::addSilhouette() {
  engine::Vec2 centre(visibleSize().width / 2, visibleSize().height / 2);
  engine::SpriteFrame* frame = frameNamed(levelFiles->silhouetteFrame);
  if (!frame) return centre;
  engine::Sprite* silhouette = engine::Sprite::createWithSpriteFrame(frame);
  silhouette->setPosition(centre);
  addChild(silhouette, getLocalZOrder() + 1, kTagSilhouette);
  const engine::Size& size = silhouette->getContentSize();
  // For a centre of (512, 384) and a silhouette of 400 by 300 the corner is (312, 234); an entry
  // with its place at (100, 50) then belongs at (412, 284).
  return centre - engine::Vec2(size.width / 2, size.height / 2);
}

void PuzzleStartLayer::addPart(const PuzzlePartsTable::Entry& entry, const engine::Vec2& silhouetteCorner,
                               float widthFactor) {
  engine::SpriteFrame* frame = frameNamed(partFrameName(levelName, entry.number));
  PuzzlePart* part = frame ? PuzzlePart::create(frame, this) : nullptr;
  if (!part) return;
  engine::Vec2 start(entry.startX * widthFactor, entry.startY);
  engine::Vec2 target = silhouetteCorner + engine::Vec2(entry.endX, entry.endY);
  // Both points must be on the screen: a part resting outside could not be grabbed, and a place
  // outside could not be reached. The part made above is dropped through its autorelease.
  if (!withinReach(start) || !withinReach(target)) {
    engine::warnf(kTag, "part %s of %s rests at (%g, %g) or belongs at (%g, %g), off the screen; left out",
                  entry.key.c_str(), levelName.c_str(), start.x, start.y, target.x, target.y);
    return;
  }
  part->setPosition(start);
  part->setStartPlace(start);
  part->setTargetPlace(target);
  part->setScaleDivisor(entry.scale);
  part->setPartId(entry.key);
  part->setSwapGroup(entry.swapGroup);
  // The entry's scale is a divisor: with a content scale of 1, a value of 2 shows the resting part
  // at half size.
  part->setScale(contentScale() / entry.scale);
  // The list keeps a reference of its own beside the parent's, so a part outlives its removal from
  // the screen. Its order is the order in which places are searched.
  parts.emplace_back(part);
  addChild(part, 1, kTagPart);
  // The part rests at z 3. A grab raises it to 4 so that it passes over the resting parts, and the
  // placing or dropping code takes that step back.
  part->setLocalZOrder(part->getLocalZOrder() + 2);
}

// Disabled until the screen is on stage.
void PuzzleStartLayer::addBackButton() {
  if (engine::Menu* menu = CMenuButton::getBackMenu(this, &PuzzleStartLayer::menuCallback))
    addChild(menu, getLocalZOrder() + 100, kTagBackMenu);
}

// Only with an edition photo.
void PuzzleStartLayer::addEditionItem() {
  engine::Sprite* photo = BrandSpriteController::getBrandFileName("", SpriteTypeChild);
  engine::MenuItemSprite* item = photo ? createEditionItem(photo) : nullptr;
  if (!item) return;
  engine::Menu* menu = engine::Menu::create(item);
  menu->setPosition(0, 0);
  addChild(menu, 0, kTagEditionMenu);
}

// Scaled down to at most a quarter of the visible height and a sixth of its width.
engine::MenuItemSprite* PuzzleStartLayer::createEditionItem(engine::Sprite* photo) {
  engine::Sprite* pressed = copyOfSprite(photo);
  if (!pressed) return nullptr;
  auto* item = engine::MenuItemSprite::create(photo, pressed, nullptr,
                                              [this](engine::Ref* sender) { menuCallback(sender); });
  if (!item) return nullptr;
  engine::Size visible = visibleSize();
  engine::Size size = item->getContentSize();
  // Both factors are at most 1, so a small photo is not enlarged, and the smaller one wins to keep
  // the proportions. On a screen of 1000 by 600 an item of 300 by 300 gets 0.5 for height and
  // about 0.56 for width, and is shown 150 high.
  float sy = size.height > visible.height / 4 ? visible.height / 4 / size.height : 1;
  float sx = size.width > visible.width / 6 ? visible.width / 6 / size.width : 1;
  item->setScale(std::min(sx, sy));
  item->setAnchorPoint({0, 0});
  item->setTag(kTagEditionItem);
  item->setPosition(visible.width / 20, visible.height * 7 / 10);
  return item;
}

// --- Stage --------------------------------------------------------------------------------------

void PuzzleStartLayer::onEntryFinished() {
  if (parts.empty()) {
    // A level without a part to place could never be finished.
    engine::warnf(kTag, "level %s has no part to place: back to the main menu", levelName.c_str());
    engine::LayerColor::onEntryFinished();
    leaveToMainMenu();
    return;
  }
  engine::log(kTag, "!!NOT SHOW ADMOB");
  NativeInterface::ShowFullScreenBanner();
  // Scheduled under a key so that onPuzzleDone can stop this timer alone.
  schedule([this](float dt) { helpingHandTimer(dt); }, kHintTimerKey, kHintTickSeconds);
  engine::LayerColor::onEntryFinished();
  if (auto* back = dynamic_cast<engine::Menu*>(getChildByTag(kTagBackMenu))) back->setEnabled(true);
  // Serves as the start as well as the return from an overlay: it enables the layer's touches and
  // those of the parts.
  pauseOff();
}

void PuzzleStartLayer::onExit() {
  NativeInterface::HideAdvertisement();
  if (engine::Node* part = getChildByTag(kTagPart)) removeChild(part, true);
  removeAllChildren(true);
  // The list and `currentPart` hold references of their own, so removing the children is not
  // enough to let the parts go.
  parts.clear();
  currentPart = nullptr;
  balloonLayer = nullptr;
  setTouchEnabled(false);
  unscheduleAllCallbacks();
  engine::LayerColor::onExit();
}

// --- Tap-to-place -------------------------------------------------------------------------------

// Takes every tap it may; after a grab from rest, a tap inside a place that accepts the current
// part sends the part there.
bool PuzzleStartLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
  if (!tapAllowed) return false;
  idleTicks = 0;
  // partGrabbed allows one tap flight for each grab, since sendByTap clears it. The lock test
  // leaves out a part that is already placed or on its way.
  if (partGrabbed && currentPart && !currentPart->isLocked()) {
    engine::Vec2 at = touch->getLocation();
    for (const auto& owner : parts) {
      // Here the tapped point must lie in the catch zone, whereas a drag is judged by the position
      // of the part. The search ends at the first match, as the part can go to one place only.
      if (owner->acceptsPart(*currentPart) && owner->catches(at)) {
        sendByTap(currentPart.get(), owner.get());
        break;
      }
    }
  }
  return true;
}

void PuzzleStartLayer::onTouchEnded(engine::Touch*, engine::Event*) {}

void PuzzleStartLayer::sendByTap(PuzzlePart* part, PuzzlePart* owner) {
  // Locked before it takes off, so a finger cannot catch it in flight: the part's onTouchBegan
  // refuses a locked part.
  part->setLocked(true);
  part->setLocalZOrder(part->getLocalZOrder() + 1);
  // Ends a flight back or a blink that would work against the new actions. It has to come before
  // makeWhite, whose tint is itself an action and would be stopped too.
  part->stopAllActions();
  makeWhite(part);
  part->runAction(engine::Sequence::create(
      engine::MoveTo::create(kFlightSeconds, owner->getTargetPlace()),
      engine::CallFuncN::create([this](engine::Node* node) { spriteMoveFinished(node); }),
      engine::CallFuncN::create([this](engine::Node* node) { putPartOnPlace(node); })));
  part->runAction(engine::ScaleTo::create(kFlightSeconds, 1.0f));
  // The slot is claimed at take-off, so no other part can be accepted there during the flight. The
  // part itself counts as placed only when putPartOnPlace runs on landing.
  owner->setSlotTaken(true);
  partGrabbed = false;
}

void PuzzleStartLayer::putPartOnPlace(engine::Node* node) {
  auto* part = dynamic_cast<PuzzlePart*>(node);
  if (!part || part->getState() == PartStatePlaced) return;
  part->setState(PartStatePlaced);
  // Undoes the step of sendByTap: a part resting at z 3 flies at 4 and lands at 3. A part of swap
  // group "1" goes one lower, to 2.
  part->zOrderDecrement();
  if (part->getSwapGroup() && *part->getSwapGroup() == "1") part->zOrderDecrement();
  completeIfDone();
}

// --- Placing parts ------------------------------------------------------------------------------

void PuzzleStartLayer::onPartGrabbed(PuzzlePart* part) {
  // Stays set after the part is dropped, because tapping a place and the hint hand both work on
  // the part grabbed last.
  currentPart = part;
  partGrabbed = true;
}

// Snaps the part onto the first place that takes it, while the finger is still down; the lift of
// that finger then reaches nobody.
void PuzzleStartLayer::onPartReleasedMoved(PuzzlePart* part) {
  for (const auto& owner : parts) {
    stopBlink(owner.get());
    // The place belongs to `owner`, which may be another part of the same swap group. The position
    // tested is the dragged part's, not the finger's.
    if (!owner->acceptsPart(*part) || !owner->catches(part->getPosition())) continue;
    if (part->getState() == PartStatePlaced) return;
    // Set before control returns to the part: its onTouchBegan reads this state after a grab to
    // decide whether to stop the touch from going further.
    part->setState(PartStatePlaced);
    // The loop stops blinks only up to the matching owner, so the moved part may not have had its
    // turn yet.
    part->stopActionByTag(PuzzlePart::kBlinkActionTag);
    makeWhite(part);
    placeAt(part, owner.get());
    // placeAt has removed the part's listener, so onTouchEnded will not take back the step added
    // by the grab. From z 4 the part goes to 3, and with any swap group to 2.
    part->zOrderDecrement();
    if (part->getSwapGroup()) part->zOrderDecrement();
    completeIfDone();
    return;
  }
}

void PuzzleStartLayer::onPartReleased(PuzzlePart* part) {
  idleTicks = 0;
  for (const auto& owner : parts) {
    stopBlink(owner.get());
    if (!owner->acceptsPart(*part) || !owner->catches(part->getPosition())) continue;
    EffectSound::play("detailPut");
    // Must come before placeAt and makeWhite; afterwards it would stop the jump, the star burst
    // and the tint they have just started.
    part->stopAllActions();
    part->setState(PartStatePlaced);
    placeAt(part, owner.get());
    makeWhite(part);
    completeIfDone();
    return;
  }
  // A locked part is on its place or flying there after a tap, so it must not be sent back.
  if (!part->isLocked()) flyBack(part);
}

// The part jumps onto the place, the star burst follows, and it takes no more touches.
void PuzzleStartLayer::placeAt(PuzzlePart* part, PuzzlePart* owner) {
  // The jump is an action of zero length in front of the callback, so spriteMoveFinished reads the
  // final position when it sets the burst.
  part->runAction(engine::Sequence::create(
      engine::MoveTo::create(0, owner->getTargetPlace()),
      engine::CallFuncN::create([this](engine::Node* node) { spriteMoveFinished(node); })));
  // The lock goes on the part that came, the taken slot on the part that owns the place. If part 3
  // lands on the place of part 5, part 3 is locked and the place of part 5 is closed, while that
  // of part 3 stays open for the swap.
  part->setLocked(true);
  owner->setSlotTaken(true);
  part->setTouchEnabled(false);
}

void PuzzleStartLayer::flyBack(PuzzlePart* part) {
  engine::Vec2 away = part->getPosition() - part->getStartPlace();
  // The squared length saves a root: a distance of (5, 5) gives 50 and stays quiet, (6, 4) gives
  // 52 and is heard.
  if (away.dot(away) > kQuietFlyBackDistanceSquared) EffectSound::play("detailFlyAway");
  // In this state a new touch goes to grabInFlight, which stops the actions below by their tags.
  // If the flight is stopped that way, partMoveFinished does not run.
  part->setState(PartStateReturning);
  part->runAction(
      tagged(engine::Sequence::create(engine::ScaleTo::create(kFlightSeconds, 1 / part->getScaleDivisor())),
             PuzzlePart::kScaleBackActionTag));
  part->runAction(
      tagged(engine::Sequence::create(
                 engine::MoveTo::create(kFlightSeconds, part->getStartPlace()),
                 engine::CallFuncN::create([this](engine::Node* node) { partMoveFinished(node); })),
             PuzzlePart::kFlyBackActionTag));
  if (currentPart) {
    currentPart->runAction(tagged(
        engine::RepeatForever::create(engine::Sequence::create(engine::TintBy::create(1.5f, 255, 0, 255))),
        PuzzlePart::kBlinkActionTag));
  }
}

void PuzzleStartLayer::partMoveFinished(engine::Node* node) {
  // The hint timer counts only while the current part is idle, so the wait starts after the
  // landing, not at the release.
  if (auto* part = dynamic_cast<PuzzlePart*>(node)) part->setState(PartStateIdle);
}

void PuzzleStartLayer::spriteMoveFinished(engine::Node* node) {
  engine::ParticleExplosion* burst = engine::ParticleExplosion::createWithTotalParticles(30);
  // The burst is a child of this layer, as the part is, so the part's position can be used
  // unchanged.
  burst->setPosition(node->getPosition());
  burst->setTexture(engine::TextureCache::getInstance()->addImage("star.png"));
  burst->setAutoRemoveOnFinish(true);
  burst->setEmitterMode(engine::ParticleSystem::Mode::Radius);
  burst->setStartRadius(10);
  // Each star starts 10 points from the centre and ends between 30 and 90 (60 give or take 30)
  // after its one second of life; the burst then removes itself.
  burst->setEndRadius(60);
  burst->setEndRadiusVar(30);
  burst->setLife(1);
  burst->setLifeVar(0);
  // Handed over as they stand: the colour scale runs from 0 to 1, so every channel is full.
  const engine::Color4F colour(1.0f, 10.0f, 30.0f, 255.0f);
  burst->setStartColor(colour);
  burst->setEndColor(colour);
  addChild(burst);
  burst->setLocalZOrder(100);
  EffectSound::play("detailPut");
}

bool PuzzleStartLayer::checkIsPuzzleDone() const {
  // Counts states, not taken slots: a part sent by a tap has claimed its slot but is still in the
  // air, and the puzzle must not end before it lands.
  auto placed = std::count_if(parts.begin(), parts.end(),
                              [](const auto& part) { return part->getState() == PartStatePlaced; });
  return placed == partCount;
}

void PuzzleStartLayer::completeIfDone() {
  if (checkIsPuzzleDone()) onPuzzleDone();
}

// --- Hint hand ----------------------------------------------------------------------------------

void PuzzleStartLayer::drawHelpingHads() {
  engine::Sprite* hand = engine::Sprite::create("help_hand.png");
  if (!hand) {
    engine::warn(kTag, "no hint hand picture help_hand.png");
    return;
  }
  // Anchored at its upper left corner, so that this corner is what touches the place the hand
  // points at.
  hand->setAnchorPoint({0, 1});
  hand->setVisible(false);
  hand->setPosition(0, 0);
  addChild(hand, 250, kTagHintHand);
}

// The hand shows after five idle ticks while the part grabbed most recently rests, stays until the
// next touch, and hides at the tick after it.
void PuzzleStartLayer::helpingHandTimer(float) {
  engine::Node* hand = getChildByTag(kTagHintHand);
  if (currentPart && currentPart->getState() == PartStateIdle && idleTicks < kHintTicks) {
    // Ticks are not counted while the hand is showing. The count stops at kHintTicks, so showHelp
    // runs once for each wait; if it finds no free place, nothing shows until a touch resets the
    // count.
    if (!hand || !hand->isVisible()) {
      ++idleTicks;
      if (idleTicks == kHintTicks) showHelp(currentPart.get());
    }
  }
  if (idleTicks < kHintTicks && hand && hand->isVisible()) hideHelp(kTagHintHand);
}

// Points at the last free place, in part order, that takes the part.
void PuzzleStartLayer::showHelp(PuzzlePart* part) {
  engine::Node* hand = getChildByTag(kTagHintHand);
  if (!hand || !part) return;
  const PuzzlePart* place = nullptr;
  for (const auto& owner : parts) {
    if (owner->acceptsPart(*part)) place = owner.get();
  }
  if (!place) return;
  engine::Vec2 target = place->getTargetPlace();
  hand->setPosition(target);
  // Drawn well above the part it helps with: for a part at z 3 the hand goes to 103.
  hand->setLocalZOrder(part->getLocalZOrder() + 100);
  hand->setVisible(true);
  // Swings 20 points right and down and back, 0.4 seconds a round, until hideHelp stops it.
  hand->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::MoveTo::create(0.2f, target + engine::Vec2(20, -20)), engine::MoveTo::create(0.2f, target))));
}

void PuzzleStartLayer::hideHelp(int tag) {
  engine::Node* child = getChildByTag(tag);
  if (!child) return;
  // Without this the endless swing would go on moving the hidden hand, and the next showHelp would
  // add a second one to it.
  child->stopAllActions();
  child->setVisible(false);
  child->setPosition(0, 0);
}

// --- Completion ---------------------------------------------------------------------------------

void PuzzleStartLayer::onPuzzleDone() {
  // Once the picture is finished the only way on is the balloon reward.
  if (auto* back = dynamic_cast<engine::Menu*>(getChildByTag(kTagBackMenu))) {
    back->setEnabled(false);
    back->setVisible(false);
  }
  // Stopped before the hand is hidden, so no later tick can bring the hand back over the finished
  // picture.
  unschedule(kHintTimerKey);
  hideHelp(kTagHintHand);
  EffectSound::play("levelDone");
  // Levels count from 0 here and from 1 in the level menu: after level 4, played with offset 3,
  // the value is 4, and a menu built with that offset starts at level 5.
  params->levelOffset += 1;
  removeChildByTag(kTagSilhouette, true);
  engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(levelFiles->sheetPlist,
                                                                   levelFiles->sheetTexture);
  if (engine::SpriteFrame* frame = frameNamed(levelFiles->completeFrame)) {
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrame(frame);
    picture->setPosition(visibleSize().width / 2, visibleSize().height / 2);
    // At z 4 the picture covers the placed parts, which lie at 3 or lower and stay on the screen
    // until ticktock removes them.
    addChild(picture, 4, kTagFinishedPicture);
  }
  scheduleOnce([this](float dt) { ticktock(dt); }, kTickTockKey, kSecondStageDelay);
  // Stored at once, because ticktock reads the count back from the settings when the delay is
  // over.
  settings()->setIntegerForKey(kStarsCountKey, settings()->getIntegerForKey(kStarsCountKey, 0) + 1);
  settings()->flush();
}

void PuzzleStartLayer::ticktock(float) {
  // Each call takes away one child, so it is repeated once for each part added. The parts stay in
  // `parts` but are no longer running, which pauseOff tests for.
  for (int i = 0; i < partCount; ++i) removeChildByTag(kTagPart, true);
  runPictureAnimation();
  int stars = settings()->getIntegerForKey(kStarsCountKey, 0);
  addBalloonLayer(stars);
  if (auto* edition = dynamic_cast<engine::Menu*>(getChildByTag(kTagEditionMenu))) edition->setEnabled(false);
  engine::TextureCache::getInstance()->addImage("PrizeBoxGray.png");
  engine::TextureCache::getInstance()->addImage("PrizeBoxColor.png");
  drawBoxes();
  // The reset comes last, so the balloon layer and the row of boxes still show the full count; the
  // next level starts again from 0.
  if (stars == kStarsForPrize) {
    settings()->setIntegerForKey(kStarsCountKey, 0);
    settings()->flush();
  }
}

// A broken animation list must not end the game or keep the balloons away: the error is logged and
// whatever was already set up goes on running.
void PuzzleStartLayer::runPictureAnimation() {
  if (!levelFiles) return;
  CustomAnimation* animation = CustomAnimation::create();
  addChild(animation, 0);
  try {
    animation->_runAnimation(levelFiles.get(), this);
  } catch (const std::exception& error) {
    engine::logf(kTag, "the picture animation of %s stops: %s", levelFiles->levelStem.c_str(), error.what());
  }
}

void PuzzleStartLayer::addBalloonLayer(int starsCount) {
  BalloonLayer* balloons = BalloonLayer::create();
  if (!balloons) return;
  balloons->starsCount = starsCount;
  // The balloons get a way to ask for the record, not a copy; it stays owned by this screen. Their
  // buttons come back through menuCallback.
  balloons->setPlayScreen([this] { return params.get(); },
                          [this](engine::Ref* sender) { menuCallback(sender); });
  balloonLayer = balloons;
  addChild(balloons, 1000);
}

void PuzzleStartLayer::drawBoxes() {
  int coloured = settings()->getIntegerForKey(kStarsCountKey, 0);
  std::vector<engine::Sprite*> boxes;
  auto addBoxes = [&boxes](const char* picture, int count) {
    for (int i = 0; i < count; ++i) {
      engine::Sprite* box = spriteOfTexture(picture);
      if (!box) {
        engine::warnf(kTag, "no prize box picture %s", picture);
        // Leaves at the first failure, so a missing picture is logged once and not for every box.
        return;
      }
      boxes.push_back(box);
    }
  };
  addBoxes("PrizeBoxColor.png", coloured);
  // With 3 stars there are 3 coloured and 2 gray boxes. A count above 5 makes the number of gray
  // ones negative and the loop adds none; a negative count gives 5 gray ones.
  addBoxes("PrizeBoxGray.png", kPrizeBoxes - std::max(coloured, 0));
  float scale = contentScale();
  float total = 0;
  // The total width is needed before the first box can be set: five boxes 60 wide make 300, so on
  // a screen 1000 wide the row runs from 350 to 650.
  for (engine::Sprite* box : boxes) total += box->getContentSize().width * scale;
  float x = visibleSize().width / 2 - total / 2;
  for (engine::Sprite* box : boxes) {
    box->setScale(scale);
    box->setAnchorPoint({0, 0});
    box->setPosition(x, kPrizeBoxesY);
    x += box->getContentSize().width * scale;
    addChild(box, 10);
  }
}

// --- Buttons and pausing ------------------------------------------------------------------------

void PuzzleStartLayer::menuCallback(engine::Ref* sender) {
  auto* node = dynamic_cast<engine::Node*>(sender);
  if (!node) return;
  if (node->getTag() == kTagEditionItem) {
    // The panel pauses and resumes this screen itself.
    if (engine::Layer* panel = BrandDetailsLayer::getSLayer(this, SceneNamePuzzleStartLayer)) {
      // Lies above the balloon layer, which is added at 1000.
      addChild(panel, 1002, kTagDetailsPanel);
    }
  } else if (node->getTag() == kTagBackButton) {
    if (auto* item = dynamic_cast<engine::MenuItem*>(node)) item->setEnabled(false);
    leaveToMainMenu();
  }
}

// The main menu then shows the level after this one first.
void PuzzleStartLayer::leaveToMainMenu() {
  // The listeners go first, so no touch can start anything new while the pictures are being taken
  // down.
  director()->getEventDispatcher()->removeAllEventListeners();
  auto* textures = engine::TextureCache::getInstance();
  textures->removeTextureForKey(levelFiles->sheetTexture);
  textures->removeTextureForKey(params->bgPuzzle1);
  textures->removeTextureForKey(params->bgPuzzle2);
  engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
  // Passes this screen's record, whose levelOffset onPuzzleDone has raised by one if the picture
  // was finished.
  ScreenRegistry::open(ScreenMainMenuAfterLevel, params.get());
}

void PuzzleStartLayer::setMenuPaused(int tag, bool paused) {
  engine::Node* menu = getChildByTag(tag);
  // The edition menu exists only when there is a photo, so a missing menu is normal here.
  if (!menu) return;
  if (paused) {
    menu->pause();
  } else {
    menu->resume();
  }
}

// Only the current part's actions stand still; another part flying back, a star burst or the
// picture animation go on.
void PuzzleStartLayer::pauseOn() {
  setMenuPaused(kTagEditionMenu, true);
  setMenuPaused(kTagBackMenu, true);
  setTouchEnabled(false);
  pause();
  if (currentPart) currentPart->pause();
  // Each part listens for itself, so switching off the layer's touches would leave the parts
  // movable under the overlay.
  for (const auto& part : parts) part->setTouchEnabled(false);
}

void PuzzleStartLayer::pauseOff() {
  setMenuPaused(kTagEditionMenu, false);
  setMenuPaused(kTagBackMenu, false);
  setTouchEnabled(true);
  resume();
  if (currentPart) currentPart->resume();
  // Parts taken off the screen at completion stay without a listener.
  for (const auto& part : parts) {
    // A locked part is placed or flying to its place and needs no listener again. Setting the flag
    // on a part that is off the stage would register a listener for a node nobody can see.
    if (!part->isLocked() && part->isRunning()) part->setTouchEnabled(true);
  }
}
