/*
 * Launches the application object inside the test process and checks what it leaves in the
 * settings, the file search order, the accelerometer and the director. A test puts its menu,
 * assets and settings in place first, because launching acts on them. `launch` makes one run;
 * `relaunch` imitates a new process by resetting the engine's director and settings and reading
 * the store file again, so values meant to survive must be flushed before it.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Device.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "shell/CaseName.h"
#include "shell/GameApplication.h"
#include "shell/LoadScreen.h"
#include "shell/ShellTest.h"

namespace {

using shelltest::PrintTo;

class GameApplicationTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // The device state belongs to the process, not to the fixture, so it is reset on both sides of
    // a test.
    engine::Device::resetForTesting();
  }
  void TearDown() override {
    engine::Device::resetForTesting();
    ShellTest::TearDown();
  }

  // One run of the app as the start hook and the engine make it: a new application object, launched.
  bool launch() {
    // The object lives only for this call. What the tests look at afterwards is held by the
    // engine's shared objects and the store file.
    GameApplication application;
    return application.applicationDidFinishLaunching();
  }
  // The next run of the app in a new process: the engine starts clean and reads the store file anew.
  bool relaunch() {
    engine::Director::resetForTesting();
    // The reset drops values held in memory. The path has to be set again afterwards, and before
    // launching, so that the launch sees what the last run stored.
    engine::Settings::resetForTesting();
    settings()->setStorePath(storePath());
    return launch();
  }

  // A "menu.plist" whose numbered categories name these levels plists, written in the order given.
  void writeMenu(const std::vector<std::pair<std::string, std::string>>& categories) {
    std::string body = "<dict>\n";
    for (const auto& [key, levels] : categories) {
      body +=
          "<key>" + key + "</key>" + stringDictionary({{"submenu_src", levels}, {"name", "category"}}) + "\n";
    }
    writeAsset("menu.plist", testsupport::plistDocument(body + "</dict>"));
  }

  // The settings the category seeding wrote, in the order it wrote them.
  std::vector<std::string> seededKeys() {
    std::vector<std::string> keys;
    for (const auto& [key, value] : settings()->allValues()) {
      // Matches the text anywhere in the key, so both "cars_levels.plist1" and
      // "cars_levels.pliststars" are found, while settings such as "gameName" are left out.
      if (key.find("_levels.plist") != std::string::npos) keys.push_back(key);
    }
    return keys;
  }
};

TEST_F(GameApplicationTest, FirstLaunchWritesTheFirstRunSettingsAndFlushesThem) {
  EXPECT_TRUE(launch());

  engine::ValueMap stored = storedSettings();
  // The time of the first start is stored in whole minutes: the clock's seconds divided by 60,
  // with the rest dropped.
  EXPECT_EQ(stored.at("firstAppStrart").asInt(), kNow / 60);
  EXPECT_EQ(stored.at("firstAppStrart").getType(), engine::Value::Type::Int);
  EXPECT_TRUE(stored.at("IsRateGameBtnNeedToShow").asBool());
  EXPECT_EQ(stored.at("gameName").asString(), "RoadMosaic");
}

TEST_F(GameApplicationTest, LaterLaunchesKeepTheFirstRunSettings) {
  launch();
  // The rating button was used and another game's name was stored in between.
  settings()->setBoolForKey("IsRateGameBtnNeedToShow", false);
  settings()->setStringForKey("gameName", "Other");
  // Without this the two changes would be lost in `relaunch`, and the test would see the values of
  // the first launch.
  settings()->flush();
  // Three days later the minute count is 4320 higher, so a start time written anew would show up
  // below.
  engine::Clock::set(kNow + 3 * 86400);

  relaunch();

  // The fallback values in these three checks differ from the expected ones, so a missing key
  // fails too.
  EXPECT_EQ(settings()->getIntegerForKey("firstAppStrart", 0), kNow / 60);
  EXPECT_FALSE(settings()->getBoolForKey("IsRateGameBtnNeedToShow", true));
  EXPECT_EQ(settings()->getStringForKey("gameName", ""), "Other");
}

TEST_F(GameApplicationTest, SeedingNamesEachCategorysSettingsAfterItsLevelsInNumberOrder) {
  // The file lists the categories backwards; "10" and "11" must come after "09".
  std::vector<std::pair<std::string, std::string>> categories;
  // Counts down so that the file order is the reverse of the expected one; seeding in file order
  // would fail.
  for (int number = 11; number >= 1; --number) {
    // Pads to two digits, giving "01" to "11". Number 3 gets "cars_levels.plist", the others a
    // name built from their number, such as "c10_levels.plist".
    std::string key = (number < 10 ? "0" : "") + std::to_string(number);
    categories.emplace_back(
        key, number == 3 ? "cars_levels.plist" : "c" + std::to_string(number) + "_levels.plist");
  }
  writeMenu(categories);

  launch();

  std::vector<std::string> expected;
  for (int number = 1; number <= 11; ++number) {
    std::string levels = number == 3 ? "cars_levels.plist" : "c" + std::to_string(number) + "_levels.plist";
    // Two settings per category, in this order: for number 1 they are "c1_levels.plist1" and then
    // "c1_levels.pliststars".
    expected.push_back(levels + "1");
    expected.push_back(levels + "stars");
  }
  EXPECT_EQ(seededKeys(), expected);
  engine::ValueMap stored = storedSettings();
  for (int number = 1; number <= 11; ++number) {
    std::string levels = number == 3 ? "cars_levels.plist" : "c" + std::to_string(number) + "_levels.plist";
    EXPECT_EQ(stored.at(levels + "1").asInt(), 3) << levels;
    // The type is checked apart from the value, because `asInt` alone does not show how the value
    // was stored.
    EXPECT_EQ(stored.at(levels + "1").getType(), engine::Value::Type::Int) << levels;
    EXPECT_EQ(stored.at(levels + "stars").getType(), engine::Value::Type::Bool) << levels;
    EXPECT_TRUE(stored.at(levels + "stars").asBool()) << levels;
  }
  // These keys would appear if the names were built from the category's number, "01" plus "1" or
  // "stars", and not from its levels file.
  EXPECT_FALSE(stored.contains("011"));
  EXPECT_FALSE(stored.contains("01stars"));
}

// One menu to seed twice: `firstCategory` is the levels file of category "01", and `seededAgain`
// says whether the second launch is expected to overwrite the settings.
struct ReseedingCase {
  const char* name;
  const char* firstCategory;
  bool seededAgain;
};

class GameApplicationReseedingTest : public GameApplicationTest,
                                     public ::testing::WithParamInterface<ReseedingCase> {};

TEST_P(GameApplicationReseedingTest, SeedingRunsAgainOnlyWhileNoCarsCategoryWasSeeded) {
  // Only the first category differs between the cases. The animals category is in both, so its
  // settings can show whether seeding ran a second time.
  writeMenu({{"01", GetParam().firstCategory}, {"02", "animals_levels.plist"}});
  launch();
  // Seeding writes 3 and true, so 7 and false mark values that changed after it. They must reach
  // the store file before `relaunch` reads it.
  settings()->setIntegerForKey("animals_levels.plist1", 7);
  settings()->setBoolForKey(
      "animals_levels.plist"
      "stars",
      false);
  settings()->flush();

  relaunch();

  // With a cars category the 7 survives the second launch; with fruits in its place seeding runs
  // again and puts back the 3.
  EXPECT_EQ(settings()->getIntegerForKey("animals_levels.plist1", 0), GetParam().seededAgain ? 3 : 7);
  EXPECT_EQ(settings()->getBoolForKey("animals_levels.plist"
                                      "stars",
                                      false),
            GetParam().seededAgain);
}

INSTANTIATE_TEST_SUITE_P(Menus, GameApplicationReseedingTest,
                         ::testing::Values(ReseedingCase{"WithCars", "cars_levels.plist", false},
                                           ReseedingCase{"WithoutCars", "fruits_levels.plist", true}),
                         shelltest::CaseName());

TEST_F(GameApplicationTest, MissingOrEmptyMenuSeedsNothing) {
  launch();
  EXPECT_TRUE(seededKeys().empty());

  // The first launch seeded nothing, so no cars category holds seeding back and the relaunch does
  // get to this empty menu.
  writeAsset("menu.plist", testsupport::plistDocument("<dict/>"));
  relaunch();
  EXPECT_TRUE(seededKeys().empty());
}

TEST_F(GameApplicationTest, ACategoryWithoutLevelsIsSkippedWithALogLine) {
  // Category "01" has a name but no "submenu_src"; "02" is complete and must still be seeded after
  // the skipped one.
  writeAsset("menu.plist", testsupport::plistDocument(
                               "<dict><key>01</key><dict><key>name</key><string>x</string></dict>"
                               "<key>02</key>" +
                               stringDictionary({{"submenu_src", "fish_levels.plist"}}) + "</dict>"));
  launch();

  EXPECT_EQ(seededKeys(), (std::vector<std::string>{"fish_levels.plist1",
                                                    "fish_levels.plist"
                                                    "stars"}));
  // An absent levels name taken as empty text would leave the bare key "1" behind.
  EXPECT_FALSE(settings()->allValues().contains("1"));
  EXPECT_TRUE(engine::LogCapture::contains("01"));
}

TEST_F(GameApplicationTest, EveryLaunchStartsThePrizeCountAtZero) {
  settings()->setIntegerForKey("StarsCount", 4);
  settings()->flush();
  launch();
  EXPECT_EQ(storedSettings().at("StarsCount").asInt(), 0);

  // A second round with a stored count covers the later launches, which skip the first-run
  // settings and might have skipped this reset as well.
  settings()->setIntegerForKey("StarsCount", 3);
  settings()->flush();
  relaunch();
  // Read from the store file, so the zero must have been flushed and not only set in memory.
  EXPECT_EQ(storedSettings().at("StarsCount").asInt(), 0);
}

TEST_F(GameApplicationTest, ABareNameIsFoundInTheFirstFolderOfTheSearchOrder) {
  // The content of a file tells which folder it came from. "hd/cars" is at index 8 of the order
  // and "hd/Parts" at 21, so "cars" must win although the other file was written first.
  writeAsset("hd/Parts/wheel.png", "parts");
  writeAsset("hd/cars/wheel.png", "cars");
  // This folder is the very last in the order, so finding the file shows that the search goes
  // through to the end.
  writeAsset("hd/Parts/Prize/New/box.png", "prize");
  writeAsset("hd/SmallParts/plists/small_jeepCar/jeep.plist", "jeep");
  launch();

  EXPECT_EQ(files()->getStringFromFile("wheel.png"), "cars");
  EXPECT_EQ(files()->getStringFromFile("box.png"), "prize");
  EXPECT_EQ(files()->getStringFromFile("jeep.plist"), "jeep");
}

TEST_F(GameApplicationTest, TheSearchOrderHasFiftyNineDistinctFoldersFromTheRootToThePrizes) {
  const std::vector<std::string>& order = GameApplication::resourceSearchOrder();
  ASSERT_EQ(order.size(), 59u);
  // A set drops duplicates, so an equal size proves that no folder is listed twice.
  EXPECT_EQ(std::set<std::string>(order.begin(), order.end()).size(), 59u);
  EXPECT_EQ(order.front(), "");
  // These single positions point to where the order has slipped, which a failed comparison of 59
  // entries does not show at a glance.
  EXPECT_EQ(order[3], "ogg");
  EXPECT_EQ(order[20], "hd/fish");
  EXPECT_EQ(order[23], "hd/Parts/plists/bigfootCar");
  EXPECT_EQ(order[38], "hd/Parts/plists/yellowCar");
  EXPECT_EQ(order[39], "hd/socialButtons");
  EXPECT_EQ(order[42], "hd/SmallParts/plists/small_bigfootCar");
  EXPECT_EQ(order[57], "hd/SmallParts/plists/small_yellowCar");
  EXPECT_EQ(order.back(), "hd/Parts/Prize/New");
  // The whole order, folder by folder.
  const std::vector<std::string> expected = {"",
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
                                             "hd/Parts/plists/bigfootCar",
                                             "hd/Parts/plists/bolidSportCar",
                                             "hd/Parts/plists/bugattiCar",
                                             "hd/Parts/plists/bugCar",
                                             "hd/Parts/plists/futureCar",
                                             "hd/Parts/plists/hondaCar",
                                             "hd/Parts/plists/iceCreamCar",
                                             "hd/Parts/plists/jeepCar",
                                             "hd/Parts/plists/mclarenCar",
                                             "hd/Parts/plists/motoCar",
                                             "hd/Parts/plists/policeCar",
                                             "hd/Parts/plists/retroBugCar",
                                             "hd/Parts/plists/retroCar",
                                             "hd/Parts/plists/smartCar",
                                             "hd/Parts/plists/wheels",
                                             "hd/Parts/plists/yellowCar",
                                             "hd/socialButtons",
                                             "hd/SmallParts",
                                             "hd/SmallParts/plists",
                                             "hd/SmallParts/plists/small_bigfootCar",
                                             "hd/SmallParts/plists/small_bolidSportCar",
                                             "hd/SmallParts/plists/small_bugattiCar",
                                             "hd/SmallParts/plists/small_bugCar",
                                             "hd/SmallParts/plists/small_futureCar",
                                             "hd/SmallParts/plists/small_hondaCar",
                                             "hd/SmallParts/plists/small_iceCreamCar",
                                             "hd/SmallParts/plists/small_jeepCar",
                                             "hd/SmallParts/plists/small_mclarenCar",
                                             "hd/SmallParts/plists/small_motoCar",
                                             "hd/SmallParts/plists/small_policeCar",
                                             "hd/SmallParts/plists/small_retroBugCar",
                                             "hd/SmallParts/plists/small_retroCar",
                                             "hd/SmallParts/plists/small_smartCar",
                                             "hd/SmallParts/plists/small_wheels",
                                             "hd/SmallParts/plists/small_yellowCar",
                                             "hd/Parts/Prize/New"};
  EXPECT_EQ(order, expected);

  launch();
  // Launching must hand the list to the file system unchanged, with nothing added, dropped or
  // moved.
  EXPECT_EQ(files()->getSearchResolutionsOrder(), order);
}

TEST_F(GameApplicationTest, AnExpansionFolderComesFirstAndTheBundledAssetsStayReachable) {
  testsupport::TemporaryFolder expansion;
  // "car.png" exists in both places under the same folder, so only the precedence of the expansion
  // can decide between them. "bus.png" exists only among the bundled assets.
  expansion.write("hd/cars/car.png", "expansion car");
  writeAsset("hd/cars/car.png", "bundled car");
  writeAsset("hd/cars/bus.png", "bundled bus");
  // Has to be set before launching, which takes the folder from this setting.
  settings()->setStringForKey("expansion_directory", expansion.path());

  launch();

  // The expansion is the only search path listed, so the bundled bus below is found by falling
  // back to the assets.
  EXPECT_EQ(files()->getSearchPaths(), std::vector<std::string>{expansion.path()});
  EXPECT_EQ(files()->getStringFromFile("car.png"), "expansion car");
  EXPECT_EQ(files()->getStringFromFile("bus.png"), "bundled bus");
}

struct ViewCase {
  const char* name;
  float width, height;  // of the frame
};

class GameApplicationViewTest : public GameApplicationTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(GameApplicationViewTest, TheNewViewKeepsTheFrameAndShowsSixHundredFortyPointsOfHeight) {
  const ViewCase& view = GetParam();
  // Sets up a view and director values that all differ from the expected result, so a launch that
  // left them alone would fail. `current` is not used after launching, since another view takes
  // its place.
  engine::GLView* current = engine::GLView::create("desktop");
  current->setFrameSize(view.width, view.height);
  director().setOpenGLView(current);
  director().setDisplayStats(true);
  director().setAnimationInterval(1.0 / 30);

  launch();

  engine::GLView* made = director().getOpenGLView();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->getViewName(), "Puzzle");
  EXPECT_FLOAT_EQ(made->getFrameSize().width, view.width);
  EXPECT_FLOAT_EQ(made->getFrameSize().height, view.height);
  EXPECT_FLOAT_EQ(director().getVisibleSize().height, 640);
  // The height is fixed at 640 and the width follows the frame's shape: 1280 by 720 gives about
  // 1137.78, 852 by 640 gives 852, and 600 by 1000 gives 384. The tolerance allows for rounding.
  EXPECT_NEAR(director().getVisibleSize().width, view.width * 640 / view.height, 0.01);
  EXPECT_FLOAT_EQ(director().getContentScaleFactor(), 1);
  EXPECT_DOUBLE_EQ(director().getAnimationInterval(), 1.0 / 60);
  EXPECT_FALSE(director().isDisplayStats());
}

INSTANTIATE_TEST_SUITE_P(Frames, GameApplicationViewTest,
                         ::testing::Values(ViewCase{"Wide", 1280, 720}, ViewCase{"Design", 852, 640},
                                           ViewCase{"Tall", 600, 1000}),
                         shelltest::CaseName());

TEST_F(GameApplicationTest, TheFirstSceneRunsAfterLaunch) {
  EXPECT_TRUE(launch());
  // One frame is run first, so that the director can make the scene the running one.
  runFrames(1);
  ASSERT_NE(director().getRunningScene(), nullptr);
  // It is the logo screen, and nothing else.
  const auto& children = director().getRunningScene()->getChildren();
  // Fatal, because `front()` below needs a child to be there.
  ASSERT_EQ(children.size(), 1u);
  EXPECT_NE(dynamic_cast<LoadScreen*>(children.front()), nullptr);
}

struct AccelerometerCase {
  const char* name;
  // An int and not a bool, because an absent setting is a third state beside off (0) and on (1).
  int stored;  // -1 = absent
  bool enabled;
};

class GameApplicationAccelerometerTest : public GameApplicationTest,
                                         public ::testing::WithParamInterface<AccelerometerCase> {};

TEST_P(GameApplicationAccelerometerTest, TheAccelerometerFollowsItsSetting) {
  // For -1 nothing is written, so the launch meets a store without the key.
  if (GetParam().stored >= 0) settings()->setBoolForKey("accelerometerOn", GetParam().stored == 1);
  // Starts the device in the opposite state, so the launch has to switch it: the "Off" case begins
  // with the accelerometer on.
  engine::Device::setAccelerometerEnabled(!GetParam().enabled);
  launch();
  EXPECT_EQ(engine::Device::isAccelerometerEnabled(), GetParam().enabled);
}

INSTANTIATE_TEST_SUITE_P(Settings, GameApplicationAccelerometerTest,
                         ::testing::Values(AccelerometerCase{"Absent", -1, true},
                                           AccelerometerCase{"On", 1, true},
                                           AccelerometerCase{"Off", 0, false}),
                         shelltest::CaseName());

}  // namespace
