/*
 * Plays the balloon reward on top of a running play screen and checks its launches, its pops, its
 * end and the colours of its balloons. The fixture writes a balloon sheet, starts a level and adds
 * the layer above the play screen, wired to it by two callbacks. From there a test either lets
 * frames run, so that balloons launch and rise on their own, or launches them by hand and pins
 * them in place for touches. Where the reward leads is read from the running scene, in which a
 * gift box or a menu is searched for by type. Tests that need a different sheet write it before
 * they add the layer.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/ParticleExplosion.h"
#include "engine/scene/Scene.h"
#include "prizes/PrizeLayer.h"
#include "puzzle/BalloonLayer.h"
#include "puzzle/Baloon.h"
#include "puzzle/HelloWorld.h"
#include "puzzle/play/PlayScreenTest.h"
#include "shell/CaseName.h"

namespace {

using shelltest::PrintTo;

// The order is the colour index: a launch that draws 2 is expected to show the red frame. It has
// to agree with the indexes in the colour cases further down.
constexpr const char* kColourNames[] = {"Yellow", "Orange", "Red", "Green", "Purple", "Blue"};

// The balloon layer over a running play screen of the fixture level, with a balloon sheet of our
// own: every colour's frame `balloonWidth` x `balloonHeight` (shown 1.5 times as large).
class BalloonLayerTest : public PlayScreenTest {
 protected:
  // Shown at 1.5 times this size, a balloon covers 60 x 75 points, so its half width is 30 and its
  // half height 37.5.
  static constexpr int kBalloonWidth = 40;
  static constexpr int kBalloonHeight = 50;

  void SetUp() override {
    PlayScreenTest::SetUp();
    writeBalloonSheet(kBalloonWidth, kBalloonHeight);
  }

  // Lays the six frames side by side in one row, each starting where the last one ended: at width
  // 40 they begin at 0, 40, 80 and so on, and the picture is 240 wide. Calling it again replaces
  // the sheet written by SetUp. The small picture per colour is the file a balloon names as its
  // particle picture.
  void writeBalloonSheet(int width, int height) {
    engine::ValueMap frames;
    int x = 0;
    for (const char* colour : kColourNames) {
      frames.set(std::string(colour) + "_ball.png",
                 engine::ValueMap{{"x", x}, {"y", 0}, {"width", width}, {"height", height}});
      x += width;
      writePicture(std::string(colour) + ".png", 8, 8);
    }
    engine::ValueMap sheet{{"frames", frames}, {"metadata", engine::ValueMap{{"format", 0}}}};
    fixture_.write("balloons.plist", engine::Plist::serialize(engine::Value(sheet)));
    writePicture("balloons.png", x, height);
  }

  // The reward over the play screen, as the completion adds it.
  BalloonLayer* addBalloons(int stars) {
    // The level has to be started first, since the layer is added to `screen` and both callbacks
    // reach through it. They capture the fixture and look `screen` up when they are called. The
    // star count and the callbacks are in place before the layer joins the scene.
    startLevel();
    balloons = BalloonLayer::create();
    balloons->starsCount = stars;
    balloons->setPlayScreen([this] { return &screen->getParams(); },
                            [this](engine::Ref* sender) { screen->menuCallback(sender); });
    screen->addChild(balloons, 1000);
    return balloons;
  }

  // Launches balloons at once (the 0.55 s ticks without the waiting) and stops them where they
  // are put, `spacing` points apart from x = 60 at height y.
  void launchStill(int count, float y, float spacing = 80) {
    // Each call stands for one tick, so no time passes and no balloon has risen yet. Stopping the
    // actions also cancels the rise, and a pinned balloon stays until it is popped. With the
    // default spacing three balloons stand at x = 60, 140 and 220.
    for (int i = 0; i < count; ++i) balloons->gameLogic(0);
    for (std::size_t i = 0; i < balloons->balloons.size(); ++i) {
      engine::Sprite* sprite = balloons->balloons[i]->sprite.get();
      sprite->stopAllActions();
      sprite->setPosition(60 + spacing * static_cast<float>(i), y);
    }
  }

  // The reward the play screen adds itself, half a second after its one part is placed.
  BalloonLayer* rewardOfAOnePartPicture() {
    // Goes the whole way a player would: the level is cut down to one part, and dragging that part
    // to its target finishes the picture. The 0.6 s leave a little room after the half second. The
    // result is null if no reward appeared, so callers check it first.
    const FixturePart first = threeParts()[0];
    startLevel({first});
    drag(first.start, targetOf(first));
    runFor(0.6f);
    return dynamic_cast<BalloonLayer*>(screen->getBalloonLayer());
  }

  // The index counts the balloons still up, not the launches: once the first is popped, index 0
  // means the next one.
  engine::Rect boxOf(std::size_t index) const { return balloons->balloons[index]->sprite->getBoundingBox(); }

  // Searches the running scene for a node of type T. The result is null both when no scene runs
  // and when the node found is not a T, so one check covers either case.
  template <typename T>
  static T* runningScreen() {
    engine::Scene* scene = engine::GameDriver::scene();
    if (!scene) return nullptr;
    return dynamic_cast<T*>(engine::GameDriver::findNode(
        scene, [](const engine::Node& node) { return dynamic_cast<const T*>(&node) != nullptr; }));
  }

  // A plain pointer that keeps nothing alive. A test that reads the layer after the reward has
  // ended must hold its own RefPtr.
  BalloonLayer* balloons = nullptr;
};

// --- Launching ----------------------------------------------------------------------------------

TEST_F(BalloonLayerTest, TenBalloonsRiseOneEvery055Seconds) {
  // 0.55 s at 60 frames a second are 33 frames, so nothing new may appear after 32 and one balloon
  // must appear with the next. The extra 33 frames at the end show that there is no eleventh
  // launch. That is about 6 s in, too early for a balloon to have escaped, so the list still holds
  // ten.
  addBalloons(2);
  for (int k = 1; k <= BalloonLayer::kBalloonCount; ++k) {
    runFrames(32);
    EXPECT_EQ(balloons->launchedCount, k - 1) << "before tick " << k;
    runFrames(1);
    EXPECT_EQ(balloons->launchedCount, k) << "at tick " << k;
    EXPECT_EQ(balloons->balloons.back()->sprite->getTag(), k - 1);
  }
  runFrames(33);
  EXPECT_EQ(balloons->launchedCount, BalloonLayer::kBalloonCount);
  EXPECT_EQ(balloons->balloons.size(), 10u);
}

TEST_F(BalloonLayerTest, ABalloonStartsBelowTheScreenWithinTheFirst640Points) {
  addBalloons(2);
  for (long seed : {1L, 7L, 12345L}) {
    // The same three draws the launch makes: extra rise time, colour, place.
    engine::seedRandom(seed);
    // The first draw sets the rise time and is thrown away here, but it must be made, or the next
    // two would not line up with those of the launch.
    engine::random();
    const long colour = engine::random() % 6;
    const long place = engine::random();
    const float halfWidth = kBalloonWidth / 2.f * 1.5f;
    // Here 640 - 30 - 45 - 30 = 535, so x runs from 30 to 564. The 45 is the width of the sway:
    // the rightmost balloon reaches 564 + 45 + 30 = 639 and stays within the 640 points.
    const int spread = static_cast<int>(640 - halfWidth - 45 - halfWidth);
    // Seeding again rewinds the generator, so the launch repeats the three draws made above.
    engine::seedRandom(seed);
    balloons->gameLogic(0);
    engine::Sprite* sprite = balloons->balloons.back()->sprite.get();
    EXPECT_FLOAT_EQ(sprite->getPositionX(), static_cast<float>(place % spread + static_cast<int>(halfWidth)));
    EXPECT_FLOAT_EQ(sprite->getPositionY(), -kBalloonHeight / 2.f * 1.5f);
    EXPECT_FLOAT_EQ(sprite->getScale(), 1.5f);
    EXPECT_EQ(sprite->getSpriteFrame()->getName(), std::string(kColourNames[colour]) + "_ball.png");
    EXPECT_EQ(sprite->getParent(), balloons);
  }
}

TEST_F(BalloonLayerTest, ABalloonWiderThanTheSpreadStandsAtItsHalfWidth) {
  // Half the shown width is 700 / 2 x 1.5 = 525, which makes the spread 640 - 525 - 45 - 525 =
  // -455. With no range to draw from, the balloon is put at 525 and a message is logged.
  writeBalloonSheet(700, kBalloonHeight);
  addBalloons(2);
  balloons->gameLogic(0);
  ASSERT_EQ(balloons->balloons.size(), 1u);
  EXPECT_FLOAT_EQ(balloons->balloons[0]->sprite->getPositionX(), 525);
  EXPECT_TRUE(engine::LogCapture::contains("leaves no room", "BalloonLayer"));
}

TEST_F(BalloonLayerTest, AnUntouchedBalloonEscapesAfterTenToFifteenSeconds) {
  addBalloons(2);
  runFrames(33);
  ASSERT_EQ(balloons->launchedCount, 1);
  // The first balloon is up for 9.9 s, just short of the shortest rise, and then for 15.1 s, just
  // past the longest. Later balloons may have escaped by then too, hence "at least one".
  runFor(9.9f);
  EXPECT_EQ(balloons->escapedCount, 0);
  runFor(5.2f);
  EXPECT_GE(balloons->escapedCount, 1);
  EXPECT_EQ(balloons->poppedCount, 0);
}

TEST_F(BalloonLayerTest, TheLongestRiseIsFifteenSecondsSwayingLeftFirst) {
  addBalloons(2);
  // A seed whose first draw gives the longest extra rise: 5 s on top of the 10.
  long seed = 1;
  for (;; ++seed) {
    engine::seedRandom(seed);
    if (engine::random() % 6 == 5) break;
  }
  // The search has used up the first draw of the matching seed, so the seed is set once more for
  // the launch to get it.
  engine::seedRandom(seed);
  balloons->gameLogic(0);
  // Held by a RefPtr because the test asks for the sprite's parent after the balloon has left the
  // layer.
  engine::RefPtr<engine::Sprite> sprite = balloons->balloons.front()->sprite;
  const float startX = sprite->getPositionX();
  runFor(5);  // a third of the rise: the first turn of the path, one sway to the left
  EXPECT_NEAR(sprite->getPositionX(), startX - 45, 1.0f);
  runFor(9.9f);
  EXPECT_NE(sprite->getParent(), nullptr) << "escaped before 15 s";
  runFor(0.2f);
  EXPECT_EQ(sprite->getParent(), nullptr) << "still rising after 15 s";
}

// --- Popping ----------------------------------------------------------------------------------

struct PopCase {
  std::string name;
  float across;  // share of the shown box's width from its left edge
  float up;      // share of its height from its bottom edge
  bool pops;
};

class BalloonPopTest : public BalloonLayerTest, public ::testing::WithParamInterface<PopCase> {};

TEST_P(BalloonPopTest, OnlyTheUpperTwoThirdsOfABalloonPop) {
  const PopCase& c = GetParam();
  addBalloons(2);
  launchStill(1, 300);
  engine::Rect box = boxOf(0);
  // The shown box is 75 points high, so its lowest third ends at 25. The shares 0.32 and 0.35 tap
  // at 24 and 26.25 points, one on each side of that border. The top left corner lies exactly on
  // the edge and still counts as a hit.
  driver.tap({box.origin.x + c.across * box.size.width, box.origin.y + c.up * box.size.height});
  EXPECT_EQ(balloons->poppedCount, c.pops ? 1 : 0);
  EXPECT_EQ(balloons->balloons.size(), c.pops ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Places, BalloonPopTest,
                         ::testing::Values(PopCase{"LowestThird", 0.5f, 0.2f, false},
                                           PopCase{"JustBelowTheUpperTwoThirds", 0.5f, 0.32f, false},
                                           PopCase{"JustAboveTheLowestThird", 0.5f, 0.35f, true},
                                           PopCase{"Middle", 0.5f, 0.5f, true},
                                           PopCase{"TopLeftCorner", 0, 1, true},
                                           PopCase{"LeftOfTheBox", -0.05f, 0.6f, false}),
                         shelltest::CaseName());

TEST_F(BalloonLayerTest, OneTouchEventPopsAtMostOneBalloon) {
  addBalloons(2);
  launchStill(3, 300, 0);  // three balloons on top of each other
  engine::Rect box = boxOf(0);
  engine::Vec2 middle(box.getMidX(), box.getMidY());
  driver.touchDown(0, middle);
  EXPECT_EQ(balloons->poppedCount, 1);
  EXPECT_EQ(balloons->balloons[0]->sprite->getTag(), 1);  // the first launched went first
  // A move to the same point is an event of its own and pops the next balloon; lifting the finger
  // pops none.
  driver.touchMove(0, middle);
  EXPECT_EQ(balloons->poppedCount, 2);
  driver.touchUp(0, middle);
  EXPECT_EQ(balloons->poppedCount, 2);
}

TEST_F(BalloonLayerTest, AFingerSlidAcrossPopsEachBalloonItPasses) {
  addBalloons(2);
  launchStill(3, 300);
  const float y = boxOf(0).getMidY();
  driver.touchDown(0, {10, y});
  // The balloons span x = 30 to 90, 110 to 170 and 190 to 250. The finger starts left of them,
  // ends right of them and moves in steps of 10, so it cannot jump over one. Mid height is above
  // the lowest third, where a touch would not pop.
  for (float x = 20; x <= 260; x += 10) driver.touchMove(0, {x, y});
  driver.touchUp(0, {260, y});
  EXPECT_EQ(balloons->poppedCount, 3);
}

TEST_F(BalloonLayerTest, APopBurstsAndSoundsAboveTheBalloon) {
  addBalloons(2);
  launchStill(1, 300);
  engine::Sprite* sprite = balloons->balloons[0]->sprite.get();
  // Position and colour are read before the tap, because the pop takes the balloon out of the
  // list. Afterwards `sprite` serves only as an address to compare with.
  const engine::Vec2 centre = sprite->getPosition();
  const engine::Color4F start = balloons->balloons[0]->startColor;
  driver.tap(centre);
  EXPECT_EQ(played("balloon-blast"), 1u);
  engine::ParticleExplosion* burst = nullptr;
  for (engine::Node* child : balloons->getChildren()) {
    if (auto* found = dynamic_cast<engine::ParticleExplosion*>(child)) burst = found;
    EXPECT_NE(dynamic_cast<engine::Sprite*>(child), sprite);
  }
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->getPosition(), centre + engine::Vec2(0, 20));
  EXPECT_EQ(burst->getTotalParticles(), 25);
  EXPECT_EQ(burst->getEmitterMode(), engine::ParticleSystem::Mode::Radius);
  EXPECT_FLOAT_EQ(burst->getStartRadius(), 37.5f);
  EXPECT_FLOAT_EQ(burst->getEndRadius(), 75);
  EXPECT_FLOAT_EQ(burst->getLife(), 0.8f);
  EXPECT_EQ(burst->getStartColor(), start);
  EXPECT_TRUE(burst->isAutoRemoveOnFinish());
  runFor(2);
  for (engine::Node* child : balloons->getChildren())
    EXPECT_EQ(dynamic_cast<engine::ParticleExplosion*>(child), nullptr);
}

TEST_F(BalloonLayerTest, TouchesDoNotReachThePlayScreenUnderTheBalloons) {
  addBalloons(2);
  const FixturePart first = threeParts()[0];
  const engine::Vec2 before = part(first.key)->getPosition();
  // The same kind of drag finishes the picture in rewardOfAOnePartPicture, so an unmoved part here
  // means the layer kept the touch to itself.
  drag(first.start, targetOf(first));
  runFrames(1);
  EXPECT_EQ(part(first.key)->getPosition(), before);
}

// --- The end ------------------------------------------------------------------------------------

struct EndCase {
  std::string name;
  int stars;
  bool prize;
};

class BalloonEndTest : public BalloonLayerTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(BalloonEndTest, WhenAllAreGoneTheRewardOpensTheGiftBoxOrTheMenu) {
  const EndCase& c = GetParam();
  // The count carries over from earlier tests, so only the difference is compared.
  const int openedBefore = PrizeLayer::openedCount();
  addBalloons(c.stars);
  // The tenth balloon leaves at 5.5 s and rises for 10 to 15 s, so it is gone between 15.5 and
  // 20.5 s. At 15 s the reward must still be running, and at 22 s it must be over.
  runFor(15);
  EXPECT_NE(runningScreen<BalloonLayer>(), nullptr);  // some balloons still rise
  runFor(7);
  EXPECT_EQ(PrizeLayer::openedCount() - openedBefore, c.prize ? 1 : 0);
  if (c.prize) {
    EXPECT_NE(runningScreen<PrizeLayer>(), nullptr);
    return;
  }
  // The record's level less one: the completion raises it, the reward takes the one off again.
  HelloWorld* menu = runningScreen<HelloWorld>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->getLastCategory(), 1);
  EXPECT_EQ(menu->getLastLevel(), 1);
}

INSTANTIATE_TEST_SUITE_P(Stars, BalloonEndTest,
                         ::testing::Values(EndCase{"FifthPictureOpensTheGiftBox", 5, true},
                                           EndCase{"NoStarOpensTheGiftBox", 0, true},
                                           EndCase{"ThirdPictureOpensTheMenu", 3, false},
                                           EndCase{"FirstPictureOpensTheMenu", 1, false}),
                         shelltest::CaseName());

TEST_F(BalloonLayerTest, WithoutBalloonPicturesTheRewardEndsAtOnceOnTheMenu) {
  engine::ValueMap sheet{{"frames", engine::ValueMap{}}, {"metadata", engine::ValueMap{{"format", 0}}}};
  fixture_.write("balloons.plist", engine::Plist::serialize(engine::Value(sheet)));
  // Each launch without a picture counts as an escape at once, so the reward is over with the
  // tenth tick at 5.5 s.
  engine::RefPtr<BalloonLayer> reward = addBalloons(3);  // kept alive past the end of the reward
  runFor(6);                                             // ten launch ticks of 0.55 s
  EXPECT_EQ(reward->escapedCount, 10);
  EXPECT_TRUE(engine::LogCapture::contains("has no picture", "BalloonLayer"));
  runFor(1);
  EXPECT_NE(runningScreen<HelloWorld>(), nullptr);
}

TEST_F(BalloonLayerTest, TwoBalloonsEndingTogetherOpenOneScreen) {
  const int openedBefore = PrizeLayer::openedCount();
  addBalloons(5);
  launchStill(10, 300, 60);
  for (std::size_t i = 0; i < 10; ++i) {
    // Index 0 is the next balloon each time, as the popped one has left the list. No frames are
    // run in between, so no scheduled launch mixes in.
    engine::Rect box = boxOf(0);
    driver.tap({box.getMidX(), box.getMidY()});
  }
  ASSERT_EQ(balloons->poppedCount, 10);
  // With all ten gone, both calls find the reward finished; the second must not open another gift
  // box.
  balloons->gameLogic(0);
  balloons->gameLogic(0);
  EXPECT_TRUE(balloons->hasEnded());
  runFor(2);
  EXPECT_EQ(PrizeLayer::openedCount() - openedBefore, 1);
}

TEST_F(BalloonLayerTest, AFinishedPictureGetsTheRewardAndTheMenuOpensAtTheNextLevel) {
  BalloonLayer* reward = rewardOfAOnePartPicture();
  ASSERT_NE(reward, nullptr);
  EXPECT_EQ(reward->getLocalZOrder(), 1000);
  EXPECT_EQ(reward->starsCount, 1);
  runFor(22);
  HelloWorld* menu = runningScreen<HelloWorld>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->getLastCategory(), 1);
  // One higher than in the end cases above, because here the picture was really completed and its
  // level number raised.
  EXPECT_EQ(menu->getLastLevel(), 2);
}

TEST_F(BalloonLayerTest, TheRewardHandsAButtonOnToThePlayScreenUnderIt) {
  BalloonLayer* reward = rewardOfAOnePartPicture();
  ASSERT_NE(reward, nullptr);
  engine::RefPtr<engine::Node> back(engine::Node::create());
  back->setTag(PuzzleStartLayer::kTagBackButton);

  // The reward passes the node to the play screen's menu callback, which goes by the tag. The menu
  // therefore opens at 3, without the one that the reward's own end takes off.
  reward->updateGame(back.get());
  runFrames(1);

  // The play screen's own back button: the menu after the level's raised number.
  HelloWorld* menu = runningScreen<HelloWorld>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->getLastCategory(), 1);
  EXPECT_EQ(menu->getLastLevel(), 3);
}

// --- Colours ----------------------------------------------------------------------------------

struct ColourCase {
  std::string name;
  int index;
  std::string frame;
  std::string particles;
  engine::Color4F start;
  engine::Color4F end;
};

class BaloonColourTest : public BalloonLayerTest, public ::testing::WithParamInterface<ColourCase> {};

// Builds a single balloon without a layer. The indexes -1 and 6 lie just outside 0 to 5 and are
// expected to give the same values as index 5.
TEST_P(BaloonColourTest, EachColourHasItsPicturesAndBurstColours) {
  const ColourCase& c = GetParam();
  engine::RefPtr<Baloon> holder = Baloon::create();
  holder->initColor(c.index);
  ASSERT_NE(holder->sprite, nullptr);
  EXPECT_EQ(holder->sprite->getSpriteFrame()->getName(), c.frame);
  EXPECT_EQ(holder->particleFile, c.particles);
  EXPECT_EQ(holder->startColor, c.start);
  EXPECT_EQ(holder->endColor, c.end);
  EXPECT_FLOAT_EQ(holder->balloonScale, 1.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Indexes, BaloonColourTest,
    ::testing::Values(
        ColourCase{"Yellow", 0, "Yellow_ball.png", "Yellow.png", {255, 245, 121, 1}, {239, 215, 67, 1}},
        ColourCase{"Red", 2, "Red_ball.png", "Red.png", {250, 76, 69, 1}, {221, 31, 23, 1}},
        ColourCase{"Purple", 4, "Purple_ball.png", "Purple.png", {220, 86, 233, 1}, {142, 44, 152, 1}},
        ColourCase{"Blue", 5, "Blue_ball.png", "Blue.png", {119, 199, 252, 1}, {22, 113, 210, 1}},
        ColourCase{
            "BelowTheRangeIsBlue", -1, "Blue_ball.png", "Blue.png", {119, 199, 252, 1}, {22, 113, 210, 1}},
        ColourCase{
            "AboveTheRangeIsBlue", 6, "Blue_ball.png", "Blue.png", {119, 199, 252, 1}, {22, 113, 210, 1}}),
    shelltest::CaseName());

}  // namespace
