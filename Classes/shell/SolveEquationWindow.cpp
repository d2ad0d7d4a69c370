/*
 * Asks an addition question, collects the typed digits and reports a verdict to the owning screen.
 * init throws away the old question and children and builds new ones, so it serves both the first
 * question and each later one. numClick gathers digits until the answer is as long as the sum,
 * then starts a delayed action that leads through deliverVerdict to approoveClick or to backClick,
 * which is also the exit key's handler. Both tell the owner first and hide the window afterwards.
 * setVisible ties the owner's pausing to the window's visibility.
 */
#include "shell/SolveEquationWindow.h"

#include <algorithm>

#include "engine/actions/CallFuncActions.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/base/StringFormat.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/Director.h"
#include "shell/DoActionLayer.h"

namespace {

constexpr const char* kTag = "SolveEquationWindow";
constexpr const char* kPanelPicture = "hd/substrate/substrate.png";
constexpr const char* kLinePicture = "hd/substrate/line.png";
constexpr const char* kExitNormal = "hd/substrate/Exit_01.png";
constexpr const char* kExitSelected = "hd/substrate/Exit_02.png";
constexpr const char* kKeyNormal = "hd/substrate/0_0.png";
constexpr const char* kKeySelected = "hd/substrate/0_1.png";
constexpr const char* kFont = "fonts/tahoma.ttf";
constexpr float kKeyGap = 15;
constexpr float kRandomRange = 2147483648.0f;  // lrand48 draws lie in 0 .. 2^31 - 1

// Text grows with the window: a visible height of 720 gives size 60.
float fontSize() {
  return engine::Director::getInstance()->getVisibleSize().height / 12;
}

engine::Label* whiteLabel(const std::string& text) {
  engine::Label* label = engine::Label::create(text, kFont, fontSize(), engine::Size(),
                                               engine::TextHAlignment::Center, engine::TextVAlignment::Top);
  label->setColor({255, 255, 255});
  label->setAnchorPoint({0.5f, 0.5f});
  return label;
}

// A key picture carrying its digit; the normal and the pressed picture place it differently.
engine::Sprite* keyPicture(const char* file, int digit, engine::Vec2 labelAnchor) {
  engine::Sprite* picture = engine::Sprite::create(file);
  if (!picture) return nullptr;
  engine::Label* label = whiteLabel(engine::formatString("%d", digit));
  // The label stays at the picture's lower left corner, so a negative anchor moves it right and
  // up: with {-0.7, -0.1} a label of 40 by 60 starts 28 to the right and 6 up.
  label->setAnchorPoint(labelAnchor);
  picture->addChild(label);
  return picture;
}

// The bounding box includes the node's scale; a null node counts as having no size.
engine::Size scaledSize(const engine::Node* node) {
  return node ? node->getBoundingBox().size : engine::Size();
}

}  // namespace

// --- The question -----------------------------------------------------------------------------

SolveEquationWindow::Equation SolveEquationWindow::equationFor(long firstDraw, long secondDraw) {
  // Two draws of 2^30 are each half of the range: the sum is 0.5 * 8 + 11 = 15, the first addend
  // 0.5 * 14 + 1 = 8 and the second 7.
  const float r1 = static_cast<float>(firstDraw);
  const float r2 = static_cast<float>(secondDraw);
  Equation equation;
  // Single precision rounds the largest draws up to 2^31, which would reach one past the range.
  equation.sum = std::clamp(static_cast<int>(r1 / kRandomRange * 8.0f + 11.0f), 11, 18);
  // The upper bound of sum - 1 keeps the second addend at 1 or more.
  equation.first = std::clamp(
      static_cast<int>(r2 / kRandomRange * static_cast<float>(equation.sum - 1) + 1.0f), 1, equation.sum - 1);
  equation.second = equation.sum - equation.first;
  return equation;
}

std::string SolveEquationWindow::questionText(const Equation& equation) {
  return engine::formatString("%d + %d = ", equation.first, equation.second);
}

void SolveEquationWindow::generateEquation() {
  // Drawn in two statements so that their order is fixed; as two arguments of one call they could
  // be evaluated in either order, and a given random sequence could then yield different
  // questions.
  const long firstDraw = engine::random();
  const long secondDraw = engine::random();
  const Equation equation = equationFor(firstDraw, secondDraw);
  sum = equation.sum;
  question = questionText(equation);
}

// --- Making -----------------------------------------------------------------------------------

SolveEquationWindow::SolveEquationWindow(DoActionLayer* ownerScreen, int tag)
    : actionTag(tag), owner(ownerScreen) {}

