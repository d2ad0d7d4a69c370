/*
 * Gathers the won cars from the models' prize files behind a loading screen and hands them to
 * NewReceivedPrizeScene, or goes straight to the main menu, depending on the prize kind. Work
 * starts when entry has finished: generateAtributesToLoad reads and counts everything, then each
 * tick turns one model's entries into cars and moves the bar. modelIndex and gatheredEntries carry
 * the position from tick to tick, and handedOff keeps the scene from being replaced twice.
 */
#include "prizes/LoadPrize.h"

#include <functional>

#include "engine/base/Log.h"
#include "engine/base/StringFormat.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "engine/stage/Director.h"
#include "prizes/CarModelClass.h"
#include "prizes/NewReceivedPrizeScene.h"
#include "prizes/PrizeDraw.h"
#include "shell/LoadingLabel.h"
#include "shell/NativeInterface.h"
#include "shell/ScreenRegistry.h"

namespace {

constexpr const char* kModelList = "hd/Parts/carsList.plist";
constexpr const char* kTickKey = "loadPrizeTick";
constexpr const char* kLoadTimerKey = "loadTimer";
constexpr float kLoadTimerDelay = 0.1f;
constexpr const char* kPreloadTextures[] = {"hd/bg_prizes.jpg", "prizes_.png"};

void replaceRunningScene(const std::function<engine::Node*()>& makeScreen) {
  engine::Director::getInstance()->replaceScene(engine::Scene::createWith(makeScreen));
}

}  // namespace

LoadPrize* LoadPrize::create(const SceneParametrs* params, ScenePrizeEnum kind) {
  auto* screen = new LoadPrize();
  return finishCreate(screen, screen->initWithKind(params, kind));
}

LoadPrize* LoadPrize::create() {
  auto* screen = new LoadPrize();
  return finishCreate(screen, screen->initLoadingText());
}

void LoadPrize::describe(engine::ValueMap& fields) const {
  LayerColor::describe(fields);
  fields.set("prizeKind", static_cast<int>(prizeKind));
  fields.set("totalEntries", totalEntries);
  fields.set("gatheredEntries", gatheredEntries);
  fields.set("progress", progress);
}

bool LoadPrize::initWithKind(const SceneParametrs* record, ScenePrizeEnum kind) {
  if (!initWithColor(engine::Color4B(0, 0, 0, 255))) return false;
  prizeKind = kind;
  // The record is copied, so the caller's object need not outlive this call.
  if (record) params = *record;
  if (gathers()) {
    // Frames go before textures, because a cached frame holds on to its texture and would keep it
    // in use.
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    addProgressScreen();
    gathering = false;
    currentModelNameRetained = false;
    gatheredModelsRetained = false;
  } else {
    addLoadingText();
  }
  return true;
}

bool LoadPrize::initLoadingText() {
  if (!initWithColor(engine::Color4B(0, 0, 0, 255))) return false;
  addLoadingText();
  prizeKind = ScenePrizeCollection;
  return true;
}

void LoadPrize::addProgressScreen() {
  const engine::Size size = engine::Director::getInstance()->getVisibleSize();
  const engine::Vec2 middle(size.width / 2, size.height / 2);
  // A picture that cannot be loaded is simply left out. Loading does not depend on it, as setBar
  // also copes with a missing bar.
  auto add = [&](engine::Node* node, int z, int tag) {
    if (!node) return;
    node->setPosition(middle);
    addChild(node, z, tag);
  };
  add(engine::Sprite::create("hd/bg_loading_prizes.jpg"), 1, kBackgroundTag);
  add(engine::Sprite::create("hd/prize_bar_0.png"), 12, kBarFrameTag);
  if (engine::Sprite* fill = engine::Sprite::create("hd/prize_bar_1.png")) {
    engine::ProgressTimer* bar = engine::ProgressTimer::create(fill);
    bar->setType(engine::ProgressTimer::Type::Bar);
    // The midpoint at the bottom and a change rate in y only make the bar grow upwards at full
    // width.
    bar->setMidpoint(engine::Vec2(0, 0));
    bar->setBarChangeRate(engine::Vec2(0, 1));
    bar->setPercentage(0);
    add(bar, 13, kBarTag);
  }
  schedule([this](float dt) { tick(dt); }, kTickKey, kTick);
  add(engine::Sprite::create("hd/rays.png"), 2, kRaysTag);
}

