/*
 * Checks how the play screen is built from the level's files and the record handed in, and what is
 * left when it goes. Tests with ordinary parts use startLevel; those that spoil a file write it
 * themselves and call openLevel, because startLevel would write the parts table anew. Parts with
 * unusable entries are expected to be dropped with a log line, and a level left without parts goes
 * back to the main menu.
 */
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "PlayScreenTest.h"
#include "engine/base/Log.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "puzzle/HelloWorld.h"

namespace {

using Layout = PlayScreenTest;

// Searches the running scene by dynamic type. Gives null when no HelloWorld is found, since
// dynamic_cast passes a null pointer through.
HelloWorld* findMainMenu() {
  return dynamic_cast<HelloWorld*>(engine::GameDriver::findNode(
      engine::GameDriver::scene(),
      [](const engine::Node& node) { return dynamic_cast<const HelloWorld*>(&node) != nullptr; }));
}

struct ChildRow {
  int tag;
  int z;
};

TEST_F(Layout, BuildsTilesSilhouettePartsBackMenuAndHandInDrawingOrder) {
  startLevel();
  std::vector<ChildRow> rows;
  for (engine::Node* child : screen->getChildren())
    rows.push_back({child->getTag(), child->getLocalZOrder()});
  // Equal z-orders are drawn in the order of adding: the second tile first, the parts in table order.
  const std::vector<std::pair<int, int>> expected = {{222, 0}, {111, 0}, {100, 1},   {50, 3},
                                                     {50, 3},  {50, 3},  {160, 100}, {200, 250}};
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].tag, expected[i].first) << "child " << i;
    EXPECT_EQ(rows[i].z, expected[i].second) << "child " << i;
  }
  EXPECT_EQ(screen->getPartCount(), 3);
  EXPECT_EQ(screen->getParts()[0]->getPartId(), "1");
  EXPECT_EQ(screen->getParts()[2]->getPartId(), "3");
  EXPECT_EQ(screen->getChildByTag(PuzzleStartLayer::kTagSilhouette)->getPosition(), engine::Vec2(426, 320));
  engine::Node* hand = screen->getChildByTag(PuzzleStartLayer::kTagHintHand);
  EXPECT_FALSE(hand->isVisible());
  EXPECT_EQ(hand->getAnchorPoint(), engine::Vec2(0, 1));
  // No edition is stored, so there is no edition menu.
  EXPECT_EQ(screen->getChildByTag(PuzzleStartLayer::kTagEditionMenu), nullptr);
}

TEST_F(Layout, PartsRestAtTheirStartPlacesWithTheirOwnPlacesTiedToTheSilhouette) {
  startLevel();
  for (const FixturePart& row : threeParts()) {
    // Start places count from the screen's corner, own places from the silhouette's. Part 1 rests
    // at (100, 100) and belongs at (276, 215) + (30, 30) = (306, 245).
    PuzzlePart* p = part(row.key);
    EXPECT_EQ(p->getPosition(), row.start) << row.key;
    EXPECT_EQ(p->getStartPlace(), row.start) << row.key;
    EXPECT_EQ(p->getTargetPlace(), targetOf(row)) << row.key;
    EXPECT_EQ(p->getState(), PartStateIdle) << row.key;
    EXPECT_TRUE(p->isTouchEnabled()) << row.key;
    EXPECT_TRUE(p->isSwallowsTouches()) << row.key;
  }
}

TEST_F(Layout, TheBackMenuWaitsForTheStageAndThenTakesTouches) {
  writeParts(threeParts());
  SceneParametrs given = record();
  // Built by hand, because startLevel would already run the scene and the state before entering is
  // wanted here: touches stay off until runWithScene, although the screen is complete.
  PuzzleStartLayer* built = PuzzleStartLayer::PuzzleCreator(&given);
  auto* back = dynamic_cast<engine::Menu*>(built->getChildByTag(PuzzleStartLayer::kTagBackMenu));
  ASSERT_NE(back, nullptr);
  EXPECT_FALSE(back->isEnabled());
  EXPECT_FALSE(built->isTouchEnabled());
  EXPECT_TRUE(built->isTapAllowed());
  EXPECT_FALSE(built->isPartGrabbed());

  engine::Scene* scene = engine::Scene::create();
  scene->addChild(built);
  director().runWithScene(scene);
  EXPECT_TRUE(back->isEnabled());
  EXPECT_TRUE(built->isTouchEnabled());
  EXPECT_TRUE(engine::LogCapture::contains("!!NOT SHOW ADMOB", "PuzzleStartLayer"));
}

