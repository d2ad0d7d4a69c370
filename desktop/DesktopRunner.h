#pragma once

#include <memory>

#include "DesktopOptions.h"
#include "FrameDrawer.h"
#include "engine/base/Log.h"

class SdlWindow;

// The desktop stand-in for the phone's native start: it prepares the engine as the platform would
// (assets, writable folder, settings store, language, view, host, sound), creates the game's
// application object, tells it that launching has finished, and then feeds it frames and lifecycle
// events: from a window on real time (the default), or on a virtual clock without a window.
//
//   DesktopOptions options = ...;
//   return DesktopRunner(options).run();   // the process exit code
class DesktopRunner {
 public:
  explicit DesktopRunner(DesktopOptions options);
  ~DesktopRunner();

  // 0 when the run went as asked; 1 when it could not (no window, unreadable script, failed lines).
  int run();
  // Whether a log line is printed on the console without --verbose.
  static bool isShownOnConsole(const engine::LogLine& line);

 private:
  void useGameIdentity();
  void installRenderer();
  bool openWindow();
  void prepareFiles();
  void seedSettings();
  void storeSampleEdition();
  void startHost();
  void prepareView();
  void useVirtualClock();
  void openAudioDevice();
  void createApplication();
  int runHeadless();
  int runInWindow();
  // Runs the --script file; 0 when every line went well.
  int runScript();
  void shutDown();

  DesktopOptions options_;
  std::unique_ptr<SdlWindow> window_;
  FrameDrawer drawer_;  // headless screenshots
};
