/*
 * Drives the fixture level with scripted touches and simulated time, then checks the hint hand,
 * the end of a level, the ways out and pausing. The tests share the PlayScreenTest fixture: a
 * level is started, touches and runFor move it on, and the results are read from the screen's
 * children, the stored settings, the recorded sounds and the log. Several checks come in pairs
 * just before and just after a moment, so the durations carry the meaning.
 */
#include <string>
#include <vector>

#include "PlayScreenTest.h"
#include "edition/BrandDetailsLayer.h"
#include "engine/base/Log.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "puzzle/BalloonLayer.h"
#include "puzzle/HelloWorld.h"

namespace {

const FixturePart kFirst = threeParts()[0];
const FixturePart kSecond = threeParts()[1];
// Clear of the parts and of the silhouette, which spans (276, 215) to (576, 425), so a tap here
// counts as a touch but grabs nothing.
const engine::Vec2 kEmptySpot{700, 560};

class Hint : public PlayScreenTest {
 protected:
  engine::Node* hand() const { return screen->getChildByTag(PuzzleStartLayer::kTagHintHand); }
  // Grabs a part and lets it go where it lies; it rests again a second later.
  void grabAndLetGo(const FixturePart& row) {
    // Pressing and lifting at the same point makes this the current part, the one the hint is
    // about, without placing it.
    down(row.start);
    up(row.start);
    runFor(1.05f);
    ASSERT_EQ(part(row.key)->getState(), PartStateIdle);
  }
};

TEST_F(Hint, NoHandBeforeTheFirstGrab) {
  startLevel();
  runFor(5);
  EXPECT_FALSE(hand()->isVisible());
  EXPECT_EQ(screen->getIdleTicks(), 0);
}

TEST_F(Hint, TheHandShowsTwoToTwoAndAHalfSecondsAfterTheLastTouchAndHidesAtTheNextTick) {
  startLevel();
  grabAndLetGo(kFirst);
  // This tap restarts the wait, so the second spent flying back does not count. Hidden at 1.95 s
  // and visible at 2.55 s bracket the time in the test's name.
  tap(kEmptySpot);
  runFor(1.95f);
  EXPECT_FALSE(hand()->isVisible());
  runFor(0.6f);
  ASSERT_TRUE(hand()->isVisible());
  EXPECT_EQ(hand()->getLocalZOrder(), part("1")->getLocalZOrder() + 100);
  // It points at the part's place and wags 20 points right and down.
  engine::Vec2 target = targetOf(kFirst);
  // x grows by as much as y falls: for part 1 the hand moves between (306, 245) and (326, 225).
  // The 0.01 allows for float rounding.
  for (int frame = 0; frame < 30; ++frame) {
    engine::Vec2 at = hand()->getPosition();
    EXPECT_GE(at.x, target.x - 0.01f);
    EXPECT_LE(at.x, target.x + 20.01f);
    EXPECT_NEAR(at.x - target.x, target.y - at.y, 0.01f);
    runFrames(1);
  }
  // It stays while nothing happens.
  runFor(3);
  EXPECT_TRUE(hand()->isVisible());
  tap(kEmptySpot);
  // The hint's timer hides the hand, not the touch itself, hence the half second. Hiding also
  // stops the wagging and puts the hand back at (0, 0).
  runFor(0.5f);
  EXPECT_FALSE(hand()->isVisible());
  EXPECT_EQ(hand()->getPosition(), engine::Vec2(0, 0));
  EXPECT_EQ(hand()->getNumberOfRunningActions(), 0u);
}

TEST_F(Hint, TheHandWaitsWhileTheCurrentPartFliesBack) {
  startLevel();
  // (500, 100) is far from part 1's place at (306, 245), so the part flies back. After 0.9 s it is
  // still under way and no idle tick may have been counted.
  drag(kFirst.start, {500, 100});
  runFor(0.9f);
  EXPECT_EQ(screen->getIdleTicks(), 0);
  runFor(3);
  EXPECT_TRUE(hand()->isVisible());
}

TEST_F(Hint, TheHandPointsAtTheLastFreePlaceThatTakesThePart) {
  FixturePart a = {"1", {100, 100}, {30, 30}, "1", "g"};
  FixturePart b = {"2", {100, 500}, {150, 100}};
  FixturePart c = {"3", {750, 100}, {270, 180}, "1", "g"};
  startLevel({a, b, c});
  // a and c share a scale and swap group g, so a fits at (306, 245) and at c's (546, 395); the
  // later row wins. The tolerance of 20.01 below covers the wag and is far smaller than the
  // distance between the two places.
  grabAndLetGo(a);
  runFor(2.6f);
  ASSERT_TRUE(hand()->isVisible());
  EXPECT_TRUE(hand()->getPosition().fuzzyEquals(targetOf(c), 20.01f));

  // With c on its own place, a's place is the only one left.
  drag(c.start, targetOf(c), 1);
  grabAndLetGo(a);
  runFor(2.6f);
  ASSERT_TRUE(hand()->isVisible());
  EXPECT_TRUE(hand()->getPosition().fuzzyEquals(targetOf(a), 20.01f));
}

TEST_F(Hint, TheHandStopsForGoodOnceThePuzzleIsDone) {
  startLevel({kFirst, kSecond});
  // Part 2 goes home first, which leaves part 1 as both the current part and the last one missing.
  // Its drop then ends the level while the hand is showing.
  drag(kSecond.start, targetOf(kSecond));
  grabAndLetGo(kFirst);
  runFor(2.6f);
  ASSERT_TRUE(hand()->isVisible());
  drag(kFirst.start, targetOf(kFirst));
  // No runFor comes before these two checks: the drop itself must hide the hand and unschedule its
  // timer.
  EXPECT_FALSE(hand()->isVisible());
  EXPECT_FALSE(screen->isScheduled("helpingHandTimer"));
  runFor(5);
  EXPECT_FALSE(hand()->isVisible());
}

using Completion = PlayScreenTest;

TEST_F(Completion, TheFinishedPictureTakesTheSilhouettesPlaceAndThePartsGoHalfASecondLater) {
  startLevel({kFirst});
  drag(kFirst.start, targetOf(kFirst));
  // The checks up to the sound follow the drop with no runFor between, so they belong to handling
  // the last part. Removing the parts is the later step, bracketed below by 0.45 s and 0.55 s.
  EXPECT_EQ(screen->getChildByTag(PuzzleStartLayer::kTagSilhouette), nullptr);
  engine::Node* picture = screen->getChildByTag(PuzzleStartLayer::kTagFinishedPicture);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->getPosition(), engine::Vec2(426, 320));
  EXPECT_EQ(picture->getLocalZOrder(), 4);
  auto* back = dynamic_cast<engine::Menu*>(screen->getChildByTag(PuzzleStartLayer::kTagBackMenu));
  EXPECT_FALSE(back->isEnabled());
  EXPECT_FALSE(back->isVisible());
  EXPECT_EQ(starsCount(), 1);
  EXPECT_EQ(engine::Plist::readMap(data_ / "settings.plist").at("StarsCount").asInt(), 1);
  EXPECT_EQ(played("levelDone"), 1u);