TEST_F(Layout, TheScreenKeepsItsOwnCopyOfTheRecord) {
  writeParts(threeParts());
  SceneParametrs given = record();
  // These three differ from what record() sets: the category key must come through, while
  // available and sceneCode must not be taken over from the caller.
  given.categoryKey = "02";
  given.available = true;
  given.sceneCode = 7;
  PuzzleStartLayer* built = PuzzleStartLayer::PuzzleCreator(&given);
  const SceneParametrs& own = built->getParams();
  EXPECT_EQ(own.levelName, "tst");
  EXPECT_EQ(own.bgPuzzle1, "tbg1.png");
  EXPECT_EQ(own.levelOffset, 2);
  EXPECT_EQ(own.mainOffset, 1);
  EXPECT_EQ(own.categoryKey, "02");
  EXPECT_FALSE(own.available);
  EXPECT_NE(own.sceneCode, 7);
  EXPECT_EQ(built->getLevelFiles()->levelsPlist, "animals_levels.plist");
  EXPECT_EQ(built->getLevelFiles()->partsPlist, "tstpuzzle_.plist");
  EXPECT_EQ(PuzzleStartLayer::PuzzleCreator(nullptr), nullptr);
}

struct TileCase {
  const char* levelsPlist;
  bool road;
};

TEST_F(Layout, OnTheRoadTheSecondTileContinuesTheFirst) {
  // The last row differs from the first by a trailing space and expects no road, so the list's
  // name has to match exactly.
  const TileCase cases[] = {
      {"cars_levels.plist", true},         {"moto_levels.plist", true},    {"trucks_levels.plist", true},
      {"construction_levels.plist", true}, {"special_levels.plist", true}, {"houses_levels.plist", false},
      {"animals_levels.plist", false},     {"cars_levels.plist ", false},
  };
  for (const TileCase& c : cases) {
    startLevel(threeParts(), c.levelsPlist);
    engine::Node* second = screen->getChildByTag(PuzzleStartLayer::kTagSecondTile);
    engine::Node* first = screen->getChildByTag(PuzzleStartLayer::kTagFirstTile);
    EXPECT_EQ(first->getPosition(), engine::Vec2(0, 0)) << c.levelsPlist;
    // 399 is one less than the tiles' width of 400, so on the road the second tile carries on from
    // the first with a point of overlap. Otherwise both lie at the origin.
    EXPECT_EQ(second->getPosition(), c.road ? engine::Vec2(399, 0) : engine::Vec2(0, 0)) << c.levelsPlist;
    EXPECT_EQ(second->getAnchorPoint(), engine::Vec2(0, 0)) << c.levelsPlist;
    // Ends the running scene so the next round starts from a new Director. The screen pointer is
    // stale until startLevel sets it again.
    engine::Director::resetForTesting();
  }
}

TEST_F(Layout, OnAWideScreenStartPlacesSpreadInXWhileOwnPlacesStayByTheSilhouette) {
  // Set before the level is built, since the start places depend on the visible width. The
  // fixture's kCorner assumes 852 points, so the corner is worked out again below: (568 - 150, 320
  // - 105) = (418, 215).
  director().getOpenGLView()->setFrameSize(1136, 640);
  director().getOpenGLView()->setDesignResolutionSize(852, 640, engine::ResolutionPolicy::FixedHeight);
  ASSERT_FLOAT_EQ(director().getVisibleSize().width, 1136);
  startLevel();
  const engine::Vec2 corner(568 - kSilhouetteWidth / 2, 320 - kSilhouetteHeight / 2);
  for (const FixturePart& row : threeParts()) {
    PuzzlePart* p = part(row.key);
    // Start x is stretched by 1136 / 852, so 750 becomes 1000. Own places are not stretched, or
    // they would no longer match the silhouette, which keeps its size.
    EXPECT_FLOAT_EQ(p->getStartPlace().x, row.start.x * 1136 / 852) << row.key;
    EXPECT_FLOAT_EQ(p->getStartPlace().y, row.start.y) << row.key;
    EXPECT_EQ(p->getTargetPlace(), corner + row.end) << row.key;
  }
}

