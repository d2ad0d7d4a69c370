/*
 * Runs the gift-box scene, where taps unwrap a car that was settled beforehand. Building the layer
 * picks the car and, if it is new, stores it before the box is even added, so everything later is
 * presentation. Taps move `unwrapStep` through `performStep`, which swaps box sprites found by
 * their tags. Once the box is open, `update` takes over: it waits for running actions to end and
 * uses `boxOpened` and `carRevealed` as one-shot flags to start the reveal and then the exit
 * timer. The back button and that timer both leave through `replaceScene`.
 */
#include "prizes/PrizeLayer.h"

#include <vector>

#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/CallFuncActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/RepeatActions.h"
#include "engine/actions/RotateActions.h"
#include "engine/actions/ScaleActions.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/StringFormat.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/stage/Director.h"
#include "prizes/PrizeDraw.h"
#include "puzzle/LevelConcatenator.h"
#include "shell/Banner.h"
#include "shell/CMenuButton.h"
#include "shell/EffectSound.h"
#include "shell/MusicPlistParser.h"
#include "shell/NativeInterface.h"
#include "shell/ScreenRegistry.h"

namespace {

constexpr const char* kTag = "PrizeLayer";
constexpr const char* kModelList = "hd/Parts/carsList.plist";
constexpr const char* kBackground = "hd/Prize/New/BackGroundPrizeLayer.jpg";
constexpr const char* kAppearanceSheet = "hd/Prize/New/GiftAppearanceAnimation";
constexpr const char* kJumpSheet = "hd/Prize/New/GiftJump";
constexpr const char* kGlowSheet = "hd/Prize/New/OpenBox";
constexpr const char* kHandPicture = "help_hand.png";
constexpr unsigned kPieceBatchCapacity = 29;
constexpr int kPrizeCarZ = 100;
// The hand is created at this z, but `showHelp` moves it to `kShownHandZ` and `hideHelp` does not
// move it back.
constexpr int kHandZ = 250;
constexpr int kShownHandZ = 100;
constexpr int kBackMenuZ = 3;
constexpr float kAppearanceTime = 0.8f;
constexpr float kPieceTime = 0.75f;
constexpr float kJumpTime = 0.5f;
constexpr float kGlowTime = 1.5f;
constexpr float kSlideTime = 1;
constexpr float kGrowTime = 1;
constexpr float kTurnTime = 1.5f;
constexpr float kSlideLeftOver = 30;  // the background stops this far above the bottom
constexpr float kHandSwing = 20;
constexpr float kHandSwingTime = 0.2f;
constexpr int kIdleTickLimit = 200;
constexpr const char* kHandTimerKey = "helpingHandTimer";
constexpr const char* kExitTimerKey = "replaceScene";

engine::Size visibleSize() {
  return engine::Director::getInstance()->getVisibleSize();
}

engine::Vec2 centre() {
  engine::Size size = visibleSize();
  return engine::Vec2(size.width / 2, size.height / 2);
}

std::string sheetPlist(const std::string& stem) {
  return stem + ".plist";
}

std::string sheetTexture(const std::string& stem) {
  return stem + ".png";
}

void addSheet(const std::string& stem) {
  engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheetPlist(stem), sheetTexture(stem));
}

// Gives the stem without an extension, so 3 gives "hd/Prize/New/Piece3"; `sheetPlist` and
// `sheetTexture` add the endings.
std::string pieceSheet(int n) {
  return engine::formatString("hd/Prize/New/Piece%i", n);
}

// The model that the draw settles on, with what it knows of it.
struct DrawnModel {
  std::string key;
  PrizeDraw::PartCounts parts;
  // A copy in memory: changes to its entries reach the disk only through `writePrizeFile`.
  PrizeDraw::PrizeFile file;
};

// Reads the model's part counts and prize file anew on each call. The values are listed in the
// field order of `DrawnModel`, so reordering the fields means reordering them here.
DrawnModel lookAt(const std::string& key) {
  return {key, PrizeDraw::countParts(key), PrizeDraw::readPrizeFile(key)};
}

