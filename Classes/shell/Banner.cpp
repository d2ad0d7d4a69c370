/*
 * Builds a card with two buttons that share one randomly drawn tag, parks it outside the right
 * edge and slides it in on request. A tap goes from the menu item to menuCallback, which reads the
 * sender's tag, and on to doAction, which turns the tag into a page number for the host. The tag
 * is thus the only link between the icon drawn and the page opened. Pausing reaches the parent and
 * its direct children, then the card's menu separately, because that menu lies deeper in the tree
 * than the loop goes.
 */
#include "shell/Banner.h"

#include <array>

#include "engine/actions/MoveActions.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/Director.h"
#include "shell/NativeInterface.h"
#include "shell/SolveEquationWindow.h"

namespace {

constexpr const char* kCardPicture = "hd/moreGames/substrate.png";
constexpr const char* kPlayNormal = "hd/moreGames/Play_Orange_0.png";
constexpr const char* kPlaySelected = "hd/moreGames/Play_Orange_1.png";
constexpr float kIconX = 139;
constexpr float kPlayX = 24;

struct Icon {
  const char* picture;
  int tag;
};

// By the draw 1 .. 5: the figures game comes up twice as often as each of the others.
constexpr std::array<Icon, 5> kIcons{{{"hd/moreGames/rating.png", Banner::kTagRating},
                                      {"hd/moreGames/zip-zap-icon.png", Banner::kTagZipZap},
                                      {"hd/moreGames/roadsters-icon.png", Banner::kTagRoadsters},
                                      {"hd/moreGames/figures-icon.png", Banner::kTagFigures},
                                      {"hd/moreGames/figures-icon.png", Banner::kTagFigures}}};

}  // namespace

Banner* Banner::BannerCreator() {
  auto* banner = new Banner();
  return finishCreate(banner, banner->init());
}

// Both ends are included: for 1 and 5 the remainder is taken by 5, giving 0 .. 4, and adding 1
// gives 1 .. 5. `max` must not be below `min`, since max = min - 1 would make the divisor zero.
int Banner::getIntRandom(int min, int max) {
  engine::seedRandom(static_cast<long>(engine::Clock::timeOfDay().microseconds));
  return min + static_cast<int>(engine::random() % (max - min + 1));
}

// Tags and pages are numbered independently: tag 3 opens page 4 while tag 4 opens page 3. Tag 0 is
// a real button, so "none" has to be negative and callers test for >= 0.
int Banner::storePageOf(int tag) {
  switch (tag) {
    case kTagRating:
      return 6;
    case kTagRoadsters:
      return 2;
    case kTagFigures:
      return 4;
    case kTagZipZap:
      return 3;
    default:
      return -1;
  }
}

bool Banner::init() {
  if (!Layer::init()) return false;
  const float windowWidth = engine::Director::getInstance()->getWinSize().width;
  card = engine::Sprite::create(kCardPicture);
  if (!card) card = engine::Sprite::create();  // the sprite factory has logged the missing picture
  const engine::Size cardSize = card->getContentSize();
  // With a window 480 wide and a card 100 wide the centre starts at 580, so the card's left edge
  // waits at 530, half a card beyond the window.
  card->setPosition(windowWidth + cardSize.width, kCardY);

  // The upper end of the draw has to match the size of kIcons: a draw of 5 reads index 4, the last
  // entry.
  const Icon& icon = kIcons[static_cast<std::size_t>(getIntRandom(1, 5) - 1)];
  auto onTap = [this](engine::Ref* sender) { menuCallback(sender); };
  engine::MenuItemImage* iconItem = engine::MenuItemImage::create(icon.picture, icon.picture, onTap);
  iconItem->setPosition(kIconX, cardSize.height / 2);
  iconItem->setTag(icon.tag);
  engine::MenuItemImage* play = engine::MenuItemImage::create(kPlayNormal, kPlaySelected, onTap);
  play->setPosition(kPlayX, cardSize.height / 2);
  play->setTag(icon.tag);
  engine::Menu* menu = engine::Menu::create(iconItem, play);
  menu->setPosition(engine::Vec2(0, 0));

  gate = SolveEquationWindow::create(this, 0);
  gate->setVisible(false);  // no parent and no menu yet: this changes nothing
  addChild(gate, 500);
  card->addChild(menu, 1, kTagMenu);
  addChild(card, 2, kTagCard);
  return true;
}

void Banner::swipeLeft() {
  const float windowWidth = engine::Director::getInstance()->getWinSize().width;
  // In the same example the centre comes to rest at 480 - 50 = 430. The height is read from the
  // card, so the slide is purely horizontal.
  const engine::Vec2 rest(windowWidth - card->getContentSize().width / 2, card->getPositionY());
  card->runAction(engine::Sequence::create(engine::MoveTo::create(kSwipeSeconds, rest)));
}

void Banner::menuCallback(engine::Ref* sender) {
  // The cast gives null for a null sender or one that is not a node, and such a call is dropped.
  auto* item = dynamic_cast<engine::Node*>(sender);
  if (item && storePageOf(item->getTag()) >= 0) doAction(true, item->getTag());
}

void Banner::doAction(bool verdict, int actionTag) {
  // Looked up again because doAction is public and may be called with a tag that menuCallback has
  // not checked.
  const int page = storePageOf(actionTag);
  if (verdict && page >= 0) NativeInterface::openMoreGameInMarket(page);
}

void Banner::pauseOn() {
  setPausedAll(true);
}

void Banner::pauseOff() {
  setPausedAll(false);
}

void Banner::setPausedAll(bool paused) {
  if (engine::Node* parent = getParent()) {
    auto apply = [paused](engine::Node* node) { paused ? node->pause() : node->resume(); };
    apply(parent);
    for (engine::Node* child : parent->getChildren()) apply(child);
  }
  engine::Node* cardNode = getChildByTag(kTagCard);
  auto* menu = cardNode ? dynamic_cast<engine::Menu*>(cardNode->getChildByTag(kTagMenu)) : nullptr;
  if (!menu) return;
  // No earlier state is remembered: pauseOff switches the menu on whatever it was before, and a
  // single call undoes several pauses.
  menu->setTouchEnabled(!paused);
  menu->setEnabled(!paused);
}
