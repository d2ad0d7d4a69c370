#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Value.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/platform/Plist.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "engine/testing/GameDriver.h"
#include "puzzle/PuzzleStartLayer.h"
#include "shell/ButtonSheet.h"
#include "shell/GameApplication.h"
#include "shell/MusicPlistParser.h"
#include "support/EngineTest.h"
#include "support/TemporaryFolder.h"

// One row of a fixture parts table.
struct FixturePart {
  FixturePart(std::string key_, engine::Vec2 start_, engine::Vec2 end_, std::string scale_ = "1",
              std::optional<std::string> swapGroup_ = std::nullopt)
      : key(std::move(key_)),
        start(start_),
        end(end_),
        scale(std::move(scale_)),
        swapGroup(std::move(swapGroup_)) {}

  std::string key;
  engine::Vec2 start;  // "startX", "startY"
  engine::Vec2 end;    // "endX", "endY", from the silhouette's lower-left corner
  std::string scale;
  std::optional<std::string> swapGroup;
};

// Three parts resting well away from their places and from each other's.
inline std::vector<FixturePart> threeParts() {
  return {{"1", {100, 100}, {30, 30}}, {"2", {100, 500}, {150, 100}}, {"3", {750, 100}, {270, 180}}};
}

// The play screen on a level of our own: a fixture folder searched first supplies the level "tst"
// (a 300 x 210 silhouette and 60 x 60 parts), its two background tiles, the button sheet, the hint
// hand, the star and the 50 x 40 prize boxes; the sample pack supplies "music.plist" and the
// sounds. The settings store and the writable directory live in a fresh folder.
class PlayScreenTest : public testsupport::EngineTest {
 protected:
  static constexpr const char* kLevel = "tst";
  static constexpr float kSilhouetteWidth = 300;
  static constexpr float kSilhouetteHeight = 210;
  static constexpr float kPartSize = 60;
  // The silhouette stands in the middle of the 852 x 640 screen.
  static constexpr engine::Vec2 kCorner{426 - kSilhouetteWidth / 2, 320 - kSilhouetteHeight / 2};

  void SetUp() override {
    EngineTest::SetUp();
    testsupport::resetEngineServices();
    auto* files = engine::FileUtils::getInstance();
    files->setAssetRoot(MOSSBERRY_ASSETS_DIR);
    files->setSearchPaths({fixture_.path()});
    files->setSearchResolutionsOrder(GameApplication::resourceSearchOrder());
    files->setWritablePath(data_.path());
    engine::Settings::getInstance()->setStorePath(data_ / "settings.plist");
    writeLevelSheet();
    writePicture("tbg1.png", 400, 640);
    writePicture("tbg2.png", 400, 640);
    writePicture("help_hand.png", 40, 50);
    writePicture("star.png", 16, 16);
    writePicture("PrizeBoxColor.png", 50, 40);
    writePicture("PrizeBoxGray.png", 50, 40);
    shelltest::writeButtonSheet(fixture_);
  }
  void TearDown() override {
    engine::Director::resetForTesting();
    testsupport::resetEngineServices();
    EngineTest::TearDown();
  }

  // --- Level files ------------------------------------------------------------------------------
  void writeParts(const std::vector<FixturePart>& parts) {
    engine::ValueMap table;
    for (const FixturePart& part : parts) {
      engine::ValueMap entry{{"startX", part.start.x},
                             {"startY", part.start.y},
                             {"endX", part.end.x},
                             {"endY", part.end.y},
                             {"scale", part.scale}};
      if (part.swapGroup) entry.set("swapGroup", *part.swapGroup);
      table.set(part.key, entry);
    }
    fixture_.write(std::string(kLevel) + "puzzle_.plist", engine::Plist::serialize(engine::Value(table)));
  }

