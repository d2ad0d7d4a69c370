// Whole frames (update + draw) of the game's screens at the window's default size and at twice it,
// and a comparable scene drawn by the engine's renderer and, for reference, by SDL's own software
// renderer (SDL_CreateSoftwareRenderer, SDL_RenderCopyEx).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "BenchTiming.h"
#include "GameScreens.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/RepeatActions.h"
#include "engine/actions/RotateActions.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/GLView.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/FrameBuffer.h"
#include "engine/platform/Image.h"
#include "engine/platform/Settings.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/FontFace.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"
#include "engine/stage/Director.h"
#include "engine/testing/GameDriver.h"
#include "puzzle/CustomAnimation.h"
#include "puzzle/HelloWorld.h"
#include "puzzle/PuzzleStartLayer.h"
#include "shell/CustomMenu.h"
#include "shell/CustomMenuItem.h"
#include "shell/GameApplication.h"
#include "shell/LoadScreen.h"
#include "shell/MenuContentLayer.h"
#include "shell/ScreenRegistry.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60;
constexpr long kFinishedPictureSeed = 7;  // one seed for every finished picture measured

// The window's default size, one and a half and twice it, and a wide 1440p screen.
void frameSizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->Args({852, 640})->Args({1280, 960})->Args({1704, 1280})->Args({2560, 1440});
}

void useFrameSize(int width, int height) {
  Director::getInstance()->getOpenGLView()->setFrameSize(static_cast<float>(width),
                                                         static_cast<float>(height));
}

Size frameSize() {
  return Director::getInstance()->getOpenGLView()->getFrameSize();
}

// Draws every frame the Director runs into a frame of the view's size, as the window does.
class ScreenDrawer {
 public:
  ScreenDrawer() {
    Director::getInstance()->setDrawHook([this](Scene* scene) { draw(scene); });
  }
  ~ScreenDrawer() { Director::getInstance()->setDrawHook(nullptr); }
  void draw(Scene* scene) {
    Size size = frameSize();
    frame_.resize(static_cast<int>(size.width), static_cast<int>(size.height));
    renderer_.renderScreen(scene, frame_, Director::getInstance()->getVisibleSize());
  }
  const FrameBuffer& frame() const { return frame_; }

 private:
  SceneRenderer renderer_;
  FrameBuffer frame_;
};

// Four bursts of 300 additive sparks each, emitting for ever, where the fireworks of a finished
// picture go off.
void addFireworks(Node* parent, Size visible) {
  const Vec2 places[4] = {{0.2f, 0.7f}, {0.4f, 0.65f}, {0.6f, 0.7f}, {0.8f, 0.65f}};
  Texture2D* spark = TextureCache::getInstance()->addImage("hd/fire.png");
  for (Vec2 place : places) {
    ParticleSystem* burst = ParticleSystem::createWithTotalParticles(300);
    burst->setTexture(spark);
    burst->setBlendAdditive(true);
    burst->setDuration(ParticleSystem::kDurationInfinity);
    burst->setLife(1.5f);
    burst->setLifeVar(0.3f);
    burst->setEmissionRate(300 / 1.5f);
    burst->setAngle(90);
    burst->setAngleVar(180);
    burst->setSpeed(160);
    burst->setSpeedVar(60);
    burst->setGravity({0, -120});
    burst->setStartSize(28);
    burst->setStartSizeVar(10);
    burst->setEndSize(6);
    burst->setStartSpinVar(180);
    burst->setStartColor({0.5f, 0.5f, 0.5f, 1});
    burst->setStartColorVar({0.5f, 0.5f, 0.5f, 0});
    burst->setEndColor({0.5f, 0.5f, 0.5f, 0});
    burst->setEndColorVar({0.5f, 0.5f, 0.5f, 0});
    burst->setPosition({visible.width * place.x, visible.height * place.y});
    parent->addChild(burst, 50);
  }
}

// --- The game's screens --------------------------------------------------------------------------

bool isRunning(const char* kind) {
  return GameDriver::findNode(GameDriver::scene(), [kind](const Node& node) {
           return std::string_view(node.kindName()) == kind;
         }) != nullptr;
}

// The game on the sample pack, started once per process as the desktop program starts it, without
// the Java host. It goes from the logo screen to the main menu, then to a play screen.
class Game {
 public:
  static Game& get() {
    static Game game;
    return game;
  }