void LoadPrize::addLoadingText() {
  if (engine::Label* text = LoadingLabel::create()) addChild(text, 1, kBackgroundTag);
}

// --- Entering and the tick -------------------------------------------------------------------------

void LoadPrize::onEntryFinished() {
  NativeInterface::ShowFullScreenBanner();
  LayerColor::onEntryFinished();
  loadScene(prizeKind);
}

// Any other kind starts no loading here.
void LoadPrize::loadScene(ScenePrizeEnum kind) {
  if (kind == ScenePrizeMainMenu) {
    loadMainScene();
  } else if (kind == ScenePrizeCollection || kind == ScenePrizeCollectionFromMenu) {
    generateAtributesToLoad();
  }
}

// Keeps each listed model that has a prize file and counts the entries of all of them. If one file
// holds 2 entries, another none and a third model has no file, then gatheredModels has 2 models,
// totalEntries is 2 and progressStep is 50.
void LoadPrize::generateAtributesToLoad() {
  engine::ValueMap models = engine::FileUtils::getInstance()->getValueMapFromFile(kModelList);
  totalEntries = 0;
  gatheredModels.clear();
  for (const auto& [model, value] : models) {
    std::string path = PrizeDraw::prizeFilePath(model);
    if (!engine::FileUtils::getInstance()->isFileExist(path)) continue;
    engine::ValueMap prizes = PrizeDraw::readPrizeFile(model).entries;
    // Counted before the map is moved from in the next statement.
    totalEntries += static_cast<int>(prizes.size());
    gatheredModels.set(model, std::move(prizes));
  }
  gatheredModelsRetained = true;
  // With no prize file at all there is nothing to set up; tick sees the empty map, fills the bar
  // and hands off an empty list.
  if (gatheredModels.empty()) return;
  currentModelName = gatheredModels.begin()->first;
  currentModelNameRetained = true;
  // Prize files that hold no entry leave nothing to divide by.
  progressStep = totalEntries > 0 ? 100.0f / static_cast<float>(totalEntries) : 0;
  progress = 0;
  modelIndex = 0;
  entryIndex = 0;
  bigSheetsLoaded = false;
  gatheredEntries = 0;
}

// Takes at most one model per call, so the bar can be redrawn between models. The end is noticed
// on the tick after the last entry was taken. If the files hold no entries, 0 == 0 is true at once
// and the first tick hands off.
void LoadPrize::tick(float) {
  if (handedOff) return;
  if (gatheredModels.empty()) {
    setBar(100);
    unschedule(kTickKey);
    handOff();
    return;
  }
  if (!gathers()) return;
  setBar(progress);
  // Every model gathered ends the wait too, so the screen can never stay.
  if (gatheredEntries == totalEntries || modelIndex >= static_cast<int>(gatheredModels.size())) {
    unschedule(kTickKey);
    handOff();
    return;
  }
  if (!gathering && modelIndex < static_cast<int>(gatheredModels.size())) {
    // Cleared again by generateElementBackGround when the model is done; while it is set, no tick
    // starts another model.
    gathering = true;
    generateElementBackGround();
  }
}

// Loads the model's small sheets into the shared frame cache and then takes all its entries.
// modelIndex advances even for a model without entries, which is what lets tick get past it.
void LoadPrize::generateElementBackGround() {
  if (modelIndex >= static_cast<int>(gatheredModels.size())) return;
  const auto& [model, prizes] = *(gatheredModels.begin() + modelIndex);
  CarModelClass::loadSheets(CarModelClass::smallSheets(model));
  for (const auto& [code, entry] : prizes.asValueMap()) takeCar(model, entry);
  gathering = false;
  ++modelIndex;
}

// Adds one car and moves the progress and the count together, for both ways of gathering. With 8
// entries each call adds 12.5 to the bar. The entry must hold "winDate"; the whole entry is kept
// as the variation as well.
void LoadPrize::takeCar(const std::string& model, const engine::Value& entry) {
  VariationStruct car;
  car.winDate = entry.asValueMap().at("winDate").asInt();
  car.carName = model;
  car.variation = entry.asValueMap();
  cars.push_back(std::move(car));
  progress += progressStep;
  setBar(progress);
  ++gatheredEntries;
}

