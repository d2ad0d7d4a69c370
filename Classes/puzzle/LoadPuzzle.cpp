#include "puzzle/LoadPuzzle.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Label.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"
#include "shell/LoadingLabel.h"
#include "shell/ScreenRegistry.h"

namespace {

constexpr const char* kTag = "LoadPuzzle";
constexpr const char* kTimerKey = "loadTimer";

}  // namespace

LoadPuzzle* LoadPuzzle::create(const SceneParametrs* record, SceneEnum kind) {
  auto* screen = new LoadPuzzle();
  return finishCreate(screen, screen->initWithRecord(record, kind));
}

LoadPuzzle* LoadPuzzle::create() {
  auto* screen = new LoadPuzzle();
  return finishCreate(screen, screen->init());
}

bool LoadPuzzle::initWithRecord(const SceneParametrs* record, SceneEnum kind) {
  // Without a record the requested kind is dropped and init() sets SceneStart, whose branch opens
  // the main menu. Keeping SceneMain would strand the screen, because loadMainScene() returns at
  // once when there are no params.
  if (!record) return init();
  if (!initScreen()) return false;
  params = *record;
  sceneKind = kind;
  levelFiles = LevelConcatenator::InitLevelConcotinaror(params->levelName);
  levelFiles->levelsPlist = params->levelsPlist;
  loadedCount = 0;
  expectedCount = kExpectedTextures;
  return true;
}

bool LoadPuzzle::init() {
  if (!initScreen()) return false;
  sceneKind = SceneStart;
  return true;
}

bool LoadPuzzle::initScreen() {
  if (!initWithColor(engine::Color4B(0, 0, 0, 255))) return false;
  if (engine::Label* text = LoadingLabel::create()) addChild(text, 1, kTagLoadingText);
  return true;
}

void LoadPuzzle::describe(engine::ValueMap& fields) const {
  LayerColor::describe(fields);
  fields.set("sceneKind", static_cast<int>(sceneKind));
  fields.set("loadedCount", loadedCount);
  fields.set("texturesLoaded", texturesLoaded);
  fields.set("timerDone", timerDone);
  fields.set("sceneReplaced", sceneReplaced);
}

std::vector<std::string> LoadPuzzle::levelTextures() const {
  if (!params || !levelFiles) return {};
  // The number of names must equal kExpectedTextures: with fewer, loadedCount would never reach
  // expectedCount and the play screen would not open.
  return {levelFiles->sheetTexture, params->bgPuzzle1, params->bgPuzzle2};
}

// --- Entering ------------------------------------------------------------------------------------

void LoadPuzzle::onEntryFinished() {
  LayerColor::onEntryFinished();
  loadScene(sceneKind);
}

void LoadPuzzle::loadScene(SceneEnum kind) {
  if (kind == SceneMain) {
    loadMainScene();
  } else if (kind == SceneStart) {
    loadStartScene();
  }
}

// --- Preloading, then the play screen ------------------------------------------------------------

void LoadPuzzle::loadStartScene() {
  if (!params) {
    engine::warn(kTag, "no level to load: the main menu opens");
    openMainMenu();
    return;
  }
  scheduleOnce([this](float elapsed) { loadTimer(elapsed); }, kTimerKey, kTimerSeconds);
  // The count is reset before the requests go out, so that every answer is counted from zero.
  loadedCount = 0;
  expectedCount = kExpectedTextures;
  timerDone = true;
  texturesLoaded = false;
  loadTextures();
}

void LoadPuzzle::loadTextures() {
  // Each answer keeps the screen alive until it has run, even after the screen has left.
  engine::RefPtr<LoadPuzzle> self(this);
  for (const std::string& texture : levelTextures()) {
    engine::TextureCache::getInstance()->addImageAsync(texture, [self, texture](engine::Texture2D* loaded) {
      if (!loaded)
        engine::warnf(kTag, "%s could not be loaded: the level goes on without it", texture.c_str());
      self->loadCallBack(loaded);
    });
  }
}

void LoadPuzzle::loadCallBack(engine::Texture2D*) {
  // Failed loads count too. Answers 1 and 2 return here, the third goes on, and a fourth would
  // return again because the test is for equality.
  if (++loadedCount != expectedCount) return;
  texturesLoaded = true;
  if (timerDone) openPlayScreen();
}

void LoadPuzzle::loadTimer(float) {
  if (!texturesLoaded) {
    timerDone = true;
  } else {
    openPlayScreen();
  }
}

void LoadPuzzle::openPlayScreen() {
  if (sceneReplaced || !params) return;
  sceneReplaced = true;
  ScreenRegistry::open(ScreenPlay, &*params);
}

void LoadPuzzle::openMainMenu() {
  if (sceneReplaced) return;
  sceneReplaced = true;
  ScreenRegistry::open(ScreenMainMenu);
}

// --- Releasing, then the level menu --------------------------------------------------------------

void LoadPuzzle::loadMainScene() {
  if (sceneReplaced || !params) return;
  for (const std::string& texture : levelTextures())
    engine::TextureCache::getInstance()->removeTextureForKey(texture);
  sceneReplaced = true;
  ScreenRegistry::open(ScreenLevelMenu, &*params);
}

void LoadPuzzle::onExit() {
  removeAllChildren(true);
  LayerColor::onExit();
}