  // The main menu: reached from the logo screen at the start, opened afresh once another screen
  // (the play screen of an earlier benchmark) has taken the stage.
  bool showMainMenu() {
    if (!isRunning("HelloWorld") && !isRunning("LoadScreen")) ScreenRegistry::open(ScreenMainMenu);
    for (int frame = 0; frame < 600 && !isRunning("HelloWorld"); ++frame) driver_.runFrames(1);
    return isRunning("HelloWorld");
  }

  bool showPlayScreenWithFireworks() {
    if (!isRunning("PuzzleStartLayer")) {
      if (!showMainMenu()) return false;
      driver_.tap({Director::getInstance()->getVisibleSize().width / 2, 320});
      for (int frame = 0; frame < 300 && !isRunning("PuzzleStartLayer"); ++frame) driver_.runFrames(1);
      if (!isRunning("PuzzleStartLayer")) return false;
      addFireworks(GameDriver::scene(), Director::getInstance()->getVisibleSize());
      driver_.runFor(2);  // every burst at its full count
    }
    return true;
  }

  // The play screen of the sample level `levelName`, its picture finished `seconds` ago.
  bool showFinishedPicture(const std::string& levelName, float seconds) {
    std::optional<SceneParametrs> record = levelRecord(levelName);
    if (!record) return false;
    // The balloons' rises are drawn at random, and the reward can end (and the main menu come)
    // as early as 16 s after the picture is finished: one seed gives every run the same balloons,
    // the same effects and a reward still running at the moment measured.
    engine::seedRandom(kFinishedPictureSeed);
    PuzzleStartLayer* screen = PuzzleStartLayer::PuzzleCreator(&*record);
    if (!screen) return false;
    Scene* scene = Scene::create();
    scene->addChild(screen);
    Director::getInstance()->replaceScene(scene);
    driver_.runFrames(2);
    screen->onPuzzleDone();
    driver_.runFor(0.5f + seconds);
    return isRunning("CustomAnimation");
  }

  // The main menu's record of a level.
  static std::optional<SceneParametrs> levelRecord(const std::string& levelName) {
    RefPtr<HelloWorld> menu(HelloWorld::createWithOffset(0, 0));
    const Node* item = GameDriver::findNode(menu.get(), [&levelName](const Node& node) {
      auto* menuItem = dynamic_cast<const CustomMenuItem*>(&node);
      return menuItem && menuItem->getSceneParams() && menuItem->getSceneParams()->levelName == levelName;
    });
    if (!item) return std::nullopt;
    return *static_cast<const CustomMenuItem*>(item)->getSceneParams();
  }

 private:
  Game() {
    LogCapture::setEcho(false);
    std::string data = (std::filesystem::temp_directory_path() / "mossberry-bench-XXXXXX").string();
    if (!mkdtemp(data.data())) std::abort();
    FileUtils::getInstance()->setAssetRoot(MOSSBERRY_ASSETS_DIR);
    FileUtils::getInstance()->setWritablePath(data + "/files");
    Settings::getInstance()->setStorePath(data + "/settings.plist");
    useFrameSize(852, 640);
    GameScreens::registerAll();            // as the start hook does
    application_ = new GameApplication();  // lives as long as the process, as on the phone
    application_->applicationDidFinishLaunching();
  }

  GameApplication* application_ = nullptr;
  GameDriver driver_;
};

void fullFrames(benchmark::State& state, bool (Game::*show)()) {
  if (!(Game::get().*show)()) {
    state.SkipWithError("the screen did not come up on the sample pack");
    return;
  }
  useFrameSize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  ScreenDrawer drawer;
  Director::getInstance()->mainLoop(kFrame);  // the frame grows to its size once
  for (auto _ : state) Director::getInstance()->mainLoop(kFrame);
  useFrameSize(852, 640);
}

void BM_MainMenuFrame(benchmark::State& state) {
  fullFrames(state, &Game::showMainMenu);
}
BENCHMARK(BM_MainMenuFrame)->Apply(frameSizes)->Unit(benchmark::kMillisecond);

void BM_PlayScreenWithFireworksFrame(benchmark::State& state) {
  fullFrames(state, &Game::showPlayScreenWithFireworks);
}
BENCHMARK(BM_PlayScreenWithFireworksFrame)->Apply(frameSizes)->Unit(benchmark::kMillisecond);

// --- The logo screen's hand-over to the main menu ------------------------------------------------

