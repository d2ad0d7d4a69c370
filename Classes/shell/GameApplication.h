#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Application.h"

namespace engine {
class Scene;
}

// The game's native entry. The start hook registers the game's screens by name and creates the one
// instance, which lives until the process ends; the engine tells it when launching has finished
// (set up the view, the resource lookup and the first-run settings, then run the first scene) and
// when the app goes to the background and comes back.
//
//   GameScreens::registerAll();                 // start hook
//   auto* application = new GameApplication();  // start hook; never deleted
//   application->applicationDidFinishLaunching();
class GameApplication : public engine::Application {
 public:
  GameApplication() = default;
  ~GameApplication() override = default;

  // Runs the start-up sequence; always true.
  bool applicationDidFinishLaunching() override;
  // Stops the frame loop and pauses the background music when it plays.
  void applicationDidEnterBackground() override;
  // Restarts the frame loop and resumes the background music when "musicOn" is set.
  void applicationWillEnterForeground() override;

  // Ends the audio engine and purges the engine's caches (nothing calls it on this platform).
  virtual void applicationWillTerminate();

  // The start-up runs the scene `factory` makes in place of the logo screen (set before
  // applicationDidFinishLaunching; a desktop program opens a chosen screen this way).
  void setFirstScene(std::function<engine::Scene*()> factory) { firstScene = std::move(factory); }

  // The folders a bare asset name is looked up in, in order ("" is the search path itself).
  static const std::vector<std::string>& resourceSearchOrder();

 private:
  static void setUpView();
  static void writeFirstRunSettings();
  static void seedCategorySettings();

  std::function<engine::Scene*()> firstScene;
};