TEST_F(Layout, APartWithScaleTwoRestsAtHalfSizeAndIsHeldAtFullSize) {
  startLevel({{"1", {100, 100}, {30, 30}, "2"}, {"2", {100, 500}, {150, 100}}});
  PuzzlePart* p = part("1");
  // The table's scale divides the resting size: 2 gives 1 / 2 = 0.5. Grabbing the part brings it
  // to 1.
  EXPECT_FLOAT_EQ(p->getScale(), 0.5f);
  down({100, 100});
  EXPECT_FLOAT_EQ(p->getScale(), 1);
}

TEST_F(Layout, KeysWithTheSameNumberShowOneFrameButAreDifferentParts) {
  startLevel({{"7", {100, 100}, {30, 30}}, {"07", {100, 500}, {150, 100}}});
  ASSERT_EQ(screen->getPartCount(), 2);
  // A frame is chosen by the key's integer value, so both keys show part frame 7. The parts are
  // still told apart by the key's text, and without a swap group one does not take the other.
  EXPECT_EQ(part("7")->getSpriteFrame(), part("07")->getSpriteFrame());
  EXPECT_FALSE(part("7")->acceptsPart(*part("07")));
}

TEST_F(Layout, APartWhoseFrameIsMissingIsLeftOutAndTheRestCanStillBeFinished) {
  startLevel({{"1", {100, 100}, {30, 30}}, {"42", {100, 500}, {150, 100}}});
  EXPECT_EQ(screen->getPartCount(), 1);
  EXPECT_TRUE(engine::LogCapture::contains("no sprite frame tstpart_42.png"));
  // targetOf reads just the end, so the start can stay empty. Placing the one remaining part
  // completes the level, which shows in the star count.
  drag({100, 100}, targetOf({"1", {}, {30, 30}}));
  EXPECT_EQ(starsCount(), 1);
}

TEST_F(Layout, PartsWithUnusableNumbersAreLeftOutWithALineEachAndTheRestCanBeFinished) {
  using engine::ValueMap;
  // Takes text so that a row can hold a value like 1e300, which the float coordinates of
  // FixturePart could not.
  auto entry = [](std::string startX, std::string startY, std::string endX, std::string endY,
                  std::string scale) {
    return ValueMap{{"startX", startX}, {"startY", startY}, {"endX", endX}, {"endY", endY}, {"scale", scale}};
  };
  ValueMap table{
      {"1", entry("100", "100", "30", "30", "1")},
      // Numbers too large for the layout are not finite there.
      {"2", entry("1e300", "100", "30", "30", "1")},
      {"3", entry("100", "100", "30", "-1e300", "1")},
      {"4", entry("100", "100", "30", "30", "1e300")},
      // A part 10000 times its size, or too small to see.
      {"5", entry("100", "100", "30", "30", "0.0001")},
      {"6", entry("100", "100", "30", "30", "1000")},
      // Out of the child's reach: resting or belonging off the screen.
      {"7", entry("5000", "100", "30", "30", "1")},
      {"8", entry("100", "-40", "30", "30", "1")},
      {"9", entry("100", "100", "30", "-9999", "1")},
      {"01", entry("100", "100", "1e30", "30", "1")},
      {"02", ValueMap{}},
      {"03", engine::Value("not a part")},
  };
  fixture_.write("tstpuzzle_.plist", engine::Plist::serialize(engine::Value(table)));
  openLevel();
  ASSERT_EQ(screen->getPartCount(), 2);
  EXPECT_EQ(screen->getParts()[0]->getPartId(), "1");
  // An entry without numbers reads them as 0: it rests in the lower-left corner, still in reach.
  EXPECT_EQ(screen->getParts()[1]->getPartId(), "02");
  // Two kinds of refusal are logged differently: numbers that cannot be used, and finite places
  // outside the screen. 1e30 still fits a float and 1e300 does not, which is why part 01 belongs
  // to the second group and part 2 to the first.
  for (const char* key : {"2", "3", "4", "5", "6"})
    EXPECT_EQ(engine::LogCapture::count(std::string("part ") + key + " has "), 1u) << key;
  for (const char* key : {"7", "8", "9", "01"})
    EXPECT_EQ(engine::LogCapture::count(std::string("part ") + key + " of tst rests at"), 1u) << key;
  EXPECT_EQ(engine::LogCapture::count("part 03 is not a dictionary; left out"), 1u);
  const FixturePart first{"1", {100, 100}, {30, 30}}, second{"02", {0, 0}, {0, 0}};
  drag(first.start, targetOf(first));
  // Part 02 rests at (0, 0), the very corner of the screen, so the finger grabs it 10 points
  // further in.
  drag(second.start + engine::Vec2(10, 10), targetOf(second));
  EXPECT_EQ(starsCount(), 1);
}

