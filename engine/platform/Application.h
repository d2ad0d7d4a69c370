#pragma once

#include <string>
#include <string_view>

namespace engine {

// Device languages the game tells apart; any other language reads as English.
enum class LanguageType {
  English,
  Chinese,
  French,
  Italian,
  German,
  Spanish,
  Dutch,
  Russian,
  Korean,
  Japanese,
  Hungarian,
  Portuguese,
  Arabic,
  Norwegian,
  Polish,
  Swedish,
  Turkish,
  Ukrainian,
  Romanian,
  Bulgarian,
};

enum class Platform { Linux, Windows, Mac, Android, IPhone, IPad };

// The base of the game's application object: the platform (the desktop program, a phone's start
// hook) makes exactly one, tells it when launching has finished and when the app goes to the
// background and comes back, and asks it about the device.
//
//   class GameApplication : public engine::Application {
//     bool applicationDidFinishLaunching() override;   // build the first scene; true to run
//     void applicationDidEnterBackground() override;
//     void applicationWillEnterForeground() override;
//   };
//
// The device language comes from the override (`--lang fr`) when one is set, else from the locale
// environment: LC_ALL, then LC_MESSAGES, then LANG, the first that is set and not empty ("C" and
// "POSIX" mean English).
class Application {
 public:
  // The one application object, null before it is made.
  static Application* getInstance();
  virtual ~Application();

  // Life cycle, called by the platform
  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;

  // Frame pacing the platform runs at (seconds per frame; default 1/60).
  virtual void setAnimationInterval(double seconds);
  double getAnimationInterval() const { return animationInterval_; }

  // The device
  virtual LanguageType getCurrentLanguage();
  // The language part of the locale in lower case ("fr" for "fr_FR.UTF-8"); "en" when none is set.
  virtual std::string getCurrentLanguageCode();
  virtual Platform getTargetPlatform();
  virtual void applicationScreenSizeChanged(int width, int height);

  // A language code or locale ("de", "pt_BR") that wins over the environment; "" clears it.
  static void setLanguageOverride(const std::string& codeOrLocale);
  // The lower-case language part of a locale name: "fr_FR.UTF-8@euro" -> "fr", "C" -> "".
  static std::string languageCodeOf(std::string_view locale);
  // The language of a code ("nb" and "nn" are Norwegian); English for codes not in the list.
  static LanguageType languageOf(std::string_view code);

  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

 protected:
  Application();

 private:
  double animationInterval_ = 1.0 / 60.0;
};

}  // namespace engine