  runFor(0.45f);
  EXPECT_NE(screen->getChildByTag(PuzzleStartLayer::kTagPart), nullptr);
  runFor(0.1f);
  EXPECT_EQ(screen->getChildByTag(PuzzleStartLayer::kTagPart), nullptr);
}

// One finished level, starting from a stored count. With 4 before, five boxes are coloured and the
// balloons get 5, but 0 is stored, so the next level begins a new row.
struct StarsCase {
  int before;
  int coloured;     // boxes drawn coloured
  int handedOn;     // star count given to the balloon reward
  int storedAfter;  // "StarsCount" once the row is drawn
};

class StarsCount : public PlayScreenTest, public ::testing::WithParamInterface<StarsCase> {
 protected:
  // The prize boxes, in drawing order, as true for coloured.
  std::vector<bool> boxes() const {
    auto* cache = engine::TextureCache::getInstance();
    engine::Texture2D* colour = cache->getTextureForKey("PrizeBoxColor.png");
    engine::Texture2D* gray = cache->getTextureForKey("PrizeBoxGray.png");
    std::vector<bool> row;
    float x = -1;
    for (engine::Node* child : screen->getChildren()) {
      auto* sprite = dynamic_cast<engine::Sprite*>(child);
      if (!sprite || (sprite->getTexture() != colour && sprite->getTexture() != gray)) continue;
      EXPECT_EQ(sprite->getLocalZOrder(), 10);
      EXPECT_FLOAT_EQ(sprite->getPositionY(), 10);
      EXPECT_GT(sprite->getPositionX(), x);
      x = sprite->getPositionX();
      row.push_back(sprite->getTexture() == colour);
    }
    return row;
  }
};