// One way to spoil the level: the file is overwritten with the content, or removed when the
// content is empty. A file that exists but is empty can therefore not be expressed here.
struct DamagedLevel {
  const char* name;
  std::string file;     // replaced after the fixture level is written
  std::string content;  // "" = removed
};

class DamagedLevelTest : public PlayScreenTest, public ::testing::WithParamInterface<DamagedLevel> {};

// A level that cannot be played is left at once, the way the back button leaves.
TEST_P(DamagedLevelTest, ALevelWithNoPartToPlaceGoesBackToTheMainMenuAtOnce) {
  writeParts(threeParts());
  if (GetParam().content.empty()) {
    std::filesystem::remove(fixture_ / GetParam().file);
  } else {
    fixture_.write(GetParam().file, GetParam().content);
  }
  openLevel();
  // The level may already have been left, so the checks look at the running scene and not at
  // screen. The count of 1 makes sure the exit happens once.
  runFrames(1);
  EXPECT_NE(findMainMenu(), nullptr);
  EXPECT_EQ(engine::LogCapture::count("level tst has no part to place: back to the main menu"), 1u);
}

// Each part is refused for its own reason: 1e300 does not fit a float, while 1e6 does but lies far
// off the screen. If either were kept, the level could be played and the case would fail.
std::string unreachableParts() {
  using engine::ValueMap;
  return engine::Plist::serialize(engine::Value(
      ValueMap{{"1", ValueMap{{"startX", "1e300"}, {"startY", 1}, {"endX", 1}, {"endY", 1}, {"scale", 1}}},
               {"2", ValueMap{{"startX", 1}, {"startY", 1e6}, {"endX", 1}, {"endY", 1}, {"scale", 1}}}}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, DamagedLevelTest,
    ::testing::Values(DamagedLevel{"NoPartsTable", "tstpuzzle_.plist", ""},
                      DamagedLevel{"BrokenPartsTable", "tstpuzzle_.plist", "<plist><dict><key>1</key>"},
                      DamagedLevel{"EmptyPartsTable", "tstpuzzle_.plist", "<plist><dict/></plist>"},
                      DamagedLevel{"UnreadableSheet", "tst.plist", "\x89PNG garbage"},
                      DamagedLevel{"NoSheet", "tst.plist", ""},
                      DamagedLevel{"EveryPartOutOfReach", "tstpuzzle_.plist", unreachableParts()}),
    [](const ::testing::TestParamInfo<DamagedLevel>& info) { return std::string(info.param.name); });

TEST_F(Layout, APartLettingGoOfItsListenerAfterTheScreenDroppedEveryListenerIsHarmless) {
  startLevel();
  PuzzlePart* p = part("1");
  auto* dispatcher = director().getEventDispatcher();
  // Takes the listener away behind the part's back. Switching touches off afterwards must cope
  // with a listener the dispatcher no longer has, and must clear the part's own pointer.
  dispatcher->removeAllEventListeners();
  p->setTouchEnabled(false);
  EXPECT_EQ(p->getTouchListener(), nullptr);
  EXPECT_EQ(dispatcher->getListenerCount(), 0u);
  // Switched on again it listens anew.
  p->setTouchEnabled(true);
  EXPECT_EQ(dispatcher->getListenerCount(), 1u);
  down(threeParts()[0].start);
  EXPECT_EQ(p->getState(), PartStateGrabbed);
}

// On the 852 x 640 screen the limits are 160 high and 142 wide. A picture within both keeps scale
// 1 and is not enlarged. At 426 x 320 the width gives 1/3 and the height 1/2, so 1/3 counts.
struct EditionItemCase {
  const char* name;
  int width, height;
  float scale;  // the smaller of the two limits: a quarter of the height, a sixth of the width
};

TEST_F(Layout, TheEditionItemShowsItsPictureTwiceWithoutSharingASpriteAndFitsTheScreen) {
  startLevel();
  const EditionItemCase cases[] = {
      {"small", 100, 100, 1},
      {"tall", 100, 320, 0.5f},  // 160 / 320
      {"wide", 284, 100, 0.5f},  // 142 / 284
      {"both, width wins", 426, 320, 1.0f / 3},
  };
  for (const EditionItemCase& c : cases) {
    // A file name for each case keeps the texture cache from handing out an earlier case's
    // picture.
    std::string file = std::string("photo_") + c.name + ".png";
    writePicture(file, c.width, c.height);
    for (bool fromFrame : {false, true}) {
      engine::Sprite* photo = engine::Sprite::create(file);
      if (fromFrame)
        photo = engine::Sprite::createWithSpriteFrame(engine::SpriteFrame::create(
            photo->getTexture(), {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)}));
      engine::MenuItemSprite* item = screen->createEditionItem(photo);
      ASSERT_NE(item, nullptr) << c.name;
      EXPECT_EQ(item->getNormalImage(), photo) << c.name;
      // A node has one parent, so the pressed image must be a second sprite; what the two share is
      // the texture.
      auto* pressed = dynamic_cast<engine::Sprite*>(item->getSelectedImage());
      ASSERT_NE(pressed, nullptr) << c.name;
      EXPECT_NE(pressed, photo) << c.name;
      EXPECT_EQ(pressed->getParent(), item) << c.name;
      EXPECT_EQ(photo->getParent(), item) << c.name;
      EXPECT_EQ(pressed->getTexture(), photo->getTexture()) << c.name;
      EXPECT_EQ(pressed->getContentSize(), photo->getContentSize()) << c.name;
      EXPECT_NEAR(item->getScale(), c.scale, 1e-5f) << c.name;
      EXPECT_EQ(item->getTag(), PuzzleStartLayer::kTagEditionItem) << c.name;
      EXPECT_EQ(item->getAnchorPoint(), engine::Vec2(0, 0)) << c.name;
      EXPECT_EQ(item->getPosition(), engine::Vec2(852.0f / 20, 640.0f * 7 / 10)) << c.name;
    }
  }
}

TEST_F(Layout, AScreenLeftBehindFreesEverythingItMade) {
  startLevel();
  // Cleared first, because the reset frees the layer it points to.
  screen = nullptr;
  engine::Director::resetForTesting();
  testsupport::resetEngineServices();
  // Compared with the count from the start of the test: an object held by a leftover reference
  // would raise it. The three destructor lines below stand for the level's three parts.
  EXPECT_EQ(engine::Ref::liveObjectCount(), objectsAtStart());
  EXPECT_TRUE(engine::LogCapture::contains("PuzzleStartLayer ~PuzzleStartLayer()"));
  EXPECT_EQ(engine::LogCapture::count("PuzzlePart ~PuzzlePart()"), 3u);
}

}  // namespace
