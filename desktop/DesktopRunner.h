#pragma once

#include "DesktopOptions.h"

// The desktop stand-in for the phone's native start: it prepares the engine as the platform would
// (assets, writable folder, settings store, language, view, host), creates the game's application
// object, tells it that launching has finished, and then feeds it frames and lifecycle events.
//
//   DesktopOptions options = ...;
//   return DesktopRunner(options).run();   // the process exit code
class DesktopRunner {
 public:
  explicit DesktopRunner(DesktopOptions options) : options_(std::move(options)) {}

  // 0 when the run went as asked; 1 when it could not (no window, unreadable script, failed lines).
  int run();

 private:
  void prepareFiles();
  void seedSettings();
  void startHost();
  void prepareView();
  void useVirtualClock();
  void createApplication();
  int runHeadless();

  DesktopOptions options_;
};