// The frame in which the logo screen, its 3.0 s floor passed and its loads answered, puts the main
// menu on stage (the menu built in it), against building the menu with nothing decoded yet (every
// picture read and decoded then, as a build without decoding ahead does). Each iteration starts
// from a fresh logo screen with an empty texture cache.
void BM_MainMenuHandOverFrame(benchmark::State& state) {
  if (!Game::get().showMainMenu()) {
    state.SkipWithError("the main menu did not come up on the sample pack");
    return;
  }
  GameDriver driver;
  double handOverMs = 0, coldMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Scene* logo = Scene::create();
    logo->addChild(LoadScreen::create(SceneMain));
    Director::getInstance()->replaceScene(logo);
    driver.runFrames(2);
    TextureCache::getInstance()->waitForAsyncLoads(std::chrono::seconds(30));
    // Up to the floor; the menu is built in the frame that passes it and is on stage in the next.
    double lastMs = 0;
    for (int frame = 0; frame < 600 && isRunning("LoadScreen"); ++frame) {
      auto start = std::chrono::steady_clock::now();
      driver.runFrames(1);
      double ms = millisecondsSince(start);
      if (!isRunning("LoadScreen")) handOverMs += lastMs + ms;
      lastMs = ms;
    }
    TextureCache::getInstance()->removeAllTextures();
    auto start = std::chrono::steady_clock::now();
    RefPtr<HelloWorld> cold(HelloWorld::createWithOffset(0));
    coldMs += millisecondsSince(start);
    state.ResumeTiming();
  }
  auto n = static_cast<double>(state.iterations());
  state.counters["handover_ms"] = handOverMs / n;
  state.counters["cold_build_ms"] = coldMs / n;
  state.counters["handover_per_cold"] = handOverMs / coldMs;
}
BENCHMARK(BM_MainMenuHandOverFrame)->Iterations(5)->Unit(benchmark::kMillisecond);

// --- Finished pictures coming alive --------------------------------------------------------------

// The busiest moment of each animation path on the sample pack: the emitters full and the fireworks
// in turn (generic), the road and the smoke going (vehicle), the most clouds in the sky before the
// balloon reward ends at 20 s (houses: one cloud every 3 s, five in the sky at 17 s).
float busiestMoment(const std::string& levelsPlist) {
  return CustomAnimation::pathFor(levelsPlist) == CustomAnimation::Path::Houses ? 17.f : 5.f;
}

// Every level of the sample pack, 852 x 640: the play screen with its animation, balloons and boxes.
void BM_FinishedPictureFrame(benchmark::State& state, const char* levelName, const char* levelsPlist) {
  if (!Game::get().showFinishedPicture(levelName, busiestMoment(levelsPlist))) {
    state.SkipWithError("the level did not come up on the sample pack");
    return;
  }
  ScreenDrawer drawer;
  Director::getInstance()->mainLoop(kFrame);
  for (auto _ : state) Director::getInstance()->mainLoop(kFrame);
}
// Every level of the sample pack: LEVEL(category, name) for each.
#define MOSSBERRY_SAMPLE_LEVELS(LEVEL) \
  LEVEL(cars, car1)                    \
  LEVEL(cars, truck1)                  \
  LEVEL(cars, bus1)                    \
  LEVEL(houses, house1)                \
  LEVEL(houses, house2)                \
  LEVEL(houses, house3)                \
  LEVEL(fish, clownfish)               \
  LEVEL(fish, whale1)                  \
  LEVEL(fish, crab1)                   \
  LEVEL(food, cake1)                   \
  LEVEL(food, teapot1)                 \
  LEVEL(food, icecream1)               \
  LEVEL(trees, tree1)                  \
  LEVEL(trees, flower1)                \
  LEVEL(trees, pine1)
