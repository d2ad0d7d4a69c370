#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/base/StringFormat.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "puzzle/PuzzleStartLayer.h"
#include "support/MainMenuLevels.h"
#include "support/ProgramOutput.h"
#include "support/ProgramRun.h"
#include "support/SamplePackTest.h"
#include "support/TemporaryFolder.h"

namespace {

// Each level of the sample pack, played in the `mossberry` program the way a child gets there:
// the main menu, the back button of every level before it, then every part dragged onto its place. A second
// after the picture was finished, and a second later again, the test takes a shot and a scene dump: the
// picture must have moved inside its own frame (balloons masked out), the balloons must be rising, and the
// log must be clean.
class PictureComesAlive : public SamplePackTest, public ::testing::WithParamInterface<int> {
 protected:
  struct PlayScreenPlan {
    std::string solve;  // one drag per part
    engine::Vec2 back;  // the back button, in design points
  };

  static PlayScreenPlan planFor(const SceneParametrs& record) {
    PlayScreenPlan plan;
    engine::RefPtr<PuzzleStartLayer> screen = PuzzleStartLayer::PuzzleCreator(&record);
    for (const auto& part : screen->getParts()) {
      plan.solve +=
          engine::formatString("drag %g %g %g %g 0.016\nwait 1.2\n", part->getStartPlace().x,
                               part->getStartPlace().y, part->getTargetPlace().x, part->getTargetPlace().y);
    }
    if (engine::Node* menu = screen->getChildByTag(PuzzleStartLayer::kTagBackMenu)) {
      if (engine::Node* button = menu->getChildByTag(PuzzleStartLayer::kTagBackButton)) {
        plan.back = button->convertToWorldSpaceAR({0, 0});
      }
    }
    engine::Director::resetForTesting();
    return plan;
  }

  // The script that skips the `skips` levels before `target` and finishes it. Leaving a level by
  // its back button puts the next one in the middle of the menu, in the order of the menu's records.
  std::string scriptFor(const SceneParametrs& target, int skips) {
    PlayScreenPlan plan = planFor(target);
    std::string script = "wait 3.5\n";
    for (int skip = 0; skip < skips; ++skip) {
      script +=
          engine::formatString("tap 426 320\nwait 0.3\ntap %g %g\nwait 0.3\n", plan.back.x, plan.back.y);
    }
    script += "tap 426 320\nwait 0.5\n" + plan.solve;
    script += "wait 1.5\nshot " + (folder_ / "a.png") + "\ndump " + (folder_ / "a.json") + "\nwait 1\nshot " +
              (folder_ / "b.png") + "\ndump " + (folder_ / "b.json") + "\nlog " + (folder_ / "log.txt") +
              "\n";
    return script;
  }

  rapidjson::Document readDump(const std::string& name) const {
    return testsupport::readJsonFile(folder_ / name);
  }

  static void collect(const rapidjson::Value& node, std::vector<const rapidjson::Value*>& found) {
    if (!node.IsObject()) return;
    found.push_back(&node);
    if (node.HasMember("children")) {
      for (const auto& child : node["children"].GetArray()) collect(child, found);
    }
  }
  static std::vector<const rapidjson::Value*> allNodes(const rapidjson::Document& dump) {
    std::vector<const rapidjson::Value*> found;
    if (dump.IsObject() && dump.HasMember("scene")) collect(dump["scene"], found);
    return found;
  }
  static bool isKind(const rapidjson::Value& node, const char* kind) {
    return node.HasMember("kind") && std::string(node["kind"].GetString()) == kind;
  }

  struct Box {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(float px, float py) const {
      return px >= x && px < x + width && py >= y && py < y + height;
    }
  };
  static Box boxOf(const rapidjson::Value& node) {
    const auto& box = node["box"];
    return {box["x"].GetFloat(), box["y"].GetFloat(), box["width"].GetFloat(), box["height"].GetFloat()};
  }

