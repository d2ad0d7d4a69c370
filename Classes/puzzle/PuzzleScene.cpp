/*
 * Builds the level menu of one category and turns its taps into screen changes. scene() copies the
 * caller's record into `params`, and initSceneWithString then reads the level table and adds the
 * background, buttons, carousel and prize boxes; `levelCount` and the corrected levelOffset must
 * be set before the level items are built. Each level item carries its own copy of the record,
 * while the back button and the prize boxes pass on the screen's `params`. pauseOn and pauseOff
 * also reach the back menu and the carousel.
 */
#include "puzzle/PuzzleScene.h"

#include <memory>
#include <utility>

#include "edition/BrandDetailsLayer.h"
#include "engine/base/Log.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/stage/Director.h"
#include "puzzle/MenuCatalogue.h"
#include "puzzle/MenuExtras.h"
#include "shell/CMenuButton.h"
#include "shell/MenuContentLayer.h"
#include "shell/NativeInterface.h"
#include "shell/ScreenRegistry.h"

namespace {

constexpr const char* kTag = "PuzzleScene";

using ItemList = std::vector<engine::RefPtr<CustomMenuItem>>;

}  // namespace

// --- Making -----------------------------------------------------------------------------------

engine::Scene* PuzzleScene::scene(const SceneParametrs* record) {
  engine::Scene* scene = engine::Scene::create();
  PuzzleScene* menu = create();
  if (!menu) return scene;
  if (record) {
    // The menu keeps its own sceneCode across the copy. The copy must be finished before
    // initSceneWithString, which reads `params`.
    const int sceneCode = menu->params.sceneCode;
    menu->params = *record;
    menu->params.sceneCode = sceneCode;
  } else {
    engine::warn(kTag, "no record: the level menu shows no level");
  }
  menu->initSceneWithString();
  scene->addChild(menu, 1);
  NativeInterface::HideAdvertisement();
  return scene;
}

PuzzleScene* PuzzleScene::create() {
  auto* menu = new PuzzleScene();
  return finishCreate(menu, menu->init());
}

PuzzleScene::~PuzzleScene() {
  engine::log(kTag, "PuzzleScene ~PuzzleScene()");
}

void PuzzleScene::initSceneWithString() {
  const engine::ValueMap levels = MenuCatalogue::levels(params.submenuSrc);
  levelCount = static_cast<int>(levels.size());
  // Frames already cached go before addLevelIconSheets loads this category's sheets; in the other
  // order the new ones would be dropped too.
  engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
  addBackground();
  addBackMenu();
  MenuCatalogue::addLevelIconSheets(params);
  // With 12 levels an offset of 12 becomes 0. The numbering of the items comes out the same either
  // way, but `params` and the copies made from it then hold 0.
  if (params.levelOffset == levelCount) params.levelOffset = 0;
  addCarousel(buildLevelItems(levels));
  MenuExtras::addEditionItem(*this, [this](engine::Ref* sender) { menuCallback(sender); });
  MenuExtras::loadPrizeBoxes();
  drawBoxes();
}

void PuzzleScene::addBackground() {
  engine::Sprite* background = engine::Sprite::create(params.bgSrc);
  if (!background) return;
  auto* director = engine::Director::getInstance();
  const engine::Size visible = director->getVisibleSize();
  background->setPosition(director->getVisibleOrigin() + engine::Vec2(visible.width / 2, visible.height / 2));
  addChild(background, 0);
}

void PuzzleScene::addBackMenu() {
  if (engine::Menu* menu = CMenuButton::getBackMenu(this, &PuzzleScene::menuSCallback))
    addChild(menu, kZBackMenu, kTagBackMenu);
}

// Level n = k + levelOffset, wrapping once past the count: the carousel starts after the offset.
ItemList PuzzleScene::buildLevelItems(const engine::ValueMap& levels) {
  ItemList items;
  for (int k = 1; k <= levelCount; ++k) {
    // With 5 levels and an offset of 3, k from 1 to 5 gives levels 4, 5, 1, 2, 3. One subtraction
    // is enough as long as the offset lies between 0 and the count.
    int number = k + params.levelOffset;
    if (number > levelCount) number -= levelCount;
    const std::string levelName = MenuCatalogue::levelName(levels, number, params.submenuSrc);
    // A level without a name is left out, as is one without a picture item below. The others keep
    // their numbers, so the carousel may hold fewer items than `levelCount`.
    if (levelName.empty()) continue;
    auto record = std::make_unique<SceneParametrs>(params);
    record->levelsPlist = params.submenuSrc;
    record->levelName = levelName;
    record->available = true;
    CustomMenuItem* item = MenuCatalogue::pictureItem(levelName + ".png", k, std::move(record),
                                                      [this](engine::Ref* sender) { menuCallback(sender); });
    if (!item) continue;
    item->setLevelNumber(number);
    items.emplace_back(item);
  }
  return items;
}