// Does nothing on a screen that shows the loading text, since that one has no bar.
void LoadPrize::setBar(float percentage) {
  if (auto* bar = dynamic_cast<engine::ProgressTimer*>(getChildByTag(kBarTag)))
    bar->setPercentage(percentage);
}

float LoadPrize::getBarPercentage() const {
  auto* bar = dynamic_cast<engine::ProgressTimer*>(getChildByTag(kBarTag));
  return bar ? bar->getPercentage() : 0;
}

void LoadPrize::handOff() {
  // Set before the scene is replaced, so a further tick or generateElement call returns without
  // replacing it again.
  handedOff = true;
  // The new screen gets a pointer into this object's own copy of the parameters, or null when none
  // were given.
  replaceRunningScene(
      [this] { return NewReceivedPrizeScene::create(cars, callerRef, params ? &*params : nullptr); });
}

// Drops the two preloaded textures from the cache before the main menu opens.
void LoadPrize::loadMainScene() {
  for (const char* texture : kPreloadTextures)
    engine::TextureCache::getInstance()->removeTextureForKey(texture);
  ScreenRegistry::open(ScreenMainMenu);
}

// The gathered data is emptied and every callback unscheduled, so no tick can run on a cleared map
// and take it for "no prizes". The cars list is left alone.
void LoadPrize::onExit() {
  if (gathers()) {
    gatheredModels.clear();
    gatheredModelsRetained = false;
    currentModelName.clear();
    currentModelNameRetained = false;
    stopAllActions();
    unscheduleAllCallbacks();
  }
  LayerColor::onExit();
}

// --- Kept in the class, called by nothing ----------------------------------------------------------

void LoadPrize::generateElement() {
  if (currentModelName.empty() || handedOff) return;
  const std::string model = currentModelName;
  const engine::ValueMap& prizes = gatheredModels.at(model).asValueMap();
  // Big sheets are loaded once per model; the flag is cleared on the switch to the next one.
  if (!bigSheetsLoaded) {
    CarModelClass::loadSheets(CarModelClass::bigSheets(model));
    bigSheetsLoaded = true;
  }
  if (entryIndex < static_cast<int>(prizes.size())) {
    takeCar(model, (prizes.begin() + entryIndex)->second);
    ++entryIndex;
  }
  if (entryIndex < static_cast<int>(prizes.size())) return;
  if (gatheredEntries == totalEntries) {
    unschedule(kTickKey);
    handOff();
  } else if (++modelIndex < static_cast<int>(gatheredModels.size())) {
    currentModelName = (gatheredModels.begin() + modelIndex)->first;
    entryIndex = 0;
    bigSheetsLoaded = false;
  }
}

void LoadPrize::loadStartScene() {
  scheduleOnce([this](float dt) { loadTimer(dt); }, kLoadTimerKey, kLoadTimerDelay);
  texturesLoaded = 0;
  // Has to match the number of entries in kPreloadTextures, or loadCallBack would never find the
  // two counts equal at the end.
  texturesExpected = 2;
  texturesDone = false;
  timerDone = false;
  // Comes after the counters are reset, so a callback that arrives early is not wiped out.
  loadTextures();
}

void LoadPrize::loadTimer(float) {
  // Records that the delay ran out before the textures were in; if they were faster, timerDone
  // stays false.
  if (!texturesDone) timerDone = true;
}

void LoadPrize::loadTextures() {
  // Each callback holds its own reference, so the screen stays alive until the last texture has
  // reported, even if it has been left by then.
  engine::RefPtr<LoadPrize> self(this);
  for (const char* texture : kPreloadTextures) {
    engine::TextureCache::getInstance()->addImageAsync(
        texture, [self](engine::Texture2D* loaded) { self->loadCallBack(loaded); });
  }
}

void LoadPrize::loadCallBack(engine::Ref*) {
  // The argument is ignored: every report counts, whatever texture it brings.
  if (++texturesLoaded == texturesExpected) texturesDone = true;
}
