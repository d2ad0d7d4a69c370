#include "DesktopRunner.h"

#include <cstdio>
#include <string>
#include <vector>

#include "FrameShape.h"
#include "GameScreens.h"
#include "ScreenOpeners.h"
#include "SdlAudioBackend.h"
#include "SdlMessageBox.h"
#include "SdlWindow.h"
#include "ShotTimer.h"
#include "WindowLoop.h"
#include "edition/EditionStore.h"
#include "edition/NetConnector.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/GLView.h"
#include "engine/core/Scheduler.h"
#include "engine/jni/JavaVm.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Services.h"
#include "engine/stage/Director.h"
#include "engine/testing/ScriptDriver.h"
#include "shell/GameApplication.h"
#include "shell/GameIdentity.h"
#include "shell/JniAdHelper.h"

namespace {

constexpr const char* kTag = "desktop";

// The application object lives until the process ends, as on the phone; it is never deleted.
GameApplication* application = nullptr;

// Carries the wall clock along with the virtual frames.
int clockTarget = 0;

}  // namespace

DesktopRunner::DesktopRunner(DesktopOptions options) : options_(std::move(options)) {}

DesktopRunner::~DesktopRunner() = default;

// Without --verbose the console shows only what went wrong; every debug line, this program's own
// included, is still kept for the `log FILE` script line.
bool DesktopRunner::isShownOnConsole(const engine::LogLine& line) {
  return line.level == engine::LogLevel::Warning;
}

int DesktopRunner::run() {
  if (!options_.verbose) engine::LogCapture::setEchoFilter(&DesktopRunner::isShownOnConsole);
  useGameIdentity();
  installRenderer();
  // The VM starts on a thread of its own while the window opens and the logo screen is built; the
  // first host call waits for it.
  startHost();
  if (!options_.headless && !openWindow()) {
    engine::JavaVm::isRunning();  // the process does not end while the VM is being made
    return 1;
  }
  prepareFiles();
  seedSettings();
  if (options_.sampleEdition) storeSampleEdition();
  if (!options_.language.empty()) engine::Application::setLanguageOverride(options_.language);
  prepareView();
  if (window_) {
    openAudioDevice();
    SdlMessageBox::install();
  }
  if (!window_ || options_.clock) useVirtualClock();
  createApplication();
  application->applicationDidFinishLaunching();
  int result = window_ ? runInWindow() : runHeadless();
  shutDown();
  return result;
}

// The engine knows no game: the data folder and the view it starts with are the game's.
void DesktopRunner::useGameIdentity() {
  engine::FileUtils::setDataFolderName(GameIdentity::kDataFolderName);
  engine::Director::setDefaultViewSize(engine::Size(GameIdentity::kDesignWidth, GameIdentity::kDesignHeight));
}

// The engine draws nothing of itself: what the game draws at run time (render textures) is drawn by
// the software renderer that draws the frames.
void DesktopRunner::installRenderer() {
  engine::Services::setNodeDrawer(&engine::SceneRenderer::drawIntoPicture);
}

bool DesktopRunner::openWindow() {
  std::string error;
  window_ = SdlWindow::open(GameIdentity::kWindowTitle, options_.width, options_.height, error);
  if (window_) return true;
  std::fprintf(stderr, "mossberry: no window can be opened (%s); run with --headless (and --script FILE)\n",
               error.c_str());
  return false;
}

// The game ends as on the phone: the scene exits, the sound stops, the settings are on disk.
void DesktopRunner::shutDown() {
  engine::JavaVm::isRunning();  // a run that never called the host does not end while the VM is being made
  auto* director = engine::Director::getInstance();
  director->setDrawHook(nullptr);
  // A game sent to the background has stopped its frames; the ending needs one more.
  director->startAnimation();
  director->end();
  director->mainLoop(0);
  engine::AudioEngine::end();
  engine::AudioEngine::getInstance()->setBackend(nullptr);
  engine::Settings::getInstance()->flush();
  if (window_) SdlMessageBox::uninstall();
  window_.reset();
}

void DesktopRunner::prepareFiles() {
  auto* files = engine::FileUtils::getInstance();
  files->setAssetRoot(options_.assets.empty() ? MOSSBERRY_DEFAULT_ASSETS : options_.assets);
  if (!options_.data.empty()) {
    files->setWritablePath(options_.writableFolder());
    engine::Settings::getInstance()->setStorePath(options_.settingsFile());
  }
}

// What the host would have stored before the game starts ("expansion_directory", "app_version",
// "device_imei").
// The edition server's root is a setting of its own.
void DesktopRunner::seedSettings() {
  if (options_.settings.empty() && options_.editionServer.empty()) return;
  auto* settings = engine::Settings::getInstance();
  for (const auto& [key, value] : options_.settings) settings->setStringForKey(key, value);
  if (!options_.editionServer.empty())
    settings->setStringForKey(NetConnector::kServerRootKey, options_.editionServer);
  settings->flush();
}

