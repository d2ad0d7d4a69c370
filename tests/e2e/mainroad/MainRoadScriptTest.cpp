#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "prizes/PrizeTest.h"
#include "puzzle/HelloWorld.h"
#include "puzzle/PuzzleStartLayer.h"
#include "shell/CustomMenu.h"
#include "shell/MenuContentLayer.h"
#include "support/ProgramOutput.h"
#include "support/ProgramRun.h"
#include "support/SamplePackTest.h"
#include "support/SceneDumpNodes.h"
#include "support/TemporaryFolder.h"

namespace {

using testsupport::centreItem;
using testsupport::nodesOfKind;

// The script a child would play on the sample pack: wait out the logo screen, tap the level in the
// middle of the main menu, drag every part onto its place, sweep a finger through the rising
// balloons, and find the main menu again. The test works out the level and its parts the way the
// program will (the same files, the same screens), writes the script and runs `mossberry` on it.
class MainRoadScriptTest : public SamplePackTest {
 protected:
  static constexpr int kSweeps = 22;  // one second each: longer than the slowest balloon reward

  // The record of the level the main menu shows in the middle after level `level` of category
  // `category` (nothing played yet: 0, 0).
  static SceneParametrs centreLevel(int category, int level) {
    engine::RefPtr<HelloWorld> menu = HelloWorld::createWithOffset(category, level);
    SceneParametrs record = *menu->getMenuContentLayer()->getCarousel()->getItems().front()->getSceneParams();
    engine::Director::resetForTesting();
    return record;
  }

  // One drag per part, from where it rests straight onto its place.
  static std::string solveLines(const SceneParametrs& record) {
    engine::RefPtr<PuzzleStartLayer> screen = PuzzleStartLayer::PuzzleCreator(&record);
    std::string lines;
    for (const auto& part : screen->getParts()) {
      char line[160];
      std::snprintf(line, sizeof line, "drag %g %g %g %g 0.016\nwait 1.2\n", part->getStartPlace().x,
                    part->getStartPlace().y, part->getTargetPlace().x, part->getTargetPlace().y);
      lines += line;
    }
    engine::Director::resetForTesting();
    return lines;
  }

  // A finger sweeping through the balloons and back once a second, by turns at two heights. Each
  // sweep ends where it began with a last move of nothing, so once the main menu is back the sweeps
  // leave its carousel where it was. `midwayDump` is written after the ninth sweep, when every
  // balloon has been launched and none can have reached the top yet.
  static std::string sweepLines(int sweeps, const std::string& midwayDump) {
    std::string lines;
    for (int sweep = 0; sweep < sweeps; ++sweep) {
      const std::string y = sweep % 2 == 0 ? " 300" : " 500";
      lines += "down 0 20" + y + "\n";
      for (int x = 40; x <= 620; x += 20) lines += "move 0 " + std::to_string(x) + y + "\nwait 0.0167\n";
      for (int x = 600; x >= 20; x -= 20) lines += "move 0 " + std::to_string(x) + y + "\nwait 0.0167\n";
      lines += "move 0 20" + y + "\nup 0 20" + y + "\n";
      if (sweep == 8) lines += "dump " + midwayDump + "\n";
    }
    return lines;
  }

  // Plays `pictures` pictures in a row; after picture k the scene is dumped to "after<k>.json" and
  // half-way through its reward to "reward<k>.json". The records of the levels played, in order.
  // With `popLast` false the balloons of the last picture are left to rise away untouched.
  std::vector<SceneParametrs> playPictures(int pictures, std::string& script, bool popLast = true) {
    std::vector<SceneParametrs> played;
    int category = 0;
    int level = 0;
    script = "wait 2.9\ndump " + (folder_ / "logo.json") + "\nwait 0.6\n";
    for (int k = 1; k <= pictures; ++k) {
      SceneParametrs record = centreLevel(category, level);
      played.push_back(record);
      script +=
          "tap 426 320\nwait 0.5\n" + solveLines(record) +
          (k < pictures || popLast ? sweepLines(kSweeps, folder_ / ("reward" + std::to_string(k) + ".json"))
                                   : "wait " + std::to_string(kSweeps) + "\n") +
          "wait 1\ndump " + (folder_ / ("after" + std::to_string(k) + ".json")) + "\n";
      category = record.mainOffset;
      level = record.levelOffset;
    }
    script += "log " + (folder_ / "log.txt") + "\nsettings " + (folder_ / "settings.json") + "\n";
    return played;
  }