SolveEquationWindow::~SolveEquationWindow() {
  engine::log(kTag, "SolveEquationWindow ~SolveEquationWindow()");
}

SolveEquationWindow* SolveEquationWindow::create(DoActionLayer* owner, int actionTag) {
  auto* gate = new SolveEquationWindow(owner, actionTag);
  return finishCreate(gate, gate->init());
}

bool SolveEquationWindow::init() {
  if (!Layer::init()) return false;
  // A waiting verdict was worked out from the old sum but would be reported under the current
  // actionTag, so it has to go before a new question is made.
  cancelPendingVerdict();
  typedAnswer.clear();
  // Without this the old answer label and key menu would remain beside new ones with the same
  // tags, and a lookup by tag could find the wrong one.
  removeAllChildren(true);
  // Has to come before buildChildren, which measures and shows the question text.
  generateEquation();
  buildChildren();
  return true;
}

void SolveEquationWindow::buildChildren() {
  auto* director = engine::Director::getInstance();
  const engine::Size visible = director->getVisibleSize();
  const float contentScale = director->getContentScaleFactor();

  engine::Sprite* panel = engine::Sprite::create(kPanelPicture);
  // An empty sprite takes its place, so that the layout below still has a node to scale and
  // measure.
  if (!panel) panel = engine::Sprite::create();  // the sprite factory has logged the missing picture
  panel->setScale(contentScale);
  const engine::Vec2 panelPosition(visible.width / 2, visible.height / 2);
  panel->setPosition(panelPosition);
  addChild(panel, kZPanel, kTagPanel);
  const engine::Size panelSize = scaledSize(panel);

  engine::Label* questionLabel = whiteLabel(question);
  const float questionWidth = questionLabel->getContentSize().width;
  // The question ends at the panel's middle and the answer is centred half a question width to the
  // right of it: with the middle at 400 and a question 200 wide, the question is centred at 300
  // and the answer at 500.
  questionLabel->setPosition(panelPosition.x - questionWidth / 2,
                             static_cast<float>(static_cast<double>(panelPosition.y) * 1.3));
  addChild(questionLabel, kZText);

  const engine::Vec2 answerPosition(questionLabel->getPositionX() + questionWidth,
                                    questionLabel->getPositionY());
  if (engine::Sprite* line = engine::Sprite::create(kLinePicture)) {
    line->setPosition(answerPosition);
    addChild(line, kZText);
  }
  // Empty at this point, as init has just cleared the answer; numClick finds the label by its tag
  // and rewrites it.
  engine::Label* answerLabel = whiteLabel(typedAnswer);
  answerLabel->setPosition(answerPosition);
  addChild(answerLabel, kZText, kTagAnswerLabel);

  engine::Menu* keyMenu = engine::Menu::create();
  keyMenu->setPosition(engine::Vec2(0, 0));
  engine::MenuItemImage* exitKey = engine::MenuItemImage::create(
      kExitNormal, kExitSelected, [this](engine::Ref* sender) { backClick(sender); });
  exitKey->setScale(contentScale);
  const engine::Size exitSize = scaledSize(exitKey);
  exitKey->setPosition(panelPosition.x + panelSize.width / 2 - exitSize.width / 1.5f,
                       panelPosition.y + panelSize.height / 2 - exitSize.height / 1.5f);
  keyMenu->addChild(exitKey, 0, kTagExitKey);
  addDigitKeys(keyMenu, panelPosition);
  addChild(keyMenu, kZKeys, kTagKeyMenu);
}

void SolveEquationWindow::addDigitKeys(engine::Node* keyMenu, engine::Vec2 panel) {
  const float contentScale = engine::Director::getInstance()->getContentScaleFactor();
  // No 0 key is needed, since no sum from 11 to 18 contains that digit.
  for (int digit = 1; digit <= 9; ++digit) {
    engine::Sprite* normal = keyPicture(kKeyNormal, digit, {-0.7f, -0.1f});
    engine::Sprite* selected = keyPicture(kKeySelected, digit, {-0.8f, 0.0f});
    if (!normal || !selected) continue;  // the sprite factory has logged the missing picture
    auto* key =
        engine::MenuItemSprite::create(normal, selected, [this](engine::Ref* sender) { numClick(sender); });
    key->setScale(contentScale);
    const engine::Size keySize = normal->getContentSize();
    // With keys 60 wide and the panel's middle at 400 the step is 75: digits 1 to 4 stand at 295,
    // 370, 445 and 520, and digits 5 to 9 at 265 to 565 one key height and a gap lower.
    const float step = keySize.width + kKeyGap;
    const float firstRowY = panel.y - keySize.height / 2;
    if (digit <= 4) {
      key->setPosition(panel.x - 1.5f * keySize.width - kKeyGap + step * static_cast<float>(digit - 1),
                       firstRowY);
    } else {
      key->setPosition(panel.x - 2 * keySize.width - kKeyGap + step * static_cast<float>(digit - 5),
                       firstRowY - keySize.height - kKeyGap);
    }
    // numClick gets the digit back from this tag: key 7 has 807, and 807 - 800 is 7.
    keyMenu->addChild(key, kZKeys, kTagFirstDigitKey + digit);
  }
}

