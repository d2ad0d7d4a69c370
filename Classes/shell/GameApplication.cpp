#include "shell/GameApplication.h"

#include <string_view>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/StringFormat.h"
#include "engine/core/Device.h"
#include "engine/core/GLView.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Scene.h"
#include "engine/stage/Director.h"
#include "shell/AdDownloader.h"
#include "shell/ChartBoostHelper.h"
#include "shell/GameIdentity.h"
#include "shell/ScreenRegistry.h"

namespace {

constexpr const char* kTag = "GameApplication";

constexpr float kDesignWidth = GameIdentity::kDesignWidth;
constexpr float kDesignHeight = GameIdentity::kDesignHeight;
// The height the bundled pictures are drawn for.
constexpr float kResourceHeight = 640;
// Frame size of the view when the platform has not made one yet.
constexpr float kFallbackFrameWidth = 800;
constexpr float kFallbackFrameHeight = 450;

// The seeding of the category settings runs until this key, the first one it writes for the cars
// category, exists.
constexpr const char* kSeedingDoneKey = "cars_levels.plist1";

// Each prize car model has a folder of big part sheets and one of small ones.
constexpr std::string_view kCarPartFolders[] = {
    "bigfootCar",  "bolidSportCar", "bugattiCar", "bugCar",    "futureCar", "hondaCar",
    "iceCreamCar", "jeepCar",       "mclarenCar", "motoCar",   "policeCar", "retroBugCar",
    "retroCar",    "smartCar",      "wheels",     "yellowCar",
};

std::vector<std::string> buildResourceSearchOrder() {
  std::vector<std::string> order = {
      "",
      "hd",
      "acc",
      "ogg",
      "hd/baloons",
      "hd/buttons",
      "hd/animals",
      "hd/birds",
      "hd/cars",
      "hd/construction",
      "hd/deserts",
      "hd/food",
      "hd/fruits",
      "hd/houses",
      "hd/moto",
      "hd/ships",
      "hd/trees",
      "hd/trucks",
      "hd/sights",
      "hd/special",
      "hd/fish",
      "hd/Parts",
      "hd/Parts/plists",
  };
  for (std::string_view car : kCarPartFolders) order.push_back("hd/Parts/plists/" + std::string(car));
  order.insert(order.end(), {"hd/socialButtons", "hd/SmallParts", "hd/SmallParts/plists"});
  for (std::string_view car : kCarPartFolders)
    order.push_back("hd/SmallParts/plists/small_" + std::string(car));
  order.push_back("hd/Parts/Prize/New");
  return order;
}

// "01" .. "09", then "10", "11", ...
std::string categoryKey(int number) {
  return engine::formatString("%02d", number);
}

// Every start opens on the logo screen, which leads to the main menu; without the screens
// registered (a warning says so) the game starts on an empty scene.
engine::Scene* createFirstScene() {
  engine::Scene* scene = ScreenRegistry::createScene(ScreenLogo);
  return scene ? scene : engine::Scene::create();
}

}  // namespace

const std::vector<std::string>& GameApplication::resourceSearchOrder() {
  static const std::vector<std::string> order = buildResourceSearchOrder();
  return order;
}

bool GameApplication::applicationDidFinishLaunching() {
  auto* settings = engine::Settings::getInstance();
  engine::Device::setAccelerometerEnabled(settings->getBoolForKey("accelerometerOn", true));
  ChartBoostHelper::init();
  setUpView();

  auto* files = engine::FileUtils::getInstance();
  // The host may unpack an expansion folder; the engine keeps the asset root after it, so bundled
  // assets stay reachable.
  files->setSearchPaths({settings->getStringForKey("expansion_directory", "")});
  files->setSearchResolutionsOrder(resourceSearchOrder());
  // Readies the writable folder, clearing what writes interrupted in an earlier run left there.
  files->getWritablePath();

  auto* director = engine::Director::getInstance();
  director->setContentScaleFactor(kResourceHeight / kDesignHeight);
  writeFirstRunSettings();
  if (settings->getIntegerForKey(kSeedingDoneKey, 0) == 0) seedCategorySettings();

  director->getOpenGLView()->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                                     engine::ResolutionPolicy::FixedHeight);
  director->setDisplayStats(false);
  director->setAnimationInterval(1.0 / 60);

  // The prize count runs from 0 in every run of the app.
  settings->setIntegerForKey("StarsCount", 0);
  settings->flush();

  director->runWithScene(firstScene ? firstScene() : createFirstScene());
  return true;
}

void GameApplication::setUpView() {
  auto* director = engine::Director::getInstance();
  engine::Size frame(kFallbackFrameWidth, kFallbackFrameHeight);
  if (engine::GLView* current = director->getOpenGLView()) frame = current->getFrameSize();
  engine::GLView* view = engine::GLView::create("Puzzle");
  view->setFrameSize(frame.width, frame.height);
  director->setOpenGLView(view);
}

void GameApplication::writeFirstRunSettings() {
  auto* settings = engine::Settings::getInstance();
  if (settings->getInteger64ForKey("firstAppStrart", 0) != 0) return;
  settings->setInteger64ForKey("firstAppStrart", engine::Clock::unixSeconds() / 60);
  settings->setBoolForKey("IsRateGameBtnNeedToShow", true);
  settings->setStringForKey("gameName", "RoadMosaic");
  settings->flush();
}

// Every category of "menu.plist", in the order of its numbered keys, gets two settings named after
// its levels plist.
void GameApplication::seedCategorySettings() {
  auto* settings = engine::Settings::getInstance();
  engine::ValueMap menu = engine::FileUtils::getInstance()->getValueMapFromFile("menu.plist");
  int count = static_cast<int>(menu.size());
  for (int number = 1; number <= count; ++number) {
    std::string key = categoryKey(number);
    std::string levels = menu.at(key).asValueMap().at("submenu_src").asString();
    if (levels.empty()) {
      engine::warnf(kTag, "menu.plist: category %s has no submenu_src; not seeded", key.c_str());
      continue;
    }
    settings->setIntegerForKey(levels + "1", 3);
    settings->setBoolForKey(levels + "stars", true);
  }
  settings->flush();
}

void GameApplication::applicationDidEnterBackground() {
  engine::Director::getInstance()->stopAnimation();
  engine::log(kTag, "applicationDidEnterBackground");
  auto* audio = engine::AudioEngine::getInstance();
  if (audio->isBackgroundMusicPlaying()) audio->pauseBackgroundMusic();
}

void GameApplication::applicationWillEnterForeground() {
  engine::Director::getInstance()->startAnimation();
  engine::log(kTag, "applicationWillEnterForeground");
  if (engine::Settings::getInstance()->getBoolForKey("musicOn", true)) {
    engine::AudioEngine::getInstance()->resumeBackgroundMusic();
  }
}

void GameApplication::applicationWillTerminate() {
  AdDownloader::destroyInstance();
  engine::AudioEngine::end();
  engine::Director::getInstance()->purgeCachedData();
}