  // How the program is told where folder_/data is.
  enum class DataFolder { Absolute, RelativeToTheWorkingDirectory };

  int runScript(const std::string& script, DataFolder data = DataFolder::Absolute) {
    std::string file = folder_.write("road.txt", script);
    const bool relative = data == DataFolder::RelativeToTheWorkingDirectory;
    return testsupport::runProgram(MOSSBERRY_PROGRAM,
                                   {"--headless", "--no-host", "--assets", MOSSBERRY_ASSETS_DIR, "--data",
                                    relative ? "data" : folder_ / "data", "--script", file},
                                   folder_ / "stderr.txt", relative ? folder_.path() : "");
  }

  rapidjson::Document readDump(const std::string& name) const {
    return testsupport::readJsonFile(folder_ / name);
  }

  void expectMenuCentredOn(const std::string& dumpName, const SceneParametrs& next) {
    rapidjson::Document dump = readDump(dumpName);
    ASSERT_EQ(nodesOfKind(dump, "HelloWorld").size(), 1u) << dumpName;
    const rapidjson::Value* item = centreItem(dump);
    ASSERT_NE(item, nullptr) << dumpName;
    EXPECT_EQ(std::string((*item)["levelName"].GetString()), next.levelName) << dumpName;
    EXPECT_EQ((*item)["levelNumber"].GetInt(), next.levelOffset) << dumpName;
    EXPECT_EQ((*item)["category"].GetInt(), next.mainOffset) << dumpName;
  }

  static std::size_t occurrences(const std::string& text, const std::string& fragment) {
    std::size_t count = 0;
    for (std::size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1))
      ++count;
    return count;
  }

  testsupport::TemporaryFolder folder_;
};

TEST_F(MainRoadScriptTest, OnePictureLeadsBackToTheMenuWithTheNextLevelInTheMiddle) {
  std::string script;
  std::vector<SceneParametrs> played = playPictures(1, script);
  ASSERT_GT(solveLines(played[0]).size(), 0u);
  SceneParametrs next = centreLevel(played[0].mainOffset, played[0].levelOffset);
  ASSERT_EQ(runScript(script), 0) << testsupport::fileText(folder_ / "stderr.txt");

  rapidjson::Document logo = readDump("logo.json");
  EXPECT_EQ(nodesOfKind(logo, "LoadScreen").size(), 1u);
  EXPECT_EQ(nodesOfKind(logo, "HelloWorld").size(), 0u);
  // Nine seconds into the reward all ten balloons are out and none can have escaped yet: every
  // balloon missing was popped, and a menu already back means all ten were.
  rapidjson::Document reward = readDump("reward1.json");
  std::vector<const rapidjson::Value*> layers = nodesOfKind(reward, "BalloonLayer");
  std::size_t rising = 0;
  for (const rapidjson::Value* layer : layers) {
    for (const auto& child : (*layer)["children"].GetArray()) {
      rising += std::string(child["kind"].GetString()) == "Sprite" ? 1 : 0;
    }
  }
  EXPECT_EQ(layers.size() + nodesOfKind(reward, "HelloWorld").size(), 1u);
  EXPECT_LT(rising, 10u);
  expectMenuCentredOn("after1.json", next);
}