  // The finished picture's box and the boxes of the balloons rising over it.
  static std::optional<Box> pictureBox(const rapidjson::Document& dump) {
    for (const rapidjson::Value* node : allNodes(dump)) {
      if (node->HasMember("tag") && (*node)["tag"].GetInt() == PuzzleStartLayer::kTagFinishedPicture &&
          isKind(*node, "Sprite")) {
        return boxOf(*node);
      }
    }
    return std::nullopt;
  }
  static std::vector<Box> balloonBoxes(const rapidjson::Document& dump) {
    std::vector<Box> boxes;
    for (const rapidjson::Value* node : allNodes(dump)) {
      if (!isKind(*node, "BalloonLayer") || !node->HasMember("children")) continue;
      std::vector<const rapidjson::Value*> inside;
      collect(*node, inside);
      for (const rapidjson::Value* child : inside) {
        if (child != node && child->HasMember("box")) boxes.push_back(boxOf(*child));
      }
    }
    return boxes;
  }

  testsupport::TemporaryFolder folder_;
};

TEST_P(PictureComesAlive, TheFinishedPictureMovesAndTheBalloonsRiseWithACleanLog) {
  ASSERT_TRUE(std::filesystem::exists(std::string(MOSSBERRY_ASSETS_DIR) + "/menu.plist"))
      << "the generated sample pack has no menu.plist";
  std::vector<SceneParametrs> levels = testsupport::mainMenuLevels();
  const auto index = static_cast<std::size_t>(GetParam());
  ASSERT_LT(index, levels.size()) << "the sample pack has only " << levels.size() << " levels";
  const SceneParametrs target = levels[index];
  std::string file = folder_.write("play.txt", scriptFor(target, GetParam()));
  ASSERT_EQ(testsupport::runProgram(MOSSBERRY_PROGRAM,
                                    {"--headless", "--no-host", "--assets", MOSSBERRY_ASSETS_DIR, "--data",
                                     folder_ / "data", "--script", file},
                                    folder_ / "stderr.txt"),
            0)
      << testsupport::fileText(folder_ / "stderr.txt");

  rapidjson::Document before = readDump("a.json");
  rapidjson::Document after = readDump("b.json");
  std::optional<Box> picture = pictureBox(after);
  ASSERT_TRUE(picture) << target.levelName << ": no finished picture on the play screen";
  EXPECT_NE(testsupport::fileText(folder_ / "b.json").find(target.levelName + "complete.png"),
            std::string::npos)
      << target.levelName << " was not the level played";
  std::size_t animations = 0;
  for (const rapidjson::Value* node : allNodes(after)) animations += isKind(*node, "CustomAnimation") ? 1 : 0;
  EXPECT_EQ(animations, 1u) << target.levelName;
  std::vector<Box> balloons = balloonBoxes(after);
  EXPECT_FALSE(balloons.empty()) << target.levelName << ": no balloons";
  for (const Box& box : balloonBoxes(before)) balloons.push_back(box);

  std::optional<engine::Image> a = testsupport::readPicture(folder_ / "a.png");
  std::optional<engine::Image> b = testsupport::readPicture(folder_ / "b.png");
  ASSERT_TRUE(a && b);
  ASSERT_EQ(a->width(), b->width());
  const int height = a->height();
  std::size_t changed = 0;
  std::size_t compared = 0;
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < a->width(); ++column) {
      const float x = static_cast<float>(column) + 0.5f;
      const float y = static_cast<float>(height - row) - 0.5f;
      if (!picture->contains(x, y)) continue;
      bool underBalloon = false;
      for (const Box& balloon : balloons) underBalloon = underBalloon || balloon.contains(x, y);
      if (underBalloon) continue;
      ++compared;
      const std::size_t at = static_cast<std::size_t>(row) * static_cast<std::size_t>(a->width()) +
                             static_cast<std::size_t>(column);
      changed += a->pixels()[at] != b->pixels()[at] ? 1 : 0;
    }
  }
  ASSERT_GT(compared, 0u);
  // At least a small part of the picture moved (a wheel, an eye, a puff of smoke).
  EXPECT_GT(changed, compared / 500) << target.levelName << ": " << changed << " of " << compared
                                     << " pixels changed";

  const std::string log = testsupport::fileText(folder_ / "log.txt");
  for (const char* fault : {"skipped", "no sprite frame", "no picture", "stops:", "has no", "without its end",
                            "no finished picture", "no background picture"}) {
    EXPECT_EQ(log.find(fault), std::string::npos) << target.levelName << ": " << fault << "\n" << log;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, PictureComesAlive, ::testing::Range(0, 15));

}  // namespace
