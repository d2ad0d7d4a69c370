/*
 * Builds a screen on which the player picks a group of levels from a carousel. The category's
 * plist, named by the record, is turned into one menu item per usable entry, and each item carries
 * its own copy of the record pointing at that group. A tap passes that copy to the level menu,
 * while the back button returns to the main menu. The record has to be set before the content is
 * built, and the content is removed when the screen leaves the stage.
 */
#include "puzzle/GroupScene.h"

#include <charconv>
#include <memory>
#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/stage/Director.h"
#include "puzzle/MenuCatalogue.h"
#include "shell/CMenuButton.h"
#include "shell/MenuContentLayer.h"
#include "shell/ScreenRegistry.h"

namespace {

constexpr const char* kTag = "GroupScene";

using ItemList = std::vector<engine::RefPtr<CustomMenuItem>>;

// A whole decimal number ("12"); nullopt for anything else.
std::optional<int> wholeNumber(const std::string& text) {
  // The end pointer must reach the end of the text, so "12a", " 12" and "+12" are refused, as is a
  // number too large for int. A minus sign is accepted: "-3" gives -3.
  int number = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return number;
}

}  // namespace

// --- Making -----------------------------------------------------------------------------------

engine::Scene* GroupScene::scene(SceneParametrs* record) {
  engine::Scene* scene = engine::Scene::create();
  GroupScene* picker = create();
  // On failure the caller still gets a scene, just an empty one.
  if (!picker) return scene;
  // The order matters: initSceneWithString reads the record for the groups and for the background.
  picker->params = record;
  picker->initSceneWithString();
  scene->addChild(picker, 1);
  return scene;
}

GroupScene* GroupScene::create() {
  auto* picker = new GroupScene();
  return finishCreate(picker, picker->init());
}

// The screen may be destroyed without having left the stage (built, never run): its children go
// here then. After onExit there are none left, so nothing is released twice.
GroupScene::~GroupScene() {
  backMenu = nullptr;
  removeAllChildren(true);
}

void GroupScene::initSceneWithString() {
  if (!params) engine::warn(kTag, "no record: the picker shows no group");
  // `items` holds the references while `plain` carries bare pointers to the carousel, so `items`
  // has to stay in scope until the carousel has been added.
  ItemList items = buildGroupItems();
  std::vector<CustomMenuItem*> plain;
  for (const auto& item : items) plain.push_back(item.get());
  if (MenuContentLayer* carousel = MenuContentLayer::layer(plain)) addChild(carousel, kZCarousel);
  addBackgroundAndBackMenu();
  // The items keep their own sprites.
  engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
}

ItemList GroupScene::buildGroupItems() {
  if (!params) return {};
  const engine::ValueMap groups = engine::FileUtils::getInstance()->getValueMapFromFile(params->categorySrc);
  const int count = static_cast<int>(groups.size());
  if (count == 0) engine::warnf(kTag, "no group in \"%s\"", params->categorySrc.c_str());
  // Frames left by an earlier screen are cleared before this category's icon sheets load, so an
  // old frame of the same name cannot be picked up in their place.
  engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
  MenuCatalogue::addLevelIconSheets(*params);
  ItemList items;
  // Groups are asked for by number from 1 to the size of the dictionary. With three entries
  // numbered 1, 2 and 4 the loop asks for 1, 2 and 3, so group 4 does not appear; numbers should
  // run without gaps.
  for (int j = 1; j <= count; ++j) {
    if (CustomMenuItem* item = groupItem(groups, j)) items.emplace_back(item);
  }
  return items;
}

// Group j's item, or null (with a log line) when its entry lacks its card or its offset.
CustomMenuItem* GroupScene::groupItem(const engine::ValueMap& groups, int number) {
  const engine::ValueMap entry = MenuCatalogue::numberedEntry(groups, number, params->categorySrc);
  if (entry.empty()) return nullptr;
  const std::string card = MenuCatalogue::text(entry, "file_name");
  const std::optional<int> offset = wholeNumber(MenuCatalogue::text(entry, "offset"));
  if (card.empty() || !offset) {
    engine::warnf(kTag, "%s: group %d needs a \"file_name\" and a whole \"offset\"; left out",
                  params->categorySrc.c_str(), number);
    return nullptr;
  }
  // Every item gets its own copy, so setting one group's offset and icon sheet changes neither the
  // screen's record nor another item. An entry with offset "12" yields a record whose levelOffset
  // is 12. The item takes over the copy through the moved pointer.
  auto record = std::make_unique<SceneParametrs>(*params);
  record->levelOffset = *offset;
  record->groupSheetPlist = MenuCatalogue::iconSheetPlist(*params, number);
  record->groupSheetTexture = MenuCatalogue::iconSheetTexture(*params, number);
  return MenuCatalogue::pictureItem(card, number, std::move(record),
                                    [this](engine::Ref* sender) { menuCallback(sender); });
}

void GroupScene::addBackgroundAndBackMenu() {
  engine::Sprite* background = params ? engine::Sprite::create(params->bgSrc) : nullptr;
  if (background) {
    auto* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    // The visible area may not start at zero: with origin (0, 80) and size 640 by 800 the centre
    // is (320, 480).
    background->setPosition(director->getVisibleOrigin() +
                            engine::Vec2(visible.width / 2, visible.height / 2));
  }
  backMenu = CMenuButton::getBackMenu(this, &GroupScene::menuSCallback);
  if (backMenu) addChild(backMenu, kZBackMenu);
  if (background) addChild(background, 0);
}

MenuContentLayer* GroupScene::getMenuContentLayer() const {
  // The carousel is not stored in a member but found by type among the direct children, so the
  // result is null before the screen is built, when no carousel was made, and after onExit.
  for (engine::Node* child : getChildren()) {
    if (auto* carousel = dynamic_cast<MenuContentLayer*>(child)) return carousel;
  }
  return nullptr;
}

// --- Taps -------------------------------------------------------------------------------------

void GroupScene::menuCallback(engine::Ref* sender) {
  auto* item = dynamic_cast<CustomMenuItem*>(sender);
  // A sender that is not one of the picker's items, or an item without a record, is ignored, so
  // the level menu is not opened without a group.
  if (!item || !item->getSceneParams()) return;
  ScreenRegistry::open(ScreenLevelMenu, item->getSceneParams());
}

void GroupScene::menuSCallback(engine::Ref*) {
  ScreenRegistry::open(ScreenMainMenu);
}

// --- Stage ------------------------------------------------------------------------------------

void GroupScene::onEntryFinished() {
  Layer::onEntryFinished();
  // The button is enabled once the entry has finished; the pointer is null when no back menu could
  // be made.
  if (backMenu) backMenu->setEnabled(true);
}

void GroupScene::onExit() {
  // The pointer is cleared before the children go, so it never refers to a removed menu. The
  // content is built in scene() and not on entry, so a picker that has left the stage stays empty,
  // and showing it again takes a new scene.
  backMenu = nullptr;
  removeAllChildren(true);
  Layer::onExit();
}