TEST_F(MainRoadScriptTest, FivePicturesInARowOpenTheGiftBoxOnceAtTheFifth) {
  std::string script;
  std::vector<SceneParametrs> played = playPictures(5, script);
  ASSERT_EQ(runScript(script), 0) << testsupport::fileText(folder_ / "stderr.txt");
  for (int k = 1; k <= 4; ++k) {
    expectMenuCentredOn("after" + std::to_string(k) + ".json", played[static_cast<std::size_t>(k)]);
  }
  rapidjson::Document last = readDump("after5.json");
  EXPECT_EQ(nodesOfKind(last, "PrizeLayer").size(), 1u);
  EXPECT_EQ(nodesOfKind(last, "HelloWorld").size(), 0u);
  // The gift box has drawn and stored one car.
  std::size_t prizeFiles = 0;
  for (const auto& file : std::filesystem::directory_iterator(folder_ / "data/files")) {
    if (file.path().string().ends_with("_prizeDictionary.plist")) ++prizeFiles;
  }
  EXPECT_EQ(prizeFiles, 1u);
  rapidjson::Document settings = readDump("settings.json");
  ASSERT_TRUE(settings.HasMember("StarsCount"));
  EXPECT_EQ(settings["StarsCount"].GetInt(), 0);
}

// --- The prize road ------------------------------------------------------------------------------

// After the fifth picture: nine taps unwrap the car, the reveal and the loading screen lead to the
// collection, and its back button to the main menu. `stem` names the dumps and shots.
std::string prizeRoadLines(const testsupport::TemporaryFolder& folder, const std::string& stem) {
  std::string lines;
  for (int tear = 1; tear <= 7; ++tear) lines += "tap 426 320\nwait 0.1\n";
  lines += "shot " + (folder / (stem + "-jump.png")) + "\nwait 0.6\ntap 426 320\nwait 0.6\ntap 426 320\n";
  lines += "wait 1.8\nshot " + (folder / (stem + "-reveal.png")) + "\nwait 1.4\ndump " +
           (folder / (stem + "-wheels.json")) + "\n";
  lines += "wait 6\ndump " + (folder / (stem + "-collection.json")) + "\nshot " +
           (folder / (stem + "-collection.png")) + "\n";
  lines += "tapnode 4 1001\nwait 0.5\ndump " + (folder / (stem + "-menu.json")) + "\n";
  return lines;
}

class PrizeRoadScriptTest : public MainRoadScriptTest {
 protected:
  // Plays five pictures and the prize road; false when the program failed.
  void playForAPrize(const std::string& stem, DataFolder data = DataFolder::Absolute) {
    std::string script;
    playPictures(5, script, false);
    script += prizeRoadLines(folder_, stem);
    ASSERT_EQ(runScript(script, data), 0) << testsupport::fileText(folder_ / "stderr.txt");
  }
  // model/code of every stored car.
  std::vector<std::string> storedCars() const {
    std::vector<std::string> cars;
    if (!std::filesystem::exists(folder_ / "data/files")) return cars;
    for (const auto& file : std::filesystem::directory_iterator(folder_ / "data/files")) {
      std::string name = file.path().filename().string();
      if (!name.ends_with("_prizeDictionary.plist")) continue;
      std::string model = name.substr(0, name.size() - std::string("_prizeDictionary.plist").size());
      for (const auto& [code, entry] : engine::Plist::readMap(file.path().string()))
        cars.push_back(model + "/" + code);
    }
    return cars;
  }
  std::size_t shownCars(const std::string& dumpName) const {
    std::size_t shown = 0;
    rapidjson::Document dump = readDump(dumpName);
    for (const rapidjson::Value* car : nodesOfKind(dump, "CarModelClass")) {
      shown += (*car)["visible"].GetBool() ? 1 : 0;
    }
    return shown;
  }
  void expectTheRoadEndsOnTheMainMenu(const std::string& stem) {
    rapidjson::Document wheels = readDump(stem + "-wheels.json");
    EXPECT_EQ(nodesOfKind(wheels, "PrizeLayer").size(), 1u) << stem;
    rapidjson::Document collection = readDump(stem + "-collection.json");
    EXPECT_EQ(nodesOfKind(collection, "NewReceivedPrizeScene").size(), 1u) << stem;
    rapidjson::Document menu = readDump(stem + "-menu.json");
    EXPECT_EQ(nodesOfKind(menu, "HelloWorld").size(), 1u) << stem;
    EXPECT_EQ(nodesOfKind(menu, "NewReceivedPrizeScene").size(), 0u) << stem;
  }
};