TEST_P(StarsCount, TheRowShowsTheFinishedPicturesAndTheCountStartsAgainAfterFive) {
  const StarsCase& c = GetParam();
  // Has to be stored before the last part drops, because finishing the level counts on from this
  // value.
  engine::Settings::getInstance()->setIntegerForKey("StarsCount", c.before);
  startLevel({kFirst});
  drag(kFirst.start, targetOf(kFirst));
  runFor(0.6f);
  std::vector<bool> expected(5, false);
  for (int i = 0; i < c.coloured; ++i) expected[static_cast<std::size_t>(i)] = true;
  EXPECT_EQ(boxes(), expected);
  auto* balloons = dynamic_cast<BalloonLayer*>(screen->getBalloonLayer());
  ASSERT_NE(balloons, nullptr);
  EXPECT_EQ(balloons->starsCount, c.handedOn);
  EXPECT_EQ(starsCount(), c.storedAfter);
  EXPECT_EQ(engine::Plist::readMap(data_ / "settings.plist").at("StarsCount").asInt(), c.storedAfter);
}

INSTANTIATE_TEST_SUITE_P(Table, StarsCount,
                         ::testing::Values(StarsCase{0, 1, 1, 1}, StarsCase{1, 2, 2, 2},
                                           StarsCase{2, 3, 3, 3}, StarsCase{3, 4, 4, 4},
                                           StarsCase{4, 5, 5, 0}),
                         [](const auto& info) { return "Before" + std::to_string(info.param.before); });

TEST_F(Completion, TheRowIsCentredAtTheBottom) {
  startLevel({kFirst});
  drag(kFirst.start, targetOf(kFirst));
  runFor(0.6f);
  float left = 1e9f, right = -1e9f;
  for (engine::Node* child : screen->getChildren()) {
    // The z-order alone picks out the boxes here, so another child at 10 would shift the measured
    // centre. 426 is half of the 852-point width.
    if (child->getLocalZOrder() != 10) continue;
    left = std::min(left, child->getBoundingBox().getMinX());
    right = std::max(right, child->getBoundingBox().getMaxX());
  }
  EXPECT_NEAR((left + right) / 2, 426, 0.01f);
}

using Exits = PlayScreenTest;

TEST_F(Exits, TheBackButtonReturnsToTheMainMenuWithTheLevelsOwnNumber) {
  startLevel();
  ASSERT_TRUE(driver.tapNode(PuzzleStartLayer::kTagBackButton));
  // The level's textures and frames must be out of the caches before the next frame is run.
  EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey("tst.png"), nullptr);
  EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey("tbg1.png"), nullptr);
  EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey("tbg2.png"), nullptr);
  EXPECT_EQ(engine::SpriteFrameCache::getInstance()->getSpriteFrameCount(), 0u);
  EXPECT_EQ(played("btn"), 1u);
  // The main menu is looked for after this frame. By the end the play screen's destructor has been
  // logged, so the screen pointer must not be used from here on.
  runFrames(1);
  auto* menu = dynamic_cast<HelloWorld*>(engine::GameDriver::findNode(
      engine::GameDriver::scene(),
      [](const engine::Node& node) { return dynamic_cast<const HelloWorld*>(&node) != nullptr; }));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->getLastCategory(), 1);
  EXPECT_EQ(menu->getLastLevel(), 2);
  EXPECT_TRUE(engine::LogCapture::contains("JniAdHelper - hideAdMob"));
  EXPECT_TRUE(engine::LogCapture::contains("PuzzleStartLayer ~PuzzleStartLayer()"));
}