// --- Showing and hiding -----------------------------------------------------------------------

void SolveEquationWindow::setVisible(bool visible) {
  // The base class goes first because pauseOnParent asks isVisible.
  Layer::setVisible(visible);
  if (visible) {
    pauseOnParent();
  } else {
    cancelPendingVerdict();  // the exit key and a verdict hide the gate too: one verdict per question
    // Runs on every hide, even when the window was hidden already, so an owner's pauseOff must
    // stand being called without a pauseOn before it.
    pauseOffParent();
  }
}

void SolveEquationWindow::pauseOnParent() {
  if (isVisible() && owner) owner->pauseOn();
}

void SolveEquationWindow::pauseOffParent() {
  if (owner) owner->pauseOff();
}

// Covers the exit key too, as it sits in the same menu. init builds a new menu, so a state set
// here does not last into the next question.
void SolveEquationWindow::setCustomKeyboardEnable(bool enabled) {
  if (auto* keyMenu = dynamic_cast<engine::Menu*>(getChildByTag(kTagKeyMenu))) keyMenu->setEnabled(enabled);
}

// --- Keys -------------------------------------------------------------------------------------

void SolveEquationWindow::numClick(engine::Ref* sender) {
  auto* key = dynamic_cast<engine::Node*>(sender);
  if (!key) return;
  typedAnswer += engine::formatString("%i", key->getTag() - kTagFirstDigitKey);
  // The digit has already been appended: after 1, 5 and 7 the stored answer is "157" while the
  // label still shows "15".
  if (typedAnswer.size() >= 3) return;  // the first two digits stand; their verdict is on its way
  if (auto* answerLabel = dynamic_cast<engine::Label*>(getChildByTag(kTagAnswerLabel))) {
    answerLabel->setString(typedAnswer);
  }
  // The sum has two digits, so the first key press only updates the label and stops here.
  if (typedAnswer.size() != engine::formatString("%i", sum).size()) return;
  // Settled now and captured by value, so keys pressed during the delay cannot change the verdict.
  const bool right = std::stoi(typedAnswer) == sum;
  engine::Action* verdict =
      runAction(engine::Sequence::create(engine::DelayTime::create(kVerdictDelay),
                                         engine::CallFunc::create([this, right] { deliverVerdict(right); })));
  // The tag is how isVerdictPending and cancelPendingVerdict find the action again.
  verdict->setTag(kVerdictActionTag);
}

void SolveEquationWindow::deliverVerdict(bool verdict) {
  if (verdict) {
    approoveClick(nullptr);
  } else {
    backClick(nullptr);
  }
}

void SolveEquationWindow::backClick(engine::Ref*) {
  // The owner hears the verdict while it is still paused; hiding the window then resumes it.
  if (owner) owner->doAction(false, actionTag);
  setVisible(false);
}

void SolveEquationWindow::approoveClick(engine::Ref*) {
  if (owner) owner->doAction(true, actionTag);
  setVisible(false);
}

bool SolveEquationWindow::isVerdictPending() const {
  return getActionByTag(kVerdictActionTag) != nullptr;
}

void SolveEquationWindow::cancelPendingVerdict() {
  stopActionByTag(kVerdictActionTag);
}

// --- Stage ------------------------------------------------------------------------------------

void SolveEquationWindow::onEntryFinished() {
  Layer::onEntryFinished();
  setName(kName);
  // Pauses the owner of a window that comes on stage visible without a call to setVisible; for a
  // hidden one the check in pauseOnParent leaves the owner running.
  pauseOnParent();
}

void SolveEquationWindow::onExit() {
  // Only init builds the children again, so a window that has left the stage needs it before it
  // can ask anything.
  removeAllChildren(true);
  Layer::onExit();
}