// A file that exists but is no dictionary counts as having no room. That keeps such a model from
// being given a new variant, and so keeps `generateRandomCar` from writing over its file.
bool hasRoomForAPrize(const DrawnModel& model) {
  return model.file.writable && model.parts.usable(CarModelClass::hasHood(model.key)) &&
         PrizeDraw::hasFreeVariant(model.parts, model.file.entries);
}

}  // namespace

int PrizeLayer::openings = 0;

PrizeLayer* PrizeLayer::PrizeCreator(const char*, const SceneParametrs* record) {
  auto* layer = new PrizeLayer();
  return finishCreate(layer, layer->initWithParams(record));
}

PrizeLayer::~PrizeLayer() {
  engine::log(kTag, "PrizeLayer ~PrizeLayer()");
}

void PrizeLayer::describe(engine::ValueMap& fields) const {
  Layer::describe(fields);
  fields.set("unwrapStep", unwrapStep);
}

// `generateRandomCar` has to come before `addGiftBox`: it clears the sprite frame cache, which
// would drop the gift frames if they had been loaded already. A missing record leaves `params`
// empty, and the scene is built all the same.
bool PrizeLayer::initWithParams(const SceneParametrs* record) {
  if (!Layer::init()) return false;
  if (record) params = *record;
  addBackground();
  boxOpened = false;
  carRevealed = false;
  unwrapStep = 1;
  addBackButton();
  prizeCar = nullptr;
  prizeCarCreated = false;
  generateRandomCar();
  drawHelpingHads();
  idleTicks = 0;
  addGiftBox();
  addPromotionalCard();
  return true;
}

void PrizeLayer::addBackground() {
  if (engine::Sprite* background = engine::Sprite::create(kBackground)) {
    // Half its own height as y puts the picture's bottom edge on the bottom of the screen, given a
    // centre anchor; whatever is taller than the screen reaches beyond the top.
    background->setPosition(visibleSize().width / 2, background->getContentSize().height / 2);
    addChild(background, 0, kBackgroundTag);
  }
}

void PrizeLayer::addBackButton() {
  CMenuButton* back =
      CMenuButton::getNewMenuButton(kBackButtonTag, ButtonExit2, MusicPlistParser::getTrackName("btn"), this,
                                    &PrizeLayer::menuCallback, true);
  engine::Menu* menu = engine::Menu::create(back);
  menu->setPosition(engine::Vec2(0, 0));
  // The tag lets `replaceScene` find the menu again and disable it.
  addChild(menu, kBackMenuZ, kBackMenuTag);
}

void PrizeLayer::addGiftBox() {
  addSheet(kAppearanceSheet);
  giftSprite = addCentred(engine::Sprite::createWithSpriteFrameName("gift_appearance_1.png"), kGiftBoxTag);
  animate(giftSprite, kAppearanceSheet, "gift_appearance_%i.png", kAppearanceTime);
}

// The promotional card waits hidden and slides in over the scene once it has entered.
void PrizeLayer::addPromotionalCard() {
  if (Banner* card = Banner::BannerCreator()) {
    card->setPosition(engine::Vec2(0, 0));
    card->setVisible(false);
    // The same number serves as z and as tag; as z, 732 puts the card above the car (100) and the
    // hand (250).
    addChild(card, kPromotionalCardTag, kPromotionalCardTag);
  }
}

void PrizeLayer::showPromotionalCard() {
  if (auto* card = dynamic_cast<Banner*>(getChildByTag(kPromotionalCardTag))) {
    card->setVisible(true);
    card->swipeLeft();
  }
}

// --- The draw -------------------------------------------------------------------------------------

