/*
 * Taps a won car's gift box open and follows it from the wrapped box through tears, jumps and glow
 * to the car and out of the scene. SetUp builds the box and runs it in a scene of its own; the
 * tests then let time pass through the driver and read the step counter, the children by tag and
 * the recorded sounds. Timing matters throughout, because taps made while the box appears or jumps
 * do not advance it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/scene/Menu.h"
#include "prizes/PrizeLayer.h"
#include "prizes/PrizeTest.h"
#include "shell/Banner.h"
#include "shell/CaseName.h"
#include "shell/MusicPlistParser.h"

namespace {

using shelltest::PrintTo;

// The centre of the 852 by 640 screen, where the box stands.
constexpr engine::Vec2 kMiddle{426, 320};

struct BackCase {
  const char* name;
  // Taps made after the box has appeared and before the back button is pressed.
  int taps;
};

// The gift box of a police car, running in its scene.
class PrizeLayerTest : public PrizeTest {
 protected:
  void SetUp() override {
    PrizeTest::SetUp();
    // With a single model available, the prize drawn is bound to be a police car.
    useModels({"policeCar"});
    SceneParametrs record;
    box = PrizeLayer::PrizeCreator("", &record);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(box);
    director().runWithScene(scene);
    // Held separately because the box clears its own prizeCar when the scene is left, and the
    // tests still read the car after that.
    car = box->prizeCar;
    engine::AudioEngine::getInstance()->getRecording()->clear();
  }
  void TearDown() override {
    // Both references go before the base class tears down, instead of lasting until the fixture is
    // destroyed.
    box = nullptr;
    car = nullptr;
    PrizeTest::TearDown();
  }

  static std::size_t played(const char* name) {
    return engine::AudioEngine::getInstance()
        ->getRecording()
        ->effectsPlayed(MusicPlistParser::getTrackName(name))
        .size();
  }
  void tapBox() { driver.tap(kMiddle); }
  // Opens the box the quickest way: each tap as soon as it is taken.
  void openBox() {
    // The first wait outlasts the box's appearance. Seven taps then go from step 1 to step 8
    // without pause, and each of the two jumps needs a wait of its own before the next tap counts,
    // nine taps in all.
    driver.runFor(0.85f);
    for (int tap = 1; tap <= 7; ++tap) tapBox();
    driver.runFor(0.55f);
    tapBox();
    driver.runFor(0.55f);
    tapBox();
    ASSERT_EQ(box->unwrapStep, PrizeLayer::kOpenedStep);
  }
  bool stillOnTheGiftBox() const { return scene() == box->getParent(); }
  engine::Vec2 backButtonCentre() const {
    engine::Node* menu = box->getChildByTag(PrizeLayer::kBackMenuTag);
    return engine::GameDriver::worldCentre(menu->getChildren().front());
  }
  engine::Node* hand() const { return box->getChildByTag(PrizeLayer::kHelpingHandTag); }

  engine::RefPtr<PrizeLayer> box;
  engine::RefPtr<CarModelClass> car;
};

TEST_F(PrizeLayerTest, NineTapsOpenTheBoxTheJumpsAndTheAppearanceHoldBackTheirTaps) {
  tapBox();  // while the box appears: only the paper sound
  EXPECT_EQ(box->unwrapStep, 1);
  EXPECT_EQ(played("prizePaper"), 1u);
  ASSERT_NE(box->getChildByTag(PrizeLayer::kGiftBoxTag), nullptr);

  driver.runFor(0.85f);
  tapBox();
  EXPECT_EQ(box->unwrapStep, 2);
  // The first tap that counts replaces the whole gift box with a child whose tag is the new step
  // number, and the torn-off pieces get a batch of their own.
  EXPECT_EQ(box->getChildByTag(PrizeLayer::kGiftBoxTag), nullptr);
  EXPECT_NE(box->getChildByTag(2), nullptr);
  EXPECT_NE(box->getChildByTag(PrizeLayer::kPieceBatchTag + 1), nullptr);
  for (int tap = 2; tap <= 6; ++tap) tapBox();  // at once, while the pieces still fly
  EXPECT_EQ(box->unwrapStep, 7);
  EXPECT_NE(box->getChildByTag(7), nullptr);
  EXPECT_EQ(box->getChildByTag(6), nullptr);
  for (int n = 1; n <= 6; ++n) EXPECT_NE(box->getChildByTag(PrizeLayer::kPieceBatchTag + n), nullptr) << n;
  // Six tears plus the early tap, which sounded without advancing the step.
  EXPECT_EQ(played("prizePaper"), 7u);

  tapBox();
  EXPECT_EQ(box->unwrapStep, 8);
  EXPECT_NE(box->getChildByTag(PrizeLayer::kJumpingBoxTag), nullptr);
  EXPECT_EQ(box->getChildByTag(7), nullptr);
  tapBox();  // the box still jumps
  EXPECT_EQ(box->unwrapStep, 8);
  driver.runFor(0.55f);
  tapBox();
  EXPECT_EQ(box->unwrapStep, 9);
  // Steps 8 and 9 each start one jump; the refused taps in between add no sound.
  EXPECT_EQ(played("boxJump"), 2u);
  tapBox();
  EXPECT_EQ(box->unwrapStep, 9);
  driver.runFor(0.55f);
  tapBox();
  EXPECT_EQ(box->unwrapStep, PrizeLayer::kOpenedStep);
  EXPECT_TRUE(box->boxOpened);
  EXPECT_EQ(box->getChildByTag(PrizeLayer::kJumpingBoxTag), nullptr);
  ASSERT_NE(box->getChildByTag(PrizeLayer::kGlowingBoxTag), nullptr);
  EXPECT_GT(box->getChildByTag(PrizeLayer::kGlowingBoxTag)->getPositionY(), kMiddle.y);
  EXPECT_EQ(played("whack"), 1u);

  // Once the box is open, further taps neither change the step nor play anything.
  for (int tap = 0; tap < 3; ++tap) tapBox();
  EXPECT_EQ(box->unwrapStep, PrizeLayer::kOpenedStep);
  EXPECT_EQ(played("whack"), 1u);
  EXPECT_EQ(played("prizePaper"), 7u);
}

TEST_F(PrizeLayerTest, TheCarGrowsAfterTheGlowAndTheSceneLeavesFourAndAHalfSecondsLater) {
  openBox();
  driver.runFor(1.4f);
  EXPECT_EQ(car->getScale(), 0);  // the glow plays for 1.5 s
  driver.runFor(0.2f);
  EXPECT_GT(car->getScale(), 0);
  EXPECT_TRUE(box->carRevealed);
  driver.runFor(1);
  EXPECT_FLOAT_EQ(car->getScale(), 1);
  // The background stood on the bottom of the screen and has slid down by the screen height less 30.
  engine::Node* background = box->getChildByTag(PrizeLayer::kBackgroundTag);
  EXPECT_NEAR(background->getPositionY(), background->getContentSize().height / 2 + 30 - 640, 0.5);
  // The reveal starts 1.5 s after the opening, so the turn ends at 3.0 s. The checks stand on
  // either side of that, at 2.6 s and 3.2 s.
  EXPECT_FALSE(car->wheelsRotating);  // the turn takes 1.5 s
  driver.runFor(0.6f);
  EXPECT_TRUE(car->wheelsRotating);
  // The waits now add up to 6.0 s, which is the glow's 1.5 s plus 4.5 s. The scene is still there
  // at that point and gone by 6.4 s.
  driver.runFor(2.8f);
  EXPECT_TRUE(stillOnTheGiftBox());
  driver.runFor(0.4f);
  EXPECT_FALSE(stillOnTheGiftBox());
}

TEST_F(PrizeLayerTest, TheHandShowsAfterThreeQuietSecondsAndGoesAtTheNextTickAfterATap) {
  driver.runFor(2.9f);
  EXPECT_FALSE(hand()->isVisible());
  driver.runFor(0.2f);
  ASSERT_TRUE(hand()->isVisible());
  EXPECT_EQ(hand()->getLocalZOrder(), 100);
  // It swings between (2/3 of the width, 4/5 of the height) and 20 points left of and below it.
  for (int frame = 0; frame < 30; ++frame) {
    driver.runFrames(1);
    const engine::Vec2 at = hand()->getPosition();
    // The hand moves on a diagonal, so its distance from x = 568 must equal its distance from y =
    // 512 in every frame.
    EXPECT_NEAR(at.x - 852 * 2 / 3.f, at.y - 640 * 4 / 5.f, 0.01);
    EXPECT_GE(at.x, 852 * 2 / 3.f - 20.01f);
    EXPECT_LE(at.x, 852 * 2 / 3.f + 0.01f);
  }
  tapBox();
  // The tap itself does not hide the hand; a periodic check does so within the next half second
  // and also resets its position.
  EXPECT_TRUE(hand()->isVisible());
  driver.runFor(0.5f);
  EXPECT_FALSE(hand()->isVisible());
  EXPECT_EQ(hand()->getPosition(), engine::Vec2(0, 0));
}

TEST_F(PrizeLayerTest, TheHandNeverShowsOnceTheRevealHasBegun) {
  openBox();
  driver.runFor(1.6f);
  ASSERT_TRUE(box->carRevealed || car->wheelsRotating);
  // This makes 4.1 s since the last tap, well past the three quiet seconds, while the scene is
  // still running. A hand that ignored the reveal would be visible by now.
  driver.runFor(2.5f);
  EXPECT_FALSE(hand()->isVisible());
}

class PrizeLayerBackTest : public PrizeLayerTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(PrizeLayerBackTest, TheBackButtonLeavesAtOnceAndThePrizeStaysStored) {
  const int taps = GetParam().taps;
  driver.runFor(0.85f);
  for (int tap = 0; tap < taps; ++tap) tapBox();
  driver.tap(backButtonCentre());
  driver.runFor(0.1f);
  EXPECT_FALSE(stillOnTheGiftBox());
  EXPECT_EQ(played("btn"), 1u);
  // Holds even for the case with no taps, so the prize is stored without the box having been
  // opened.
  EXPECT_EQ(storedPrizes("policeCar").size(), 1u);
  // The scene let go of its car.
  EXPECT_EQ(car->getReferenceCount(), 1u);
  EXPECT_EQ(box->prizeCar, nullptr);
}

// The three cases leave at step 1, at step 4 among the tears, and at step 8 during the first jump.
INSTANTIATE_TEST_SUITE_P(Moments, PrizeLayerBackTest,
                         ::testing::Values(BackCase{"BeforeAnyTap", 0}, BackCase{"MidwayThroughTheTears", 3},
                                           BackCase{"WhileTheBoxJumps", 7}),
                         shelltest::CaseName());

TEST_F(PrizeLayerTest, TheWinnerSoundPlaysWhenTheSceneHasEntered) {
  engine::AudioEngine::getInstance()->getRecording()->clear();
  SceneParametrs record;
  engine::RefPtr<PrizeLayer> second = PrizeLayer::PrizeCreator("", &record);
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(second);
  director().replaceScene(scene);
  // The new scene takes over only when frames run. A sound played while the box is created, or by
  // the call to replaceScene, would already be counted here.
  EXPECT_EQ(played("winner"), 0u);
  driver.runFor(0.1f);
  EXPECT_EQ(played("winner"), 1u);
}

TEST_F(PrizeLayerTest, ThePromotionalCardSlidesInOnceTheSceneHasEntered) {
  auto* card = dynamic_cast<Banner*>(box->getChildByTag(PrizeLayer::kPromotionalCardTag));
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->isVisible());
  EXPECT_EQ(card->getLocalZOrder(), PrizeLayer::kPromotionalCardTag);
  // The inner card is what slides, so its own position is compared; a smaller x means it has moved
  // left.
  const float start = card->getCard()->getPositionX();
  driver.runFor(1.1f);
  EXPECT_LT(card->getCard()->getPositionX(), start);
}

}  // namespace