  // Frames: the silhouette and the finished picture, and part frames 1 to 9 (a key names a frame by
  // its integer value, so "01" and "1" show the same frame).
  // `partSizes` gives other square sizes to some part frames (by number, up to 200).
  void writeLevelSheet(const std::map<int, float>& partSizes = {}) {
    engine::ValueMap frames;
    auto frame = [](float x, float y, float w, float h) {
      return engine::ValueMap{{"x", x}, {"y", y}, {"width", w}, {"height", h}};
    };
    std::string level = kLevel;
    frames.set(level + "transp.png", frame(0, 0, kSilhouetteWidth, kSilhouetteHeight));
    frames.set(level + "complete.png", frame(0, 0, kSilhouetteWidth, kSilhouetteHeight));
    for (int number = 1; number <= 9; ++number) {
      const auto given = partSizes.find(number);
      const float size = given == partSizes.end() ? kPartSize : given->second;
      frames.set(level + "part_0" + std::to_string(number) + ".png", frame(300, 0, size, size));
    }
    engine::ValueMap sheet{{"frames", frames}, {"metadata", engine::ValueMap{{"format", 0}}}};
    fixture_.write(level + ".plist", engine::Plist::serialize(engine::Value(sheet)));
    writePicture(level + ".png", 512, 256);
  }

  void writePicture(const std::string& name, int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4), 200);
    engine::Image::writePng(fixture_ / name, rgba, width, height);
  }

  // --- The screen -------------------------------------------------------------------------------
  static SceneParametrs record(const std::string& levelsPlist = "animals_levels.plist") {
    SceneParametrs record;
    record.levelName = kLevel;
    record.levelsPlist = levelsPlist;
    record.submenuSrc = levelsPlist;
    record.bgPuzzle1 = "tbg1.png";
    record.bgPuzzle2 = "tbg2.png";
    record.levelOffset = 2;
    record.mainOffset = 1;
    return record;
  }

  // The play screen of the fixture level, running (entered and past its entry).
  PuzzleStartLayer* startLevel(const std::vector<FixturePart>& parts = threeParts(),
                               const std::string& levelsPlist = "animals_levels.plist") {
    writeParts(parts);
    return openLevel(levelsPlist);
  }

  // The play screen of the fixture level as its files are now, running.
  PuzzleStartLayer* openLevel(const std::string& levelsPlist = "animals_levels.plist") {
    SceneParametrs given = record(levelsPlist);
    screen = PuzzleStartLayer::PuzzleCreator(&given);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(screen);
    director().runWithScene(scene);
    runFrames(1);
    return screen;
  }

  PuzzlePart* part(const std::string& key) const {
    for (const auto& candidate : screen->getParts()) {
      if (candidate->getPartId() == key) return candidate.get();
    }
    ADD_FAILURE() << "no part " << key;
    return nullptr;
  }
  static engine::Vec2 targetOf(const FixturePart& part) { return kCorner + part.end; }

  // --- Fingers (design points) ------------------------------------------------------------------
  void down(engine::Vec2 at, int finger = 0) { driver.touchDown(finger, at); }
  void move(engine::Vec2 at, int finger = 0) { driver.touchMove(finger, at); }
  void up(engine::Vec2 at, int finger = 0) { driver.touchUp(finger, at); }
  void tap(engine::Vec2 at) { driver.tap(at); }
  // Grabs at `from`, moves straight to `to` in `steps` moves, lifts there.
  void drag(engine::Vec2 from, engine::Vec2 to, int steps = 10) {
    down(from);
    for (int i = 1; i <= steps; ++i) move(from + (to - from) * (static_cast<float>(i) / steps));
    up(to);
  }

  // --- What was heard and stored ----------------------------------------------------------------
  static std::size_t played(const std::string& soundName) {
    return engine::AudioEngine::getInstance()
        ->getRecording()
        ->effectsPlayed(MusicPlistParser::getTrackName(soundName))
        .size();
  }
  static int starsCount() { return engine::Settings::getInstance()->getIntegerForKey("StarsCount", 0); }

  testsupport::TemporaryFolder fixture_;
  testsupport::TemporaryFolder data_;
  engine::GameDriver driver;
  PuzzleStartLayer* screen = nullptr;
};