TEST_F(PrizeRoadScriptTest, NineTapsRevealACarTheCollectionShowsItAndASecondRunAddsAnother) {
  playForAPrize("first");
  expectTheRoadEndsOnTheMainMenu("first");
  std::vector<std::string> first = storedCars();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(shownCars("first-collection.json"), 1u);
  rapidjson::Document collection = readDump("first-collection.json");
  std::vector<const rapidjson::Value*> cars = nodesOfKind(collection, "CarModelClass");
  ASSERT_EQ(cars.size(), 1u);
  EXPECT_EQ(std::string((*cars[0])["carName"].GetString()) + "/", first[0].substr(0, first[0].find('/') + 1));

  playForAPrize("second");
  expectTheRoadEndsOnTheMainMenu("second");
  std::vector<std::string> both = storedCars();
  ASSERT_EQ(both.size(), 2u);
  EXPECT_NE(both[0], both[1]);
  EXPECT_TRUE(both[0] == first[0] || both[1] == first[0]);
  EXPECT_EQ(shownCars("second-collection.json"), 2u);
}

TEST_F(PrizeRoadScriptTest, WithEveryVariantWonTheRoadStillEndsAndNothingIsStoredTwice) {
  engine::FileUtils::getInstance()->setWritablePath(folder_ / "data/files");
  std::size_t every = 0;
  for (const auto& [model, title] :
       engine::FileUtils::getInstance()->getValueMapFromFile("hd/Parts/carsList.plist")) {
    PrizeTest::storeEveryVariant(model);
    every += PrizeTest::everyVariant(model).size();
  }
  const std::vector<std::string> before = storedCars();
  ASSERT_EQ(before.size(), every);
  playForAPrize("full");
  expectTheRoadEndsOnTheMainMenu("full");
  EXPECT_EQ(storedCars(), before);
  EXPECT_EQ(shownCars("full-collection.json"), 4u - (4 - every % 4) % 4);
}

// A data folder named relative to the working directory holds its collection as an absolute one
// does: the six stored cars stay, the gift box adds a seventh, and the collection shows them.
TEST_F(PrizeRoadScriptTest, ARelativeDataFolderKeepsItsSixCarsAndAddsTheSeventh) {
  engine::FileUtils::getInstance()->setWritablePath(folder_ / "data/files");
  std::vector<std::string> models;
  for (const auto& [model, title] :
       engine::FileUtils::getInstance()->getValueMapFromFile("hd/Parts/carsList.plist"))
    models.push_back(model);
  ASSERT_FALSE(models.empty());
  // Dealt round the models, so that whichever model the box draws has stored cars to keep; won
  // long before the run, so the new car is the last of the collection.
  constexpr std::int64_t kWonAt = 1700000000;
  std::map<std::string, engine::ValueMap> files;
  for (std::size_t car = 0; car < 6; ++car) {
    const std::string& model = models[car % models.size()];
    const PrizeDraw::Variant variant = PrizeTest::everyVariant(model).at(car / models.size());
    files[model].set(variant.code(),
                     PrizeDraw::entryFor(model, variant, 1, 1, kWonAt + static_cast<std::int64_t>(car)));
  }
  for (const auto& [model, entries] : files) ASSERT_TRUE(PrizeDraw::writePrizeFile(model, entries));
  const std::vector<std::string> before = storedCars();
  ASSERT_EQ(before.size(), 6u);

  playForAPrize("relative", DataFolder::RelativeToTheWorkingDirectory);
  expectTheRoadEndsOnTheMainMenu("relative");
  const std::vector<std::string> after = storedCars();
  EXPECT_EQ(after.size(), 7u);
  for (const std::string& car : before)
    EXPECT_TRUE(std::find(after.begin(), after.end(), car) != after.end()) << car << " was lost";
  EXPECT_EQ(shownCars("relative-collection.json"), 3u) << "the last page of four: cars 5 to 7";
}

}  // namespace