#define MOSSBERRY_LEVEL(category, name)                                              \
  BENCHMARK_CAPTURE(BM_FinishedPictureFrame, name, #name, #category "_levels.plist") \
      ->Unit(benchmark::kMillisecond);
MOSSBERRY_SAMPLE_LEVELS(MOSSBERRY_LEVEL)
#undef MOSSBERRY_LEVEL

// --- A tap on the main menu's middle level -------------------------------------------------------

// From the tap on a level in the middle of a freshly shown main menu (its own loads answered) to
// the end of the first frame of its play screen, drawn at 852 x 640 (`tap_ms`), against building
// that play screen again with every picture already decoded (`warm_build_ms`): what is left of the
// tap once nothing is decoded in it. Per level of the sample pack, three taps: 1 s after the menu
// came on stage (the menu made with that level in its middle, as it opens after the level before
// it was played), 0.1 s after it (before the menu has asked for any level's pictures), and 1 s
// after the child scrolled the strip of a menu opened on the first level to it.
enum class TapMoment { ShownOneSecond, ShownTenthOfASecond, ScrolledTo };

// The level item nearest the middle of the screen.
const CustomMenuItem* middleItem(HelloWorld* menu) {
  const CustomMenuItem* middle = nullptr;
  float best = 0;
  for (const RefPtr<CustomMenuItem>& item : menu->getMenuContentLayer()->getCarousel()->getItems()) {
    float distance = std::abs(item->getPositionX() - Director::getInstance()->getVisibleSize().width / 2);
    if (item->getSceneParams() && (!middle || distance < best)) {
      middle = item.get();
      best = distance;
    }
  }
  return middle;
}

// Scrolls the carousel of `menu` until the item of `levelName` is in the middle; false without one.
bool scrollToLevel(HelloWorld* menu, const std::string& levelName) {
  CustomMenu* carousel = menu->getMenuContentLayer()->getCarousel();
  const CustomMenuItem* middle = middleItem(menu);
  for (const RefPtr<CustomMenuItem>& item : carousel->getItems()) {
    if (!middle || !item->getSceneParams() || item->getSceneParams()->levelName != levelName) continue;
    carousel->setPositionForMenuItems(middle->getPositionX() - item->getPositionX());
    return true;
  }
  return false;
}

// A fresh main menu for a tap on `level` at `moment`.
HelloWorld* createMenuFor(const SceneParametrs& level, TapMoment moment) {
  if (moment == TapMoment::ScrolledTo) return HelloWorld::createWithOffset(0);
  if (level.levelOffset <= 1) return HelloWorld::createWithOffset(level.mainOffset);
  return HelloWorld::createWithOffset(level.mainOffset, level.levelOffset - 1);
}

// Puts `menu` on stage and runs it up to the moment of the tap.
void showMenuUntilTap(GameDriver& driver, HelloWorld* menu, const std::string& levelName, TapMoment moment) {
  Scene* scene = Scene::create();
  scene->addChild(menu);
  Director::getInstance()->replaceScene(scene);
  driver.runFrames(1);  // the menu comes on stage in this frame
  TextureCache::getInstance()->waitForAsyncLoads(std::chrono::seconds(30));
  driver.runFor(moment == TapMoment::ShownTenthOfASecond ? 0.1f : 1.f);
  if (moment == TapMoment::ScrolledTo) {
    // The child scrolls the strip to the level and taps it once the strip has come to rest.
    scrollToLevel(menu, levelName);
    driver.runFor(1);
  }
}

void BM_PlayScreenTapToFirstFrame(benchmark::State& state, const char* levelName, TapMoment moment) {
  static const bool started = Game::get().showMainMenu();  // the logo screen, once per process
  std::optional<SceneParametrs> level;
  if (started) level = Game::levelRecord(levelName);
  if (!level) {
    state.SkipWithError("the level is not in the main menu of the sample pack");
    return;
  }
  GameDriver driver;
  ScreenDrawer drawer;
  std::vector<double> taps;
  double warmMs = 0;
  for (auto _ : state) {
    // Every tap is a first one: only what the menu itself shows is decoded, as after the logo screen.
    TextureCache::getInstance()->removeAllTextures();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    HelloWorld* menu = createMenuFor(*level, moment);
    showMenuUntilTap(driver, menu, levelName, moment);
    SceneParametrs record = *middleItem(menu)->getSceneParams();
    if (record.levelName != levelName) {
      state.SkipWithError("the level is not in the middle of the main menu");
      return;
    }
    auto start = std::chrono::steady_clock::now();
    driver.tap({Director::getInstance()->getVisibleSize().width / 2, 320});
    for (int frame = 0; frame < 60 && !isRunning("PuzzleStartLayer"); ++frame) driver.runFrames(1);
    taps.push_back(millisecondsSince(start));
    if (!isRunning("PuzzleStartLayer")) {
      state.SkipWithError("the tap did not open the play screen");
      return;
    }
    start = std::chrono::steady_clock::now();
    RefPtr<PuzzleStartLayer> warm(PuzzleStartLayer::PuzzleCreator(&record));
    warmMs += millisecondsSince(start);
  }
  auto n = static_cast<double>(state.iterations());
  double tapMs = std::accumulate(taps.begin(), taps.end(), 0.0);
  state.counters["tap_ms"] = tapMs / n;
  // A tap that waited for the core pulls the mean up; the median holds on a shared machine.
  state.counters["median_tap_ms"] = median(taps);
  state.counters["slowest_tap_ms"] = *std::max_element(taps.begin(), taps.end());
  state.counters["warm_build_ms"] = warmMs / n;
  state.counters["warm_per_tap"] = warmMs / tapMs;
}
#define MOSSBERRY_LEVEL(category, name)                                                                   \
  BENCHMARK_CAPTURE(BM_PlayScreenTapToFirstFrame, name, #name, TapMoment::ShownOneSecond)                 \
      ->Iterations(5)                                                                                     \
      ->Unit(benchmark::kMillisecond);                                                                    \
  BENCHMARK_CAPTURE(BM_PlayScreenTapToFirstFrame, name##_at_0_1_s, #name, TapMoment::ShownTenthOfASecond) \
      ->Iterations(5)                                                                                     \
      ->Unit(benchmark::kMillisecond);                                                                    \
  BENCHMARK_CAPTURE(BM_PlayScreenTapToFirstFrame, name##_scrolled_to, #name, TapMoment::ScrolledTo)       \
      ->Iterations(5)                                                                                     \
      ->Unit(benchmark::kMillisecond);
MOSSBERRY_SAMPLE_LEVELS(MOSSBERRY_LEVEL)
#undef MOSSBERRY_LEVEL

// --- A comparable scene, and SDL's software renderer on it ----------------------------------------

// A full-screen background, 40 turning and gliding pictures, four bursts of 300 sparks and three
// labels, all from the sample pack.
Scene* comparableScene() {
  Size visible = Director::getInstance()->getVisibleSize();
  Scene* scene = Scene::create();
  Sprite* background = Sprite::create("hd/bg_menu.jpg");
  background->setPosition({visible.width / 2, visible.height / 2});
  background->setScale(std::max(visible.width / background->getContentSize().width,
                                visible.height / background->getContentSize().height));
  scene->addChild(background, -1);
  const char* pictures[] = {"hd/baloons/Red.png", "hd/baloons/Blue.png", "hd/baloons/Green.png",
                            "hd/Topping_1.png",   "hd/Topping_2.png",    "hd/Topping_3.png",
                            "hd/star.png",        "hd/bubble.png"};
  for (int i = 0; i < 40; ++i) {
    Sprite* picture = Sprite::create(pictures[i % 8]);
    picture->setPosition({visible.width * (0.5f + static_cast<float>(i % 8)) / 8,
                          visible.height * (0.5f + static_cast<float>(i / 8)) / 5});
    picture->setScale(0.6f + 0.1f * static_cast<float>(i % 5));
    picture->setOpacity(static_cast<std::uint8_t>(255 - 20 * (i % 4)));
    if (i % 2 == 0) {
      picture->runAction(RepeatForever::create(RotateBy::create(3, 360)));
    } else {
      auto* glide = MoveBy::create(1, {40, 0});
      picture->runAction(RepeatForever::create(Sequence::create(glide, glide->reverse(), nullptr)));
    }
    scene->addChild(picture, i % 3);
  }
  addFireworks(scene, visible);
  const char* texts[] = {"Mossberry Pond Puzzle", "Tap a picture", "3 of 5"};
  for (int i = 0; i < 3; ++i) {
    Label* label = Label::create(texts[i], "fonts/Marker Felt.ttf", 48.0f - 10 * i);
    label->setPosition({visible.width / 2, visible.height * (0.9f - 0.1f * i)});
    label->setColor({255, 240, static_cast<std::uint8_t>(80 * i)});
    scene->addChild(label, 60);
  }
  return scene;
}

// Runs the comparable scene for two seconds of game time, so every burst is full.
void showComparableScene(int width, int height) {
  static bool prepared = false;
  if (!prepared) {
    Game::get();  // the asset root and the settings store
    prepared = true;
  }
  useFrameSize(width, height);
  Director::getInstance()->replaceScene(comparableScene());
  GameDriver().runFor(2);
}

void BM_ComparableSceneFrame(benchmark::State& state) {
  showComparableScene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  ScreenDrawer drawer;
  Director::getInstance()->mainLoop(kFrame);
  for (auto _ : state) Director::getInstance()->mainLoop(kFrame);
  useFrameSize(852, 640);
}
BENCHMARK(BM_ComparableSceneFrame)->Apply(frameSizes)->Unit(benchmark::kMillisecond);

// The same drawing through SDL's software renderer into a surface of the frame's size: every
// sprite, spark and glyph one SDL_RenderCopyExF with its colour and alpha, additive sparks with
// SDL's additive blending, textures sampled as `scaleMode` says (the nearest texel, or filtered
// bilinearly as the engine's renderer filters). SDL wants straight alpha, so textures are converted
// once, up front.
class SdlSceneDrawer {
 public:
  SdlSceneDrawer(int width, int height, SDL_ScaleMode scaleMode) : scaleMode_(scaleMode) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
  }
  ~SdlSceneDrawer() {
    for (auto& [key, texture] : textures_) SDL_DestroyTexture(texture);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  bool isReady() const { return renderer_ != nullptr; }

  void draw(Node* root) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    visit(root, SceneRenderer::screenTransform(Director::getInstance()->getVisibleSize(), surface_->w,
                                               surface_->h));
  }

 private:
  void visit(Node* node, const AffineTransform& parentToPixels) {
    if (!node->isVisible()) return;
    AffineTransform toPixels = parentToPixels.after(node->getNodeToParentTransform());
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) visit(children[i], toPixels);
    drawNode(*node, toPixels);
    for (; i < children.size(); ++i) visit(children[i], toPixels);
  }

  void drawNode(Node& node, const AffineTransform& toPixels) {
    if (auto* sprite = dynamic_cast<const Sprite*>(&node)) {
      Sprite::Quad quad = sprite->getQuad();
      Vec2 corners[4];
      for (int i = 0; i < 4; ++i) corners[i] = toPixels.apply(quad.positions[i]);
      Color3B c = sprite->getDisplayedColor();
      copy(texture(sprite->getTexture()), sourceRect(quad.texels), corners,
           {c.r, c.g, c.b, sprite->getDisplayedOpacity()}, sprite->getBlendFunc().isAdditive());
    } else if (auto* particles = dynamic_cast<const ParticleSystem*>(&node)) {
      drawParticles(*particles, toPixels);
    } else if (auto* label = dynamic_cast<const Label*>(&node)) {
      Color3B c = label->getDisplayedColor();
      for (const PlacedGlyph& placed : label->getGlyphs()) {
        const Glyph* glyph = placed.glyph;
        if (!glyph || glyph->width <= 0 || glyph->height <= 0) continue;
        float w = static_cast<float>(glyph->width), h = static_cast<float>(glyph->height);
        Vec2 corners[4] = {toPixels.apply(placed.origin), toPixels.apply(placed.origin + Vec2(w, 0)),
                           toPixels.apply(placed.origin + Vec2(w, h)),
                           toPixels.apply(placed.origin + Vec2(0, h))};
        copy(texture(glyph, glyph->pixels.data(), glyph->width, glyph->height),
             {0, 0, glyph->width, glyph->height}, corners, {c.r, c.g, c.b, label->getDisplayedOpacity()},
             false);
      }
    }
  }

  void drawParticles(const ParticleSystem& system, const AffineTransform& toPixels) {
    const Texture2D* spark = system.getTexture();
    SDL_Texture* image = texture(spark);
    SDL_Rect whole = {0, 0, spark->getPixelsWide(), spark->getPixelsHigh()};
    for (const Particle& particle : system.getParticles()) {
      if (particle.size <= 0) continue;
      float half = particle.size / 2;
      float radians = -particle.rotation * std::numbers::pi_v<float> / 180.0f;
      Vec2 axisX(std::cos(radians) * half, std::sin(radians) * half), axisY(-axisX.y, axisX.x);
      const Vec2& p = particle.position;
      Vec2 corners[4] = {toPixels.apply(p - axisX - axisY), toPixels.apply(p + axisX - axisY),
                         toPixels.apply(p + axisX + axisY), toPixels.apply(p - axisX + axisY)};
      Color4B c = particle.color.toColor4B();
      copy(image, whole, corners,
           {c.r, c.g, c.b, static_cast<std::uint8_t>(c.a * system.getDisplayedOpacity() / 255)},
           system.isBlendAdditive());
    }
  }

  // The texels' bounding box.
  static SDL_Rect sourceRect(const Vec2 texels[4]) {
    float x0 = texels[0].x, x1 = texels[0].x, y0 = texels[0].y, y1 = texels[0].y;
    for (int i = 1; i < 4; ++i) {
      x0 = std::min(x0, texels[i].x), x1 = std::max(x1, texels[i].x);
      y0 = std::min(y0, texels[i].y), y1 = std::max(y1, texels[i].y);
    }
    return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
  }

  // One copy onto the turned rectangle with corners bottom-left, bottom-right, top-right, top-left.
  void copy(SDL_Texture* image, const SDL_Rect& source, const Vec2 corners[4], Color4B modulate,
            bool additive) {
    if (!image) return;
    Vec2 across = corners[1] - corners[0], up = corners[3] - corners[0];
    float width = std::hypot(across.x, across.y), height = std::hypot(up.x, up.y);
    Vec2 centre = (corners[0] + corners[2]) * 0.5f;
    SDL_FRect target = {centre.x - width / 2, centre.y - height / 2, width, height};
    double angle = std::atan2(across.y, across.x) * 180 / std::numbers::pi;
    // Rows run down the screen: an upward side pointing down means the picture is upside down.
    bool flipped = across.x * up.y - across.y * up.x > 0;
    SDL_SetTextureColorMod(image, modulate.r, modulate.g, modulate.b);
    SDL_SetTextureAlphaMod(image, modulate.a);
    SDL_SetTextureBlendMode(image, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_RenderCopyExF(renderer_, image, &source, &target, angle, nullptr,
                      flipped ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
  }

  SDL_Texture* texture(const Texture2D* texture) {
    if (!texture) return nullptr;
    return this->texture(texture, texture->getPixels().data(), texture->getPixelsWide(),
                         texture->getPixelsHigh());
  }

  SDL_Texture* texture(const void* key, const std::uint32_t* pixels, int width, int height) {
    auto found = textures_.find(key);
    if (found != textures_.end()) return found->second;
    std::vector<std::uint32_t> straight(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < straight.size(); ++i) {
      Color4B c = Image::unpremultiply(pixels[i]);
      straight[i] = Image::pack(c.r, c.g, c.b, c.a);
    }
    SDL_Texture* created =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (created) {
      SDL_UpdateTexture(created, nullptr, straight.data(), width * 4);
      SDL_SetTextureScaleMode(created, scaleMode_);
    }
    return textures_[key] = created;
  }

  SDL_ScaleMode scaleMode_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unordered_map<const void*, SDL_Texture*> textures_;
};

// Drawing only, the scene standing still: SDL's software renderer and the engine's renderer on the
// same scene, a frame each by turns, so that both see the machine at the same speed. The
// benchmark's time is SDL's frame; `engine_per_sdl` is the median of the frames' ratios pair by
// pair (below 1: the engine is faster), `sdl_per_engine` its inverse, "times as fast".
void BM_ComparableSceneDrawnBySdl(benchmark::State& state, SDL_ScaleMode scaleMode) {
  int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  showComparableScene(width, height);
  SdlSceneDrawer sdl(width, height, scaleMode);
  if (!sdl.isReady()) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  ScreenDrawer engineDrawer;
  Scene* scene = Director::getInstance()->getRunningScene();
  sdl.draw(scene);  // textures converted once
  engineDrawer.draw(scene);
  std::vector<double> sdlMs, engineMs, ratios;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    sdl.draw(scene);
    sdlMs.push_back(millisecondsSince(start));
    start = std::chrono::steady_clock::now();
    engineDrawer.draw(scene);
    engineMs.push_back(millisecondsSince(start));
    state.SetIterationTime(sdlMs.back() / 1000);
    ratios.push_back(engineMs.back() / sdlMs.back());
  }
  state.counters["sdl_ms"] = median(sdlMs);
  state.counters["engine_ms"] = median(engineMs);
  state.counters["engine_per_sdl"] = median(ratios);
  state.counters["sdl_per_engine"] = 1 / median(ratios);
  useFrameSize(852, 640);
}
BENCHMARK_CAPTURE(BM_ComparableSceneDrawnBySdl, nearest_texel, SDL_ScaleModeNearest)
    ->Apply(frameSizes)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ComparableSceneDrawnBySdl, filtered, SDL_ScaleModeLinear)
    ->Apply(frameSizes)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