void PuzzleScene::addCarousel(const ItemList& items) {
  std::vector<CustomMenuItem*> plain;
  plain.reserve(items.size());
  // The plain pointers stay valid through the call below because `items` holds a reference to each
  // item.
  for (const auto& item : items) plain.push_back(item.get());
  MenuContentLayer* carousel = MenuContentLayer::layer(plain);
  if (!carousel) return;
  carousel->setName(kCarouselName);
  addChild(carousel, kZCarouselLayer, kTagCarouselLayer);
}

// The edition menu shares the carousel's tag: the carousel is the child that is a carousel layer.
MenuContentLayer* PuzzleScene::getMenuContentLayer() const {
  for (engine::Node* child : getChildren()) {
    if (child->getTag() != kTagCarouselLayer) continue;
    if (auto* carousel = dynamic_cast<MenuContentLayer*>(child)) return carousel;
  }
  return nullptr;
}

// --- Taps -------------------------------------------------------------------------------------

void PuzzleScene::menuCallback(engine::Ref* sender) {
  auto* node = dynamic_cast<engine::Node*>(sender);
  if (node && node->getTag() == kTagEditionItem) {
    openEditionDetails();
    return;
  }
  if (auto* item = dynamic_cast<CustomMenuItem*>(sender); item && item->getSceneParams()) openLevel(item);
}

void PuzzleScene::openEditionDetails() {
  // One panel at a time: a second tap finds the first panel by its tag.
  if (getChildByTag(kTagDetailsPanel)) return;
  if (BrandDetailsLayer* panel = BrandDetailsLayer::getSLayer(this, SceneNamePuzzleScene)) {
    addChild(panel, kZDetailsPanel, kTagDetailsPanel);
  }
}

// The play screen counts its level from 0.
void PuzzleScene::openLevel(CustomMenuItem* item) {
  // With the listeners gone, a further tap cannot open a second level while the play screen is
  // coming up.
  engine::Director::getInstance()->getEventDispatcher()->removeAllEventListeners();
  SceneParametrs* record = item->getSceneParams();
  // Written into the item's own record, not into `params`: level 4 is passed on as 3, and this
  // menu's own offset stays as it was.
  record->levelOffset = item->getLevelNumber() - 1;
  ScreenRegistry::open(ScreenPlay, record);
}

void PuzzleScene::menuSCallback(engine::Ref* sender) {
  // Disabled at once, so that a second tap on the button does not open the main menu again.
  if (auto* back = dynamic_cast<engine::MenuItem*>(sender)) back->setEnabled(false);
  ScreenRegistry::open(ScreenMainMenu, &params);
}

void PuzzleScene::boxCallback(engine::Ref*) {
  ScreenRegistry::open(ScreenPrizeCollectionFromMenu, &params);
}

void PuzzleScene::drawBoxes() {
  addChild(MenuExtras::prizeBoxMenu([this](engine::Ref* sender) { boxCallback(sender); }), kZBoxes,
           kTagPrizeBoxMenu);
}

// --- Overlays ---------------------------------------------------------------------------------

void PuzzleScene::setBackMenuPaused(bool paused) {
  engine::Node* back = getChildByTag(kTagBackMenu);
  if (!back) return;
  if (paused) {
    back->pause();
  } else {
    back->resume();
  }
}

void PuzzleScene::pauseOn() {
  NativeInterface::HideAdvertisement();
  // The back menu and the carousel are paused one by one besides the layer itself. Either may be
  // absent, so both are looked up and tested.
  setBackMenuPaused(true);
  if (MenuContentLayer* carousel = getMenuContentLayer()) carousel->pauseOn();
  pause();
}

void PuzzleScene::pauseOff() {
  // Undoes pauseOn except for the banner, which is not shown again here.
  setBackMenuPaused(false);
  if (MenuContentLayer* carousel = getMenuContentLayer()) carousel->pauseOff();
  resume();
}

// --- Stage ------------------------------------------------------------------------------------

void PuzzleScene::onEntryFinished() {
  Layer::onEntryFinished();
  if (auto* back = dynamic_cast<engine::Menu*>(getChildByTag(kTagBackMenu))) back->setEnabled(true);
}

void PuzzleScene::onExit() {
  engine::log(kTag, "PuzzleScene ~onExit()");
  setTouchEnabled(false);
  NativeInterface::HideAdvertisement();
  Layer::onExit();
}