// The sample pack's edition (its content file and the photos it lists) copied into the writable
// folder, with its content date, unless an edition is stored already.
void DesktopRunner::storeSampleEdition() {
  if (EditionStore::contentExists()) return;
  auto* files = engine::FileUtils::getInstance();
  const std::string folder = files->getAssetRoot() + "sample-edition/";
  engine::ValueMap content = files->getValueMapFromFile(folder + EditionStore::kContentFile);
  if (content.empty()) {
    engine::warn(kTag, "the asset pack holds no sample edition");
    return;
  }
  std::vector<std::string> names = EditionStore::photoFileNames(content);
  names.push_back(EditionStore::kContentFile);  // last: the edition exists once it is whole
  for (const std::string& name : names) {
    std::optional<std::vector<unsigned char>> bytes = files->getDataFromFile(folder + name);
    if (!bytes ||
        !files->writeDataToFile(std::span<const unsigned char>(*bytes), EditionStore::writablePath(name))) {
      engine::warnf(kTag, "the sample edition's %s could not be stored", name.c_str());
      return;
    }
  }
  auto* settings = engine::Settings::getInstance();
  settings->setStringForKey("UpdateTime", EditionStore::text(content, "UpdateDate"));
  settings->flush();
  engine::log(kTag, "the sample edition is stored");
}

void DesktopRunner::startHost() {
  if (options_.noHost) {
    engine::log(kTag, "running without the host: every host call falls back");
    return;
  }
  // The host class is loaded on the VM's thread too, so that the first call finds it ready.
  // The host's stand-in lines (ads, store pages, phone) follow the console's --verbose too.
  std::vector<std::string> hostOptions;
  if (options_.verbose) hostOptions.push_back("-Dmossberry.host.verbose=true");
  engine::JavaVm::startInBackground(
      MOSSBERRY_HOST_JAR, hostOptions, {JniAdHelper::kHostClassPath}, [](bool running) {
        if (!running) engine::warn(kTag, "the host could not be started: every host call falls back");
      });
}

// The frame is the window's size in pixels (which a high-density screen makes larger than asked),
// letterboxed into the shapes the game is drawn for.
void DesktopRunner::prepareView() {
  engine::GLView* view = engine::GLView::create("desktop");
  engine::Size pixels =
      window_ ? window_->pixelSize()
              : engine::Size(static_cast<float>(options_.width), static_cast<float>(options_.height));
  engine::Rect area = FrameShape::areaIn(pixels);
  if (window_) window_->setFrameArea(area);
  view->setFrameSize(area.size.width, area.size.height);
  engine::Director::getInstance()->setOpenGLView(view);
}

void DesktopRunner::openAudioDevice() {
  if (auto device = SdlAudioBackend::open()) {
    engine::AudioEngine::getInstance()->setBackend(std::move(device));
  } else {
    engine::warn(kTag, "no audio device: the sounds are recorded instead of played");
  }
}

// Headless runs are deterministic: the wall clock starts at --clock (else the real time) and then
// moves only with the frames. A window given --clock carries it along with its real frames.
void DesktopRunner::useVirtualClock() {
  if (options_.clock) {
    engine::Clock::set(*options_.clock);
  } else {
    engine::Clock::set(engine::Clock::unixSeconds(), engine::Clock::timeOfDay().microseconds);
  }
  engine::Director::getInstance()->getScheduler()->scheduleUpdate(
      &clockTarget, -1000, false, [](float dt) { engine::Clock::advance(dt); });
}

// The phone's native start hook: one line, every screen by its name, then the application object.
void DesktopRunner::createApplication() {
  engine::log("main", "native start: creating the application");
  GameScreens::registerAll();
  application = new GameApplication();
  if (const ScreenOpener* opener = ScreenOpeners::find(options_.open)) {
    engine::logf(kTag, "the game opens on the %s screen", opener->name.c_str());
    application->setFirstScene(opener->open);
  }
}

// Headless frames are drawn only for screenshots, which keeps scripted runs fast.
int DesktopRunner::runHeadless() {
  auto* director = engine::Director::getInstance();
  ShotTimer shots(options_.shotEvery, options_.shotDirectory);
  if (shots.isOn()) {
    director->setDrawHook([this, &shots](engine::Scene* scene) {
      std::string file = shots.advance(engine::Director::getInstance()->getDeltaTime());
      if (file.empty()) return;
      drawer_.draw(scene);
      drawer_.writePng(file);
    });
  }
  int result = 0;
  if (options_.script.empty()) {
    director->mainLoop(engine::GameDriver::kFrame);
  } else {
    result = runScript();
  }
  director->setDrawHook(nullptr);
  return result;
}

int DesktopRunner::runInWindow() {
  WindowLoop loop(*window_, ShotTimer(options_.shotEvery, options_.shotDirectory),
                  {.background = [] { application->applicationDidEnterBackground(); },
                   .foreground = [] { application->applicationWillEnterForeground(); }});
  if (options_.script.empty()) {
    loop.run();
    engine::log(kTag, loop.hasQuit() ? "the window was closed" : "the game ended");
    return 0;
  }
  int result = 0;
  loop.runScript([this, &result] { result = runScript(); });
  return result;
}

int DesktopRunner::runScript() {
  engine::ScriptDriver script;
  script.setBackgroundHook([] { application->applicationDidEnterBackground(); });
  script.setForegroundHook([] { application->applicationWillEnterForeground(); });
  script.setShotHook([this](const std::string& path) { return drawer_.shoot(path); });
  if (!script.runFile(options_.script)) {
    std::fprintf(stderr, "mossberry: cannot read the script %s\n", options_.script.c_str());
    return 1;
  }
  if (script.failures() > 0) {
    std::fprintf(stderr, "mossberry: %d script line(s) failed; see the log\n", script.failures());
    return 1;
  }
  return 0;
}
