/*
 * Checks the promotion card: which icon a draw picks, where its buttons lead, how it slides in and
 * how it pauses. The card seeds the random generator from the clock's microseconds, so the tests
 * freeze the clock at a chosen value before creating it and thereby choose the icon. Store pages
 * are read from the host journal, which the base fixture empties around each test.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <map>
#include <string>

#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"
#include "shell/Banner.h"
#include "shell/CaseName.h"
#include "shell/promotion/PromotionTest.h"

namespace {

using shelltest::PrintTo;

constexpr std::int64_t kNow = 1'800'000'000;

class BannerTest : public PromotionTest {
 protected:
  // The clock is process-wide, so a frozen time would carry over into later tests.
  void TearDown() override {
    engine::Clock::useSystem();
    PromotionTest::TearDown();
  }
  // The microseconds of the time of day that make the card draw `n`.
  static std::int64_t microsecondsDrawing(int n) {
    // Tries seeds upwards until the first draw fits. The remainder is 0 to 4 and the draw 1 to 5,
    // so any other `n` would keep the loop running without end.
    for (std::int64_t micro = 0;; ++micro) {
      srand48(micro);
      if (1 + lrand48() % 5 == n) return micro;
    }
  }
  // The clock is set first because the card reads it while it is being created.
  static Banner* cardAt(std::int64_t microseconds) {
    engine::Clock::set(kNow, microseconds);
    return Banner::BannerCreator();
  }
  // The menu hangs below the sliding plate, not below the card itself; a missing plate or menu
  // gives null.
  static engine::Menu* menuOf(Banner* card) {
    engine::Node* plate = card->getChildByTag(Banner::kTagCard);
    return plate ? dynamic_cast<engine::Menu*>(plate->getChildByTag(Banner::kTagMenu)) : nullptr;
  }
  // The icon, then the play button.
  static engine::MenuItemSprite* item(Banner* card, std::size_t index) {
    engine::Menu* menu = menuOf(card);
    if (!menu || menu->getChildrenCount() <= index) return nullptr;
    return dynamic_cast<engine::MenuItemSprite*>(menu->getChildren()[index]);
  }
  static std::string pictureOf(engine::MenuItemSprite* button) {
    auto* sprite = dynamic_cast<engine::Sprite*>(button->getNormalImage());
    if (!sprite || !sprite->getTexture()) return "<none>";
    const std::string& path = sprite->getTexture()->getPath();
    // Drops the part of the path that depends on where the pack lies. The path must contain the
    // folder name, else find() gives npos and substr() throws.
    return path.substr(path.find("hd/moreGames/"));
  }
};

struct IconCase {
  const char* name;
  // The draw, the button tag and the number sent to the store are three separate numberings: draw
  // 2 has tag 4 and opens page 3.
  int draw;
  const char* icon;
  int tag;
  const char* storePage;
};

class BannerIconTest : public BannerTest, public ::testing::WithParamInterface<IconCase> {};

TEST_P(BannerIconTest, TheDrawPicksTheIconAndBothButtonsOpenItsStorePageWithoutTheGate) {
  const IconCase& c = GetParam();
  Banner* card = show(cardAt(microsecondsDrawing(c.draw)));
  card->setVisible(true);
  card->swipeLeft();
  // The slide takes one second; the extra tenth makes sure that the buttons rest on the screen
  // before they are tapped.
  driver.runFor(1.1f);

  engine::MenuItemSprite* icon = item(card, 0);
  engine::MenuItemSprite* play = item(card, 1);
  ASSERT_NE(icon, nullptr);
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(pictureOf(icon), c.icon);
  EXPECT_EQ(pictureOf(play), "hd/moreGames/Play_Orange_0.png");
  EXPECT_EQ(icon->getTag(), c.tag);
  EXPECT_EQ(play->getTag(), c.tag);

  driver.tap(engine::GameDriver::worldCentre(icon));
  EXPECT_EQ(storePages(), Lines{c.storePage});
  driver.tap(engine::GameDriver::worldCentre(play));
  EXPECT_EQ(storePages(), (Lines{c.storePage, c.storePage}));
}

INSTANTIATE_TEST_SUITE_P(
    Draws, BannerIconTest,
    ::testing::Values(
        IconCase{"Rating", 1, "hd/moreGames/rating.png", 0, "openMoreGameInMarket\t6"},
        IconCase{"ZipZap", 2, "hd/moreGames/zip-zap-icon.png", 4, "openMoreGameInMarket\t3"},
        IconCase{"Roadsters", 3, "hd/moreGames/roadsters-icon.png", 1, "openMoreGameInMarket\t2"},
        IconCase{"Figures", 4, "hd/moreGames/figures-icon.png", 3, "openMoreGameInMarket\t4"},
        IconCase{"FiguresAgain", 5, "hd/moreGames/figures-icon.png", 3, "openMoreGameInMarket\t4"}),
    shelltest::CaseName());

TEST_F(BannerTest, TwoCardsOfOneMicrosecondShowOneIconAndLaterDrawsContinueFromTheirSeed) {
  Banner* first = cardAt(123456);
  Banner* second = cardAt(123456);
  EXPECT_EQ(item(first, 0)->getTag(), item(second, 0)->getTag());

  // Creating the second card seeded the generator again, so the sequence stands three draws past
  // the seed, however much the first card used. This fourth number must equal the one from plain
  // lrand48() below.
  const long next = engine::random();

  srand48(123456);
  for (int draw = 0; draw < 3; ++draw) lrand48();  // the card's icon and its gate's question
  EXPECT_EQ(next, lrand48());
}

TEST_F(BannerTest, OnlyTheCardButtonTagsReachAStorePage) {
  Banner* card = cardAt(0);
  card->doAction(false, Banner::kTagRating);
  // No button carries tag 2 or 5; the card's tags are 0, 1, 3 and 4.
  card->doAction(true, 2);
  card->doAction(true, 5);
  EXPECT_EQ(storePages(), Lines{});
  card->doAction(true, Banner::kTagZipZap);
  EXPECT_EQ(storePages(), Lines{"openMoreGameInMarket\t3"});
}

TEST_F(BannerTest, TheCardSlidesInFromBeyondTheRightEdgeInOneSecond) {
  writePicture("hd/moreGames/substrate.png", 300, 170);
  Banner* card = show(cardAt(0));
  engine::Node* plate = card->getChildByTag(Banner::kTagCard);
  ASSERT_NE(plate, nullptr);
  // With a plate 300 wide on a screen of 852, the start is 852 + 300 = 1152 and the end 852 - 150
  // = 702, a way of 450.
  EXPECT_EQ(plate->getPosition(), engine::Vec2(1152, 106));

  card->swipeLeft();
  driver.runFor(0.5f);
  EXPECT_GT(plate->getPositionX(), 702);
  EXPECT_LT(plate->getPositionX(), 1152);
  driver.runFor(0.5f);
  driver.runFrames(1);  // the move's first frame only starts it
  EXPECT_FLOAT_EQ(plate->getPositionX(), 702);
  EXPECT_FLOAT_EQ(plate->getPositionY(), 106);
  driver.runFor(2);
  EXPECT_FLOAT_EQ(plate->getPositionX(), 702);
}

TEST_F(BannerTest, PausingStopsTheWholeSceneAndTheCardButtonsUntilResumed) {
  Banner* card = cardAt(microsecondsDrawing(1));
  engine::Scene* scene = engine::Scene::create();
  // A node unrelated to the card, to show that the pause covers the whole scene and not just the
  // card's own branch.
  engine::Node* sibling = engine::Node::create();
  scene->addChild(sibling);
  scene->addChild(card);
  director().runWithScene(scene);
  card->swipeLeft();
  driver.runFor(1.1f);

  card->pauseOn();
  EXPECT_TRUE(scene->isPaused());
  EXPECT_TRUE(sibling->isPaused());
  EXPECT_TRUE(card->isPaused());
  EXPECT_FALSE(menuOf(card)->isEnabled());
  driver.tap(engine::GameDriver::worldCentre(item(card, 0)));
  EXPECT_EQ(storePages(), Lines{});

  card->pauseOff();
  EXPECT_FALSE(scene->isPaused());
  EXPECT_FALSE(sibling->isPaused());
  EXPECT_FALSE(card->isPaused());
  driver.tap(engine::GameDriver::worldCentre(item(card, 0)));
  EXPECT_EQ(storePages(), Lines{"openMoreGameInMarket\t6"});
}

}  // namespace
