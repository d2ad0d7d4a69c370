/*
 * Checks the screen that offers three other games: the store page behind each picture, the layout,
 * the way back to the main menu and pausing. The tests tap real button positions through the game
 * driver and read the outcome from the host journal, so a tap that has no effect shows as an empty
 * list.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Menu.h"
#include "puzzle/HelloWorld.h"
#include "shell/CaseName.h"
#include "shell/MoreGamesScene.h"
#include "shell/SolveEquationWindow.h"
#include "shell/promotion/PromotionTest.h"

namespace {

using shelltest::PrintTo;

// Initialised before main() runs the tests, so the host is up before a screen calls it. The value
// itself is not used, hence the attribute.
[[maybe_unused]] const auto* const kJvm = shelltest::startHostWithJournal();

class MoreGamesSceneTest : public PromotionTest {
 protected:
  MoreGamesScene* open() { return show(MoreGamesScene::moreGamesSceneLayer()); }
  // The back button, then the three games, in the menu's order.
  static engine::Node* button(MoreGamesScene* screen, std::size_t index) {
    // Index 0 is the back button, so game number n is found at index n. A missing menu or too
    // large an index gives null.
    engine::Node* menu = screen->getChildByTag(MoreGamesScene::kTagMenu);
    if (!menu || menu->getChildrenCount() <= index) return nullptr;
    return menu->getChildren()[index];
  }
};

struct GameCase {
  const char* name;
  // Position in the menu, which differs from the number sent to the store: the first game opens
  // page 4.
  std::size_t button;
  const char* storePage;
};

class GameButtonTest : public MoreGamesSceneTest, public ::testing::WithParamInterface<GameCase> {};

TEST_P(GameButtonTest, AGamePictureOpensItsStorePageAtOnceWithoutTheGate) {
  MoreGamesScene* screen = open();
  engine::Node* game = button(screen, GetParam().button);
  ASSERT_NE(game, nullptr);

  driver.tap(engine::GameDriver::worldCentre(game));

  EXPECT_EQ(storePages(), Lines{GetParam().storePage});
  auto* gate = dynamic_cast<SolveEquationWindow*>(
      engine::GameDriver::findNodeByName(screen, SolveEquationWindow::kName));
  // The gate window does exist on the screen; that it stays hidden proves the page opened without
  // a question.
  ASSERT_NE(gate, nullptr);
  EXPECT_FALSE(gate->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Games, GameButtonTest,
                         ::testing::Values(GameCase{"Tallies", 1, "openMoreGameInMarket\t4"},
                                           GameCase{"KartDash", 2, "openMoreGameInMarket\t2"},
                                           GameCase{"ZipZap", 3, "openMoreGameInMarket\t3"}),
                         shelltest::CaseName());

TEST_F(MoreGamesSceneTest, AFalseVerdictOrAnUnknownTagOpensNothing) {
  MoreGamesScene* screen = open();
  screen->doAction(false, MoreGamesScene::kTagGame1);
  // 0 and 4 lie just outside the three game tags, one on either side.
  screen->doAction(true, 0);
  screen->doAction(true, 4);
  EXPECT_EQ(storePages(), Lines{});
}

TEST_F(MoreGamesSceneTest, TheThreeGamesShareTheRowWithEqualGapsAndTheBackButtonSitsTopLeft) {
  MoreGamesScene* screen = open();
  const float width = director().getVisibleSize().width;
  engine::Rect boxes[3];
  for (std::size_t i = 0; i < 3; ++i) {
    ASSERT_NE(button(screen, i + 1), nullptr);
    boxes[i] = button(screen, i + 1)->getBoundingBox();
    EXPECT_FLOAT_EQ(boxes[i].getMidY(), 320);
  }
  // The left margin is the measure for the other three gaps, so three pictures and four equal gaps
  // fill the width. Pictures 200 wide on 852 would leave (852 - 600) / 4 = 63 for each gap.
  const float gap = boxes[0].getMinX();
  EXPECT_GT(gap, 0);
  EXPECT_FLOAT_EQ(boxes[1].getMinX() - boxes[0].getMaxX(), gap);
  EXPECT_FLOAT_EQ(boxes[2].getMinX() - boxes[1].getMaxX(), gap);
  EXPECT_FLOAT_EQ(width - boxes[2].getMaxX(), gap);

  const engine::Rect back = button(screen, 0)->getBoundingBox();
  EXPECT_FLOAT_EQ(back.getMinX(), 10);
  // The top edge is at 640, so the button keeps 10 from the top as well as from the left.
  EXPECT_FLOAT_EQ(back.getMaxY(), 630);
  EXPECT_GT(back.size.width, 0);
}

TEST_F(MoreGamesSceneTest, TheBackButtonReturnsToTheMainMenu) {
  MoreGamesScene* screen = open();
  driver.tap(engine::GameDriver::worldCentre(button(screen, 0)));
  // The scene swap is carried out by the frame loop, not by the tap, so frames must run before the
  // new scene can be looked at.
  driver.runFrames(2);

  engine::Scene* running = director().getRunningScene();
  ASSERT_NE(running, nullptr);
  ASSERT_EQ(running->getChildrenCount(), 1u);
  EXPECT_NE(dynamic_cast<HelloWorld*>(running->getChildren()[0]), nullptr);
  EXPECT_TRUE(engine::LogCapture::contains("MoreGamesScene ~MoreGamesScene()"));
}

TEST_F(MoreGamesSceneTest, PausingTurnsTheButtonsOffAndBack) {
  MoreGamesScene* screen = open();
  auto* menu = dynamic_cast<engine::Menu*>(screen->getChildByTag(MoreGamesScene::kTagMenu));
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->isEnabled());
  screen->pauseOn();
  driver.tap(engine::GameDriver::worldCentre(button(screen, 1)));
  // This empty list means something because the same tap at the same place opens the page after
  // pauseOff().
  EXPECT_EQ(storePages(), Lines{});
  screen->pauseOff();
  driver.tap(engine::GameDriver::worldCentre(button(screen, 1)));
  EXPECT_EQ(storePages(), Lines{"openMoreGameInMarket\t4"});
}

}  // namespace