void PrizeLayer::generateRandomCar() {
  engine::ValueVector keys;
  for (const auto& [key, value] : engine::FileUtils::getInstance()->getValueMapFromFile(kModelList))
    keys.push_back(engine::Value(key));
  if (keys.empty()) {
    engine::logf(kTag, "no car models in %s: no prize", kModelList);
    return;
  }
  DrawnModel model = lookAt(keys[engine::randomIndex(keys.size())].asString());
  // The other models are looked at only when the first pick has no room, since each look reads
  // that model's files.
  if (!hasRoomForAPrize(model)) {
    // The drawn model is full (or unusable): one of the models that still has a free variant.
    std::vector<DrawnModel> open;
    for (const engine::Value& key : keys) {
      if (key.asString() == model.key) continue;
      DrawnModel other = lookAt(key.asString());
      if (hasRoomForAPrize(other)) open.push_back(std::move(other));
    }
    // With no open model the first pick is kept. It may still be shown as an owned car, provided
    // that its part pictures pass the next check.
    if (!open.empty()) model = std::move(open[engine::randomIndex(open.size())]);
  }
  if (!model.parts.usable(CarModelClass::hasHood(model.key))) {
    engine::logf(kTag, "the car %s lacks part pictures: no prize", model.key.c_str());
    return;
  }

  prizeCar = CarModelClass::create();
  prizeCar->carName = model.key;
  // The cached frames are dropped before the big sheets of this model are loaded, so any sheet
  // needed later in the scene must be added after this point.
  engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
  CarModelClass::loadSheets(CarModelClass::bigSheets(model.key));
  engine::ValueMap positions =
      engine::FileUtils::getInstance()->getValueMapFromFile(CarModelClass::bigPositionsFile(model.key));
  prizeCar->headWheelScale = positions.at("defaultFWheelScale").asFloat();
  prizeCar->backWheelScale = positions.at("defaultBWheelScale").asFloat();

  const PrizeDraw::NumberSource next = PrizeDraw::standardSequence();
  std::optional<PrizeDraw::Variant> variant =
      hasRoomForAPrize(model) ? PrizeDraw::drawNewVariant(model.parts, model.file.entries, next)
                              : std::nullopt;
  // With every variant of every model owned, an owned car is shown and nothing is stored.
  prizeStored = variant.has_value();
  if (!variant) {
    engine::logf(kTag, "every car is already won: %s is shown again", model.key.c_str());
    // A plain draw, with no check against the stored codes, so it ends after one set of four
    // numbers.
    variant = PrizeDraw::drawVariant(model.parts, next);
  }
  // The frame names are read back from the entry, so the car on screen and the stored record
  // cannot differ. Both wheels use the single "wheel" frame and differ only in scale.
  engine::ValueMap entry = PrizeDraw::entryFor(model.key, *variant, prizeCar->headWheelScale,
                                               prizeCar->backWheelScale, engine::Clock::unixSeconds());
  prizeCar->bodyFrameName = entry.at("body").asString();
  prizeCar->hoodFrameName = entry.at("hood").asString();
  prizeCar->doorFrameName = entry.at("door").asString();
  prizeCar->headWheelFrameName = entry.at("wheel").asString();
  prizeCar->backWheelFrameName = entry.at("wheel").asString();
  // For a car shown again this changes only the copy in memory, because the write at the end
  // depends on `prizeStored`.
  model.file.entries.set(variant->code(), entry);

  prizeCar->drawCar();
  // Scale 0 keeps the car out of sight above the gift box until `startReveal` lets it grow.
  prizeCar->setScale(0);
  prizeCar->setPosition(centre());
  addChild(prizeCar, kPrizeCarZ, kPrizeCarTag);
  prizeCarCreated = true;
  if (CarModelClass::hidesHood(model.key)) {
    // The hood is looked up after `drawCar`, which comes before any child search here. Only the
    // picture is hidden: the entry still holds the hood, and the code still counts its index.
    if (engine::Node* hood = prizeCar->getChildByTag(CarModelClass::kHoodTag)) hood->setVisible(false);
  }
  if (prizeStored) PrizeDraw::writePrizeFile(model.key, model.file.entries);
}

