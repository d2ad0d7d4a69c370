/*
 * Tests the arithmetic gate that stands before certain actions: how two random draws become a
 * question, how typed digits become a delayed verdict, and how showing or hiding the gate pauses
 * or resumes its owner. OwnerScreen takes the place of a real screen and writes each call it gets
 * into the fixture's journal, which the tests compare line by line, order included. openGate
 * follows the required order of create, hide, add, tag, init and show, then clears the journal.
 * Delays pass by running driver frames, so a test decides exactly whether it acts before or after
 * the 0.3 second mark.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/testing/GameDriver.h"
#include "shell/CaseName.h"
#include "shell/DoActionLayer.h"
#include "shell/SolveEquationWindow.h"
#include "support/SamplePackTest.h"

namespace {

using shelltest::PrintTo;
using Lines = std::vector<std::string>;
using Equation = SolveEquationWindow::Equation;

constexpr long kLargestDraw = 2147483647;  // 2^31 - 1
// The gate hands this tag back with its verdict, which is why the journal lines end in 25.
constexpr int kRateTag = 25;

// A screen that owns a gate and writes down what the gate tells it.
class OwnerScreen : public engine::Layer, public DoActionLayer {
 public:
  static OwnerScreen* create(Lines& journal) {
    auto* screen = new OwnerScreen(journal);
    screen->init();
    screen->autorelease();
    return screen;
  }
  void doAction(bool verdict, int actionTag) override {
    journal_.push_back(std::string("doAction ") + (verdict ? "true " : "false ") + std::to_string(actionTag));
  }
  void pauseOn() override { journal_.push_back("pauseOn"); }
  void pauseOff() override { journal_.push_back("pauseOff"); }

 private:
  explicit OwnerScreen(Lines& journal) : journal_(journal) {}
  // Refers to the fixture's journal, which has to outlive the screen. The fixture declares it
  // before owner, and members are destroyed in reverse order.
  Lines& journal_;
};

class SolveEquationWindowTest : public SamplePackTest {
 protected:
  void SetUp() override {
    SamplePackTest::SetUp();
    owner = OwnerScreen::create(journal);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(owner.get());
    director().runWithScene(scene);
  }
  void TearDown() override {
    // Gives up the fixture's reference to the screen before the base teardown starts.
    owner = nullptr;
    SamplePackTest::TearDown();
  }

  // A gate held hidden from the start, then opened for `tag` as the screens do.
  SolveEquationWindow* openGate(int tag = kRateTag) {
    SolveEquationWindow* gate = SolveEquationWindow::create(owner.get(), 0);
    // Hiding comes before adding, since a gate that enters the stage visible pauses its owner at
    // once.
    gate->setVisible(false);
    owner->addChild(gate, 500, 500);
    gate->setActionTag(tag);
    // Calling init again draws a fresh question and empties the answer. A gate from this helper
    // has therefore used four random draws, two in create and two here.
    gate->init();
    gate->setVisible(true);
    // Drops the pause and resume lines written while opening, so a test sees just what happens
    // afterwards.
    journal.clear();
    return gate;
  }
  void type(const std::string& digits) {
    for (char digit : digits) {
      // The key for a digit has the first tag plus that digit. The tap has to count as done even
      // when the gate is hidden, which HiddenKeysTakeNoTaps relies on.
      ASSERT_TRUE(driver.tapNode(SolveEquationWindow::kTagFirstDigitKey + (digit - '0'))) << digit;
    }
  }
  static std::string answerShown(SolveEquationWindow* gate) {
    auto* label = dynamic_cast<engine::Label*>(gate->getChildByTag(SolveEquationWindow::kTagAnswerLabel));
    // A missing label gives a text of its own, so it cannot pass for an empty answer.
    return label ? label->getString() : "<no answer label>";
  }
  // Gives the next number, or 17 for 18. The result lies between 12 and 18, so it always has two
  // digits and never needs a 0 key.
  static std::string wrongAnswer(int sum) { return std::to_string(sum == 18 ? 17 : sum + 1); }

  Lines journal;
  engine::RefPtr<OwnerScreen> owner;
  engine::GameDriver driver;
};

// --- The question ------------------------------------------------------------------------------

struct DrawCase {
  const char* name;
  long firstDraw;
  long secondDraw;
  Equation expected;
};

class EquationDrawTest : public ::testing::TestWithParam<DrawCase> {};

// The cases fit sum = 11 + firstDraw / 2^28 and first = 1 + the whole part of secondDraw / 2^31 *
// (sum - 1). For "Thirteen", the first draw gives 11 + 2 = 13, the second is 0.75 of the range,
// and 1 + 0.75 * 12 = 10 leaves 3.
TEST_P(EquationDrawTest, TwoDrawsGiveASumOf11To18AndAFirstAddendBelowIt) {
  const DrawCase& c = GetParam();
  Equation equation = SolveEquationWindow::equationFor(c.firstDraw, c.secondDraw);
  EXPECT_EQ(equation.sum, c.expected.sum);
  EXPECT_EQ(equation.first, c.expected.first);
  EXPECT_EQ(equation.second, c.expected.second);
}

// 268435456 is 2^28, an eighth of the range of draws, so each eighth stands for one sum. The cases
// 1000 below and exactly at the last border separate 17 from 18.
INSTANTIATE_TEST_SUITE_P(
    Draws, EquationDrawTest,
    ::testing::Values(DrawCase{"Smallest", 0, 0, {11, 1, 10}},
                      DrawCase{"Thirteen", 2 * 268435456 + 1000, 1610612736, {13, 10, 3}},
                      DrawCase{"JustBelowTheTopEighth", 7 * 268435456 - 1000, 0, {17, 1, 16}},
                      DrawCase{"TopEighth", 7 * 268435456, 0, {18, 1, 17}},
                      // A float rounds these up to 2^31: the sum stays 18 and the addend below it.
                      DrawCase{"LargestDraws", kLargestDraw, kLargestDraw, {18, 17, 1}},
                      DrawCase{"LargestSecondDrawOnEleven", 0, kLargestDraw, {11, 10, 1}}),
    shelltest::CaseName());

TEST(EquationTextTest, TheQuestionNamesBothAddendsAndEndsBeforeTheAnswerLine) {
  EXPECT_EQ(SolveEquationWindow::questionText({13, 7, 6}), "7 + 6 = ");
  EXPECT_EQ(SolveEquationWindow::questionText({18, 9, 9}), "9 + 9 = ");
}

TEST_F(SolveEquationWindowTest, QuestionsComeFromTheGameRandomSequenceWithoutReseedingIt) {
  engine::seedRandom(4711);
  // A braced list is evaluated from left to right, so the array holds the draws in sequence.
  // Seeding again with the same number replays them for the gate.
  const long draws[] = {engine::random(), engine::random(), engine::random(), engine::random(),
                        engine::random()};
  engine::seedRandom(4711);

  SolveEquationWindow* gate = openGate();  // create and init: two questions

  Equation second = SolveEquationWindow::equationFor(draws[2], draws[3]);
  EXPECT_EQ(gate->getSum(), second.sum);
  EXPECT_EQ(gate->getQuestion(), SolveEquationWindow::questionText(second));
  // The fifth number comes next only if the gate took exactly four draws and did not reseed.
  EXPECT_EQ(lrand48(), draws[4]) << "the gate draws from lrand48's own sequence";
}

TEST_F(SolveEquationWindowTest, ManyQuestionsStayWithinTheirRange) {
  SolveEquationWindow* gate = openGate();
  for (int i = 0; i < 200; ++i) {
    gate->init();
    ASSERT_GE(gate->getSum(), 11);
    ASSERT_LE(gate->getSum(), 18);
    Equation shown;
    // Reads the addends back from the text the player sees. A result of 2 means that both numbers
    // were found.
    ASSERT_EQ(sscanf(gate->getQuestion().c_str(), "%d + %d = ", &shown.first, &shown.second), 2);
    EXPECT_GE(shown.first, 1);
    EXPECT_GE(shown.second, 1);
    EXPECT_EQ(shown.first + shown.second, gate->getSum()) << gate->getQuestion();
  }
}

// --- Answers -----------------------------------------------------------------------------------

struct AnswerCase {
  const char* name;
  bool right;
  const char* verdict;
};

class AnswerTest : public SolveEquationWindowTest, public ::testing::WithParamInterface<AnswerCase> {};

// The two waits bracket the delay: nothing has happened after 0.25 s, and after 0.35 s the verdict
// and the resume have arrived, in that order. The further second shows that the verdict is not
// repeated.
TEST_P(AnswerTest, TheSecondDigitGivesOneVerdict300MillisecondsLaterThenHidesTheGate) {
  SolveEquationWindow* gate = openGate();
  const std::string answer = GetParam().right ? std::to_string(gate->getSum()) : wrongAnswer(gate->getSum());

  type(answer.substr(0, 1));
  EXPECT_EQ(answerShown(gate), answer.substr(0, 1));
  type(answer.substr(1, 1));
  EXPECT_EQ(answerShown(gate), answer);
  driver.runFor(0.25f);
  EXPECT_EQ(journal, Lines{});
  EXPECT_TRUE(gate->isVisible());

  driver.runFor(0.1f);
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments; a
  // list with one entry does without them.
  EXPECT_EQ(journal, (Lines{GetParam().verdict, "pauseOff"}));
  EXPECT_FALSE(gate->isVisible());
  driver.runFor(1);
  EXPECT_EQ(journal.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Answers, AnswerTest,
                         ::testing::Values(AnswerCase{"Right", true, "doAction true 25"},
                                           AnswerCase{"Wrong", false, "doAction false 25"}),
                         shelltest::CaseName());

TEST_F(SolveEquationWindowTest, AThirdKeyDuringTheDelayChangesNothing) {
  SolveEquationWindow* gate = openGate();
  const std::string answer = std::to_string(gate->getSum());
  type(answer);
  driver.runFor(0.1f);
  // Falls inside the 0.3 second delay, when the answer already has its two digits. The first two
  // still decide, so the verdict stays true.
  type("9");

  EXPECT_EQ(answerShown(gate), answer);
  driver.runFor(1);
  EXPECT_EQ(journal, (Lines{"doAction true 25", "pauseOff"}));
}

TEST_F(SolveEquationWindowTest, TheExitKeyDuringTheDelayGivesOnlyItsOwnFalseVerdict) {
  SolveEquationWindow* gate = openGate();
  type(std::to_string(gate->getSum()));
  driver.runFor(0.1f);

  gate->backClick(nullptr);  // as the exit key does
  EXPECT_EQ(journal, (Lines{"doAction false 25", "pauseOff"}));
  EXPECT_FALSE(gate->isVisible());
  // Long enough for the pending verdict to fire. The typed answer was right, so a timer left
  // running would add a "doAction true 25" line.
  driver.runFor(1);
  EXPECT_EQ(journal, (Lines{"doAction false 25", "pauseOff"}));
}

TEST_F(SolveEquationWindowTest, TheExitKeyAnswersFalseAtOnce) {
  SolveEquationWindow* gate = openGate();
  auto* keys = gate->getChildByTag(SolveEquationWindow::kTagKeyMenu);
  ASSERT_NE(keys, nullptr);
  // The exit key is a child of the key menu, not of the gate itself, hence the search in two
  // steps.
  engine::Node* exitKey = keys->getChildByTag(SolveEquationWindow::kTagExitKey);
  ASSERT_NE(exitKey, nullptr);
  const engine::Vec2 centre = engine::GameDriver::worldCentre(exitKey);

  driver.tap(centre);
  EXPECT_EQ(journal, (Lines{"doAction false 25", "pauseOff"}));
}

TEST_F(SolveEquationWindowTest, ReopeningDuringTheDelayDropsTheOldVerdict) {
  SolveEquationWindow* gate = openGate();
  type(std::to_string(gate->getSum()));
  driver.runFor(0.1f);

  gate->setActionTag(22);
  // Calling init on a gate that is still open cancels the waiting verdict and tells the owner
  // nothing, so the journal stays empty. The next answer is reported under the new tag 22.
  gate->init();
  driver.runFor(1);
  EXPECT_EQ(journal, Lines{});
  EXPECT_TRUE(gate->isVisible());

  type(wrongAnswer(gate->getSum()));
  driver.runFor(0.35f);
  EXPECT_EQ(journal, (Lines{"doAction false 22", "pauseOff"}));
}

TEST_F(SolveEquationWindowTest, HidingDuringTheDelayDropsTheVerdict) {
  SolveEquationWindow* gate = openGate();
  type(std::to_string(gate->getSum()));

  gate->setVisible(false);
  driver.runFor(1);
  // Hiding resumes the owner but gives no verdict, although a full, right answer was waiting.
  EXPECT_EQ(journal, Lines{"pauseOff"});
}

TEST_F(SolveEquationWindowTest, EveryOpeningShowsANewQuestionAndAnEmptyAnswer) {
  engine::seedRandom(99);
  SolveEquationWindow* gate = openGate();
  type("1");
  // openGate has used draws one to four, so these are five and six. Seeding again and skipping
  // four numbers puts the sequence back there, and the next init gets the same two.
  const long draws[] = {engine::random(), engine::random()};
  engine::seedRandom(99);
  for (int i = 0; i < 4; ++i) engine::random();

  gate->init();
  gate->setVisible(true);

  EXPECT_EQ(answerShown(gate), "");
  EXPECT_EQ(gate->getTypedAnswer(), "");
  EXPECT_EQ(gate->getQuestion(),
            SolveEquationWindow::questionText(SolveEquationWindow::equationFor(draws[0], draws[1])));
  // The gate was visible already, yet showing it again reports another pause; init and the typed
  // digit report nothing.
  EXPECT_EQ(journal, Lines{"pauseOn"});
}

// --- Showing, hiding and the stage -------------------------------------------------------------

TEST_F(SolveEquationWindowTest, AGateHiddenAtCreationResumesItsOwnerOnce) {
  SolveEquationWindow* gate = SolveEquationWindow::create(owner.get(), 0);
  gate->setVisible(false);
  owner->addChild(gate, 500, 500);
  driver.runFor(0.5f);
  // Hiding, entering the stage and half a second of frames bring one resume between them, and no
  // pause.
  EXPECT_EQ(journal, Lines{"pauseOff"});
  EXPECT_EQ(gate->getName(), "_SolveEquationWindow");
}

TEST_F(SolveEquationWindowTest, AGateAddedVisiblePausesItsOwnerWhenItEnters) {
  SolveEquationWindow* gate = SolveEquationWindow::create(owner.get(), 7);
  EXPECT_EQ(journal, Lines{});
  owner->addChild(gate, 500, 500);
  // The owner is already on the running stage, so the gate enters inside addChild and the pause
  // arrives without a frame being run. Creating the gate told the owner nothing.
  EXPECT_EQ(journal, Lines{"pauseOn"});
}

TEST_F(SolveEquationWindowTest, HiddenKeysTakeNoTaps) {
  SolveEquationWindow* gate = openGate();
  gate->setVisible(false);
  journal.clear();
  type(std::to_string(gate->getSum()));
  driver.runFor(1);
  EXPECT_EQ(gate->getTypedAnswer(), "");
  EXPECT_EQ(journal, Lines{});
}

TEST_F(SolveEquationWindowTest, TheKeysSitInTwoRowsBelowTheQuestionAndTheExitKeyInThePanelCorner) {
  SolveEquationWindow* gate = openGate();
  engine::Node* panel = gate->getChildByTag(SolveEquationWindow::kTagPanel);
  engine::Node* keys = gate->getChildByTag(SolveEquationWindow::kTagKeyMenu);
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(panel->getPosition(), engine::Vec2(426, 320));
  const engine::Rect panelBox = panel->getBoundingBox();

  engine::Node* one = keys->getChildByTag(801);
  engine::Node* five = keys->getChildByTag(805);
  ASSERT_NE(one, nullptr);
  ASSERT_NE(five, nullptr);
  const engine::Size key = one->getContentSize();
  for (int digit = 2; digit <= 9; ++digit) {
    engine::Node* previous = keys->getChildByTag(800 + digit - 1);
    engine::Node* current = keys->getChildByTag(800 + digit);
    ASSERT_NE(current, nullptr) << digit;
    // Key 5 opens the lower row, so it has no left neighbour to measure against; its place is
    // checked after the loop.
    if (digit == 5) continue;
    EXPECT_FLOAT_EQ(current->getPositionX() - previous->getPositionX(), key.width + 15) << digit;
    EXPECT_FLOAT_EQ(current->getPositionY(), previous->getPositionY()) << digit;
  }
  EXPECT_FLOAT_EQ(one->getPositionY() - five->getPositionY(), key.height + 15);
  // Half a key below y = 320, the panel's centre, puts the upper edge of the first row on the
  // panel's middle line.
  EXPECT_FLOAT_EQ(one->getPositionY(), 320 - key.height / 2);
  // The top row has four keys and the lower one five, so the first centres lie 1.5 and 2 key
  // widths left of x = 426, each with 15 points more.
  EXPECT_FLOAT_EQ(one->getPositionX(), 426 - 1.5f * key.width - 15);
  EXPECT_FLOAT_EQ(five->getPositionX(), 426 - 2 * key.width - 15);

  engine::Node* exitKey = keys->getChildByTag(SolveEquationWindow::kTagExitKey);
  ASSERT_NE(exitKey, nullptr);
  const engine::Rect exitBox = exitKey->getBoundingBox();
  // The exit key's top right corner lies inside the panel's corner by a sixth of the key's own
  // width and height.
  EXPECT_NEAR(exitBox.getMaxX(), panelBox.getMaxX() - exitBox.size.width / 6, 0.01);
  EXPECT_NEAR(exitBox.getMaxY(), panelBox.getMaxY() - exitBox.size.height / 6, 0.01);

  auto* answer = gate->getChildByTag(SolveEquationWindow::kTagAnswerLabel);
  ASSERT_NE(answer, nullptr);
  EXPECT_FLOAT_EQ(answer->getPositionY(), static_cast<float>(320 * 1.3));
}

TEST_F(SolveEquationWindowTest, LeavingTheStageEmptiesTheGateAndDestroyingItLogs) {
  SolveEquationWindow* gate = openGate();
  // Without this reference the gate could be destroyed on removal, and reading its child count
  // would touch freed memory. It also separates leaving the stage, which empties the gate, from
  // destruction, which writes the log line.
  engine::RefPtr<SolveEquationWindow> kept(gate);
  owner->removeChild(gate);
  EXPECT_EQ(gate->getChildrenCount(), 0u);
  EXPECT_FALSE(engine::LogCapture::contains("SolveEquationWindow ~SolveEquationWindow()"));
  kept = nullptr;
  driver.runFrames(1);
  EXPECT_TRUE(engine::LogCapture::contains("SolveEquationWindow ~SolveEquationWindow()"));
}

}  // namespace