TEST_F(Exits, AfterCompletionTheBackButtonIsGone) {
  startLevel({kFirst});
  drag(kFirst.start, targetOf(kFirst));
  driver.tapNode(PuzzleStartLayer::kTagBackButton);
  runFrames(2);
  EXPECT_EQ(played("btn"), 0u);
  EXPECT_EQ(engine::GameDriver::findNode(
                engine::GameDriver::scene(),
                [](const engine::Node& node) { return dynamic_cast<const HelloWorld*>(&node) != nullptr; }),
            nullptr);
}

TEST_F(Exits, TheEditionPanelPausesThePlayScreenUntilItCloses) {
  startLevel();
  // The fixture stores no edition, so the screen has no edition item; a bare node with the same
  // tag takes its role. The RefPtr keeps it alive, as it has no parent.
  engine::RefPtr<engine::Node> editionItem(engine::Node::create());
  editionItem->setTag(PuzzleStartLayer::kTagEditionItem);
  engine::Node* backMenu = screen->getChildByTag(PuzzleStartLayer::kTagBackMenu);
  ASSERT_NE(backMenu, nullptr);

  screen->menuCallback(editionItem.get());
  runFrames(1);
  auto* panel = dynamic_cast<BrandDetailsLayer*>(screen->getChildByTag(PuzzleStartLayer::kTagDetailsPanel));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->getLocalZOrder(), 1002);
  EXPECT_TRUE(backMenu->isPaused());
  EXPECT_TRUE(screen->isPaused());

  panel->hideLayer();
  EXPECT_FALSE(backMenu->isPaused());
  EXPECT_FALSE(screen->isPaused());
}

TEST_F(Hint, WhilePausedNoPartMovesAndTheHintDoesNotCount) {
  startLevel();
  // Without a first grab the hint would not count even when running, and the pause would prove
  // nothing.
  grabAndLetGo(kFirst);
  screen->pauseOn();
  int ticks = screen->getIdleTicks();
  runFor(5);
  EXPECT_FALSE(hand()->isVisible());
  EXPECT_EQ(screen->getIdleTicks(), ticks);
  down(kSecond.start);
  up(kSecond.start);
  EXPECT_EQ(part("2")->getState(), PartStateIdle);
  // The one sound comes from grabAndLetGo; the touch during the pause took no part.
  EXPECT_EQ(played("detailTake"), 1u);

  screen->pauseOff();
  down(kSecond.start);
  EXPECT_EQ(part("2")->getState(), PartStateGrabbed);
}

TEST_F(Hint, OnlyTheCurrentPartStandsStillWhilePaused) {
  startLevel();
  drag(kFirst.start, {500, 100});   // part 1 flies back
  drag(kSecond.start, {500, 500});  // part 2, now the current part, flies back too
  // Both flights have just begun and last about a second. Half a second later part 1 must still be
  // moving, while part 2 has its whole flight left, hence the 1.1 s after the pause.
  screen->pauseOn();
  engine::Vec2 first = part("1")->getPosition();
  engine::Vec2 second = part("2")->getPosition();
  runFor(0.5f);
  EXPECT_EQ(part("2")->getPosition(), second);
  EXPECT_NE(part("1")->getPosition(), first);
  screen->pauseOff();
  runFor(1.1f);
  EXPECT_EQ(part("2")->getPosition(), kSecond.start);
  EXPECT_EQ(part("2")->getState(), PartStateIdle);
}

}  // namespace