void PrizeLayer::runPrizeAnimation() {
  if (!levelFiles || !prizeCar) return;
  engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(levelFiles->sheetPlist,
                                                                   levelFiles->sheetTexture);
  engine::ValueMap list = engine::FileUtils::getInstance()->getValueMapFromFile(levelFiles->animPlist);
  for (const auto& [key, value] : list) {
    const engine::ValueMap& step = value.asValueMap();
    const int frames = step.at("animFrames").asInt();
    const float duration = step.at("animDuration").asFloat();
    std::vector<engine::SpriteFrame*> pictures;
    for (int i = 1; i <= frames; ++i) {
      pictures.push_back(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(
          engine::formatString("%s%s_%02d.png", levelFiles->levelStem.c_str(), key.c_str(), i)));
    }
    if (pictures.empty() || !pictures.front()) continue;
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(pictures.front());
    sprite->setPosition(step.at("endX").asFloat(), step.at("endY").asFloat());
    sprite->setScale(engine::Director::getInstance()->getContentScaleFactor());
    if (key == "headwheel" || key == "backwheel") {
      sprite->runAction(engine::RepeatForever::create(engine::RotateBy::create(duration, 360)));
    } else {
      sprite->runAction(engine::RepeatForever::create(
          engine::Animate::create(engine::Animation::createWithSpriteFrames(pictures, duration))));
    }
    prizeCar->addChild(sprite);
  }
}

// --- Entering and the taps ------------------------------------------------------------------------

void PrizeLayer::onEntryFinished() {
  ++openings;
  EffectSound::play("winner");
  setTouchEnabled(true);
  showPromotionalCard();
  scheduleUpdate();
  schedule([this](float dt) { helpingHandTimer(dt); }, kHandTimerKey, kHandTick);
  Layer::onEntryFinished();
  NativeInterface::ShowFullScreenBanner();
}

// Claims every touch, so that its end arrives in `onTouchEnded`, where the step is made.
bool PrizeLayer::onTouchBegan(engine::Touch*, engine::Event*) {
  return true;
}

void PrizeLayer::onTouchEnded(engine::Touch*, engine::Event*) {
  // A refused tap resets the idle count too, so the hand stays away or goes away at the next tick.
  idleTicks = 0;
  // The step moves on only when it was carried out. After the ninth it stays at 10, for which
  // `performStep` returns false, so further taps change nothing.
  if (performStep(unwrapStep)) unwrapStep = std::min(unwrapStep + 1, kOpenedStep);
}

// Steps 1 to 6 tear the paper, 7 and 8 make the box jump and 9 opens it. False means that the same
// step waits for the next tap, as while the box is still appearing or jumping. In step 1 the paper
// sound comes before that check, so a refused tap is heard as well.
bool PrizeLayer::performStep(int step) {
  if (step == 1) {
    EffectSound::play("prizePaper");
    if (hasRunningAction(kGiftBoxTag)) return false;
    removeChildByTag(kGiftBoxTag, true);
    giftSprite = nullptr;
    tear(1);
    return true;
  }
  if (step <= kTears) {
    EffectSound::play("prizePaper");
    // Tear n leaves its box under tag n + 1, so the box to remove carries the number of the
    // current step: step 3 removes the box of tear 2, which has tag 3.
    removeChildByTag(step, true);
    tear(step);
    return true;
  }
  if (step == kTears + 1) {
    // The box left by tear 6 has tag 7.
    removeChildByTag(kTears + 1, true);
    addJumpingBox();
    return true;
  }
  if (step == kTears + 2 || step == kTears + 3) {
    if (hasRunningAction(kJumpingBoxTag)) return false;
    removeChildByTag(kJumpingBoxTag, true);
    jumpSprite = nullptr;
    if (step == kTears + 2) {
      addJumpingBox();
    } else {
      openBox();
    }
    return true;
  }
  return false;
}

// Tear n: the box with n pieces gone, and the piece flying off.
void PrizeLayer::tear(int n) {
  // Box and piece are separate children: the next step removes the box, while the piece stays in
  // the scene and slides away in `startReveal`.
  addCentred(engine::Sprite::create(engine::formatString("hd/Prize/New/gift%i.png", n)), n + 1);
  addSheet(pieceSheet(n));
  engine::SpriteBatchNode* batch =
      engine::SpriteBatchNode::create(sheetTexture(pieceSheet(n)), kPieceBatchCapacity);
  engine::Sprite* piece = engine::Sprite::createWithSpriteFrameName(engine::formatString("piece%i_1.png", n));
  if (!batch || !piece) return;
  piece->setPosition(centre());
  batch->addChild(piece);
  addChild(batch, 0, kPieceBatchTag + n);
  // The doubled percent sign survives the first formatting: for n = 3 the pattern becomes
  // "piece3_%i.png", and `animate` fills in the frame number.
  animate(piece, pieceSheet(n), engine::formatString("piece%i_%%i.png", n).c_str(), kPieceTime);
}

