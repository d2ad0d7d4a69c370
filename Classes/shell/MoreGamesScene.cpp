#include "shell/MoreGamesScene.h"

#include "engine/base/Log.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/stage/Director.h"
#include "shell/CMenuButton.h"
#include "shell/NativeInterface.h"
#include "shell/ScreenRegistry.h"
#include "shell/SheetMenuItem.h"
#include "shell/SolveEquationWindow.h"

namespace {

constexpr const char* kTag = "MoreGamesScene";
constexpr const char* kBackdrop = "hd/brand/BG.jpg";

}  // namespace

MoreGamesScene* MoreGamesScene::moreGamesSceneLayer() {
  auto* screen = new MoreGamesScene();
  return finishCreate(screen, screen->init());
}

MoreGamesScene::~MoreGamesScene() {
  engine::log(kTag, "MoreGamesScene ~MoreGamesScene()");
}

// The page numbers do not follow the tags: tag 1 gives page 4, while 2 and 3 give themselves. Any
// other tag gives -1, which doAction takes as nothing to open.
int MoreGamesScene::storePageOf(int actionTag) {
  switch (actionTag) {
    case kTagGame1:
      return 4;
    case kTagGame2:
      return 2;
    case kTagGame3:
      return 3;
    default:
      return -1;
  }
}

bool MoreGamesScene::init() {
  if (!Layer::init()) return false;
  // The call decides for itself whether an ad is due, so entering this screen again within a
  // minute asks for no second one.
  NativeInterface::ShowFullScreenBanner();
  auto* director = engine::Director::getInstance();
  const engine::Size visible = director->getVisibleSize();
  if (engine::Sprite* backdrop = engine::Sprite::create(kBackdrop)) {
    backdrop->setScale(director->getContentScaleFactor());
    backdrop->setPosition(visible.width / 2, visible.height / 2);
    addChild(backdrop, 1, kTagBackdrop);
  }
  addMenu();
  // Created after the menu because hiding it leads to setMenuEnabled, which does nothing when the
  // menu is not there yet.
  gate = SolveEquationWindow::create(this, 0);
  gate->setVisible(false);  // enables the menu
  addChild(gate, 500);
  return true;
}

void MoreGamesScene::addMenu() {
  auto* director = engine::Director::getInstance();
  const engine::Size visible = director->getVisibleSize();
  const float contentScale = director->getContentScaleFactor();
  // The back button takes its pictures from this sheet, so the frames must be in the cache first.
  engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(CMenuButton::kSheetPlist,
                                                                   CMenuButton::kSheetTexture);
  SheetMenuItem* back = SheetMenuItem::create("Left_0.png", "Left_1.png",
                                              [this](engine::Ref* sender) { backMenuClick(sender); });
  back->setScale(contentScale);
  // Measured after setScale so that the size is the one on screen. With a height of 720 and a
  // button 100 high, the centre lies at 720 - 50 - 10 = 660.
  const engine::Size backSize = back->getBoundingBox().size;
  back->setPosition(backSize.width / 2 + 10, visible.height - backSize.height / 2 - 10);

  auto game = [contentScale](const char* stem, engine::MenuItem::Callback callback) {
    const std::string base = std::string("hd/moreGames/") + stem;
    engine::MenuItemImage* item =
        engine::MenuItemImage::create(base + "_01.png", base + "_02.png", std::move(callback));
    item->setScale(contentScale);
    return item;
  };
  engine::MenuItemImage* game1 = game("tallies", [this](engine::Ref* sender) { goToGame1(sender); });
  engine::MenuItemImage* game2 = game("kart_dash", [this](engine::Ref* sender) { goToGame2(sender); });
  engine::MenuItemImage* game3 = game("zip-zap", [this](engine::Ref* sender) { goToGame3(sender); });
  // Equal gaps at both ends and between the three pictures.
  const float width = game1->getBoundingBox().size.width;
  // The first picture's width stands for all three. With 1280 visible and pictures 300 wide, the
  // gap is (1280 - 900) / 4 = 95 and the centres fall at 245, 640 and 1035.
  const float gap = (visible.width - 3 * width) / 4;
  game1->setPosition(gap + 0.5f * width, visible.height / 2);
  game2->setPosition(2 * gap + 1.5f * width, visible.height / 2);
  game3->setPosition(3 * gap + 2.5f * width, visible.height / 2);

  engine::Menu* menu = engine::Menu::create(back, game1, game2, game3);
  menu->setPosition(engine::Vec2(0, 0));
  addChild(menu, 2, kTagMenu);
}

void MoreGamesScene::backMenuClick(engine::Ref*) {
  ScreenRegistry::open(ScreenMainMenu);
}

void MoreGamesScene::goToGame1(engine::Ref*) {
  doAction(true, kTagGame1);
}

void MoreGamesScene::goToGame2(engine::Ref*) {
  doAction(true, kTagGame2);
}

void MoreGamesScene::goToGame3(engine::Ref*) {
  doAction(true, kTagGame3);
}

// The three game handlers pass true themselves, so a tap opens the page without asking the gate.
void MoreGamesScene::doAction(bool verdict, int actionTag) {
  const int page = storePageOf(actionTag);
  if (verdict && page >= 0) NativeInterface::openMoreGameInMarket(page);
}

void MoreGamesScene::pauseOn() {
  setMenuEnabled(false);
}

void MoreGamesScene::pauseOff() {
  setMenuEnabled(true);
}

void MoreGamesScene::setMenuEnabled(bool enabled) {
  if (auto* menu = dynamic_cast<engine::Menu*>(getChildByTag(kTagMenu))) menu->setEnabled(enabled);
}

void MoreGamesScene::onExit() {
  engine::log(kTag, "MoreGamesScene onExit()");
  Layer::onExit();
}
