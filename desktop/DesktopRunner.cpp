#include "DesktopRunner.h"

#include <cstdio>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/Scheduler.h"
#include "engine/jni/JavaVm.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"
#include "engine/testing/ScriptDriver.h"
#include "shell/GameApplication.h"

namespace {

constexpr const char* kTag = "desktop";

// The application object lives until the process ends, as on the phone; it is never deleted.
GameApplication* application = nullptr;

// Carries the wall clock along with the virtual frames.
int clockTarget = 0;

}  // namespace

int DesktopRunner::run() {
  if (!options_.headless) {
    std::fprintf(stderr, "mossberry: there is no window yet; run with --headless (and --script FILE)\n");
    return 1;
  }
  prepareFiles();
  seedSettings();
  if (!options_.language.empty()) engine::Application::setLanguageOverride(options_.language);
  startHost();
  prepareView();
  useVirtualClock();
  createApplication();
  application->applicationDidFinishLaunching();
  int result = runHeadless();
  engine::Director::getInstance()->end();
  engine::Director::getInstance()->mainLoop(0);
  engine::Settings::getInstance()->flush();
  return result;
}

void DesktopRunner::prepareFiles() {
  auto* files = engine::FileUtils::getInstance();
  files->setAssetRoot(options_.assets.empty() ? MOSSBERRY_DEFAULT_ASSETS : options_.assets);
  if (!options_.data.empty()) {
    // The settings store sits beside the writable folder, never inside it.
    files->setWritablePath(options_.data + "/files");
    engine::Settings::getInstance()->setStorePath(options_.data + "/settings.plist");
  }
}

// What the host would have stored before the game starts ("expansion_directory", "app_version",
// "device_imei").
void DesktopRunner::seedSettings() {
  if (options_.settings.empty()) return;
  auto* settings = engine::Settings::getInstance();
  for (const auto& [key, value] : options_.settings) settings->setStringForKey(key, value);
  settings->flush();
}

void DesktopRunner::startHost() {
  if (options_.noHost) {
    engine::log(kTag, "running without the host: every host call falls back");
    return;
  }
  if (!engine::JavaVm::start(MOSSBERRY_HOST_JAR)) {
    engine::log(kTag, "the host could not be started: every host call falls back");
  }
}

void DesktopRunner::prepareView() {
  engine::GLView* view = engine::GLView::create("desktop");
  view->setFrameSize(static_cast<float>(options_.width), static_cast<float>(options_.height));
  engine::Director::getInstance()->setOpenGLView(view);
}

// Headless runs are deterministic: the wall clock starts at the real time and then moves only with
// the frames.
void DesktopRunner::useVirtualClock() {
  engine::Clock::set(engine::Clock::unixSeconds(), engine::Clock::timeOfDay().microseconds);
  engine::Director::getInstance()->getScheduler()->scheduleUpdate(
      &clockTarget, -1000, false, [](float dt) { engine::Clock::advance(dt); });
}

// The phone's native start hook: one line, then the application object.
void DesktopRunner::createApplication() {
  engine::log("main", "native start: creating the application");
  application = new GameApplication();
}

int DesktopRunner::runHeadless() {
  if (options_.script.empty()) {
    engine::Director::getInstance()->mainLoop(engine::GameDriver::kFrame);
    return 0;
  }
  engine::ScriptDriver script;
  script.setBackgroundHook([] { application->applicationDidEnterBackground(); });
  script.setForegroundHook([] { application->applicationWillEnterForeground(); });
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