void PrizeLayer::addJumpingBox() {
  addSheet(kJumpSheet);
  jumpSprite = addCentred(engine::Sprite::createWithSpriteFrameName("gift_jump_1.png"), kJumpingBoxTag);
  animate(jumpSprite, kJumpSheet, "gift_jump_%i.png", kJumpTime);
  EffectSound::play("boxJump");
}

void PrizeLayer::openBox() {
  addSheet(kGlowSheet);
  engine::Sprite* glow =
      addCentred(engine::Sprite::createWithSpriteFrameName("gift_glow_1.png"), kGlowingBoxTag);
  if (glow && glow->getTexture()) {
    // Raises the glow by a quarter of the height of the whole sheet's texture, not of one frame: a
    // texture 1024 high lifts it by 256.
    glow->setPositionY(centre().y + glow->getTexture()->getContentSize().height / 4);
  }
  animate(glow, kGlowSheet, "gift_glow_%i.png", kGlowTime);
  boxOpened = true;
  EffectSound::play("whack");
}

engine::Sprite* PrizeLayer::addCentred(engine::Sprite* sprite, int tag) {
  if (!sprite) return nullptr;
  sprite->setPosition(centre());
  addChild(sprite, 0, tag);
  return sprite;
}

// Plays the sheet's frames 1 .. N of the pattern once, spread over `seconds`.
void PrizeLayer::animate(engine::Sprite* sprite, const std::string& sheet, const char* pattern,
                         float seconds) {
  if (!sprite) return;
  // The number of frames comes from the sheet's own plist, so pictures can be added without a
  // change here as long as they are numbered from 1 without gaps.
  const auto count = engine::FileUtils::getInstance()
                         ->getValueMapFromFile(sheetPlist(sheet))
                         .at("frames")
                         .asValueMap()
                         .size();
  std::vector<engine::SpriteFrame*> frames;
  for (std::size_t i = 1; i <= count; ++i) {
    frames.push_back(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(
        engine::formatString(pattern, static_cast<int>(i))));
  }
  if (frames.empty()) return;
  sprite->runAction(engine::Animate::create(
      engine::Animation::createWithSpriteFrames(frames, seconds / static_cast<float>(frames.size()))));
}

bool PrizeLayer::hasRunningAction(int tag) const {
  engine::Node* child = getChildByTag(tag);
  // A missing child counts as not running, so a box that could not be created does not block the
  // taps.
  return child && child->getNumberOfRunningActions() > 0;
}

// --- Each frame: the reveal and the exit timer ---------------------------------------------------

void PrizeLayer::update(float) {
  engine::Node* glow = getChildByTag(kGlowingBoxTag);
  if (glow && glow->getNumberOfRunningActions() == 0 && boxOpened) startReveal();
  engine::Node* car = getChildByTag(kPrizeCarTag);
  if (car && car->getNumberOfRunningActions() == 0 && carRevealed) startExitTimer();
}

void PrizeLayer::startReveal() {
  // The tapping is over, so the hand must not appear over the car.
  unschedule(kHandTimerKey);
  // A negative y moves the nodes down: with a visible height of 640 the slide is 30 - 640 = -610.
  const engine::Vec2 slide(0, kSlideLeftOver - visibleSize().height);
  std::vector<int> sliding = {kBackgroundTag, kGlowingBoxTag};
  for (int n = 1; n <= kTears; ++n) sliding.push_back(kPieceBatchTag + n);
  for (int tag : sliding) {
    if (engine::Node* node = getChildByTag(tag)) node->runAction(engine::MoveBy::create(kSlideTime, slide));
  }
  if (prizeCar) {
    prizeCar->runAction(
        engine::ScaleTo::create(kGrowTime, engine::Director::getInstance()->getContentScaleFactor()));
    // The turn lasts 1.5 s and the growth 1 s, so the turn's end decides when `update` sees the
    // car at rest.
    prizeCar->runAction(engine::RotateTo::create(kTurnTime, 0));
  } else {
    // No car could be drawn: the scene still leaves after the reveal's time.
    unscheduleUpdate();
    scheduleOnce([this](float dt) { replaceScene(dt); }, kExitTimerKey, kTurnTime + kExitDelay);
  }
  carRevealed = true;
  // Cleared so that the reveal runs once; otherwise `update` would start it again when the glow
  // has finished sliding.
  boxOpened = false;
}

void PrizeLayer::startExitTimer() {
  // Nothing is left to poll, and stopping the update keeps the 3 s delay from being started again
  // each frame.
  unscheduleUpdate();
  scheduleOnce([this](float dt) { replaceScene(dt); }, kExitTimerKey, kExitDelay);
  prizeCar->rotateWheels();
  carRevealed = false;
}

// --- The helping hand -----------------------------------------------------------------------------

void PrizeLayer::drawHelpingHads() {
  engine::Sprite* hand = engine::Sprite::create(kHandPicture);
  // Without the picture there is no child with the hand's tag, and the other hand methods return
  // at once.
  if (!hand) return;
  hand->setAnchorPoint(engine::Vec2(0, 1));
  hand->setVisible(false);
  hand->setFlippedY(true);
  hand->setPosition(engine::Vec2(0, 0));
  addChild(hand, kHandZ, kHelpingHandTag);
}

// Counts only while the hand is hidden: at 0.5 s a tick, the sixth tick shows it after 3 s. The
// count then rests at 6 until a touch sets it to 0, and the next tick hides the hand, up to half a
// second after the touch.
void PrizeLayer::helpingHandTimer(float) {
  engine::Node* hand = getChildByTag(kHelpingHandTag);
  if (!hand) return;
  if (idleTicks < kIdleTickLimit && !hand->isVisible()) {
    ++idleTicks;
    if (idleTicks == kHandShowTicks) showHelp();
  }
  if (idleTicks < kHandShowTicks && hand->isVisible()) hideHelp();
}

void PrizeLayer::showHelp() {
  engine::Node* hand = getChildByTag(kHelpingHandTag);
  if (!hand) return;
  engine::Size size = visibleSize();
  // On a 960 by 640 screen this is (640, 512), and the hand swings to (620, 492) and back, 0.2 s
  // each way.
  engine::Vec2 place(size.width * 2 / 3, size.height * 4 / 5);
  hand->setPosition(place);
  reorderChild(hand, kShownHandZ);
  hand->setVisible(true);
  hand->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::MoveTo::create(kHandSwingTime, place + engine::Vec2(-kHandSwing, -kHandSwing)),
      engine::MoveTo::create(kHandSwingTime, place))));
}

void PrizeLayer::hideHelp() {
  engine::Node* hand = getChildByTag(kHelpingHandTag);
  if (!hand) return;
  // The swing repeats forever, so it has to be stopped here, or it would go on moving the hidden
  // hand and add up with the next one.
  hand->stopAllActions();
  hand->setVisible(false);
  hand->setPosition(engine::Vec2(0, 0));
}

// --- Leaving --------------------------------------------------------------------------------------

void PrizeLayer::menuCallback(engine::Ref* sender) {
  if (auto* button = dynamic_cast<engine::MenuItem*>(sender)) button->setEnabled(false);
  replaceScene(0);
}

void PrizeLayer::replaceScene(float) {
  // The back button and the exit timer may both fire; the screen is replaced once.
  if (leaving) return;
  leaving = true;
  if (auto* menu = dynamic_cast<engine::Menu*>(getChildByTag(kBackMenuTag))) menu->setEnabled(false);
  setTouchEnabled(false);
  // The pointer leads into this layer's own copy of the record, so it is valid only while the
  // layer lives; it is null when no record was given.
  ScreenRegistry::open(ScreenPrizeCollection, params ? &*params : nullptr);
}

void PrizeLayer::onExit() {
  engine::log(kTag, "PrizeLayer onExit()");
  // Gives up the layer's own reference first, so that removing the children drops the scene's hold
  // on the car as well.
  if (prizeCarCreated) prizeCar = nullptr;
  removeAllChildren(true);
  // The timers' callbacks capture `this`, so none may stay scheduled once the layer has left.
  unscheduleAllCallbacks();
  Layer::onExit();
}
