#include "puzzle/MenuExtras.h"

#include <algorithm>
#include <vector>

#include "edition/BrandSpriteController.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/stage/Director.h"

bool MenuExtras::addEditionItem(engine::Layer& screen, engine::MenuItem::Callback handler) {
  engine::Sprite* picture = BrandSpriteController::getBrandFileName("", SpriteTypeChild);
  if (!picture) return false;
  const engine::Size size = picture->getContentSize();
  // These two sprites have no picture; the content size set below is what gives the item an area
  // to tap.
  engine::Sprite* normal = engine::Sprite::create();
  engine::Sprite* selected = engine::Sprite::create();
  normal->setContentSize(size);
  selected->setContentSize(size);
  auto* item = engine::MenuItemSprite::create(normal, selected, std::move(handler));
  if (!item) return false;
  auto* director = engine::Director::getInstance();
  const engine::Size visible = director->getVisibleSize();
  // Each factor shrinks a side that is over its limit and is 1 otherwise, so a small picture is
  // never enlarged. In a visible area of 960 x 640 a 400 x 200 picture gets sy = 160 / 200 = 0.8
  // and sx = 160 / 400 = 0.4; the smaller one, 0.4, meets both limits and keeps the proportions.
  const float sy = size.height > visible.height / 4 ? visible.height / 4 / size.height : 1;
  const float sx = size.width > visible.width / 6 ? visible.width / 6 / size.width : 1;
  const float scale = std::min(sx, sy);
  const engine::Size window = director->getWinSize();
  const engine::Vec2 place(window.width / 20, window.height * 7 / 10);
  item->setScale(scale);
  item->setAnchorPoint({0, 0});
  item->setTag(kTagEditionItem);
  item->setPosition(place);
  engine::Menu* menu = engine::Menu::create(item);
  // With the menu at the origin, the item's position means the same point as the picture's
  // position on `screen`.
  menu->setPosition(0, 0);
  screen.addChild(menu, kZEditionMenu, kTagEditionMenu);
  picture->setScale(scale);
  picture->setAnchorPoint({0, 0});
  picture->setPosition(place);
  screen.addChild(picture, 0);
  return true;
}

void MenuExtras::loadPrizeBoxes() {
  for (const char* box : {kGreyBox, kColouredBox}) engine::TextureCache::getInstance()->addImage(box);
}

engine::Menu* MenuExtras::prizeBoxMenu(const engine::MenuItem::Callback& handler) {
  const float scale = engine::Director::getInstance()->getContentScaleFactor();
  const int stars = engine::Settings::getInstance()->getIntegerForKey("StarsCount", 0);
  std::vector<engine::Sprite*> boxes;
  for (int i = 0; i < kPrizeBoxCount; ++i) {
    engine::Texture2D* texture =
        engine::TextureCache::getInstance()->addImage(i < stars ? kColouredBox : kGreyBox);
    engine::Sprite* box = texture ? engine::Sprite::createWithTexture(texture) : nullptr;
    // A box whose picture can't be loaded is left out, and the row is measured from the remaining
    // ones.
    if (!box) continue;
    box->setScale(scale);
    boxes.push_back(box);
  }
  float rowWidth = 0;
  for (const engine::Sprite* box : boxes) rowWidth += box->getContentSize().width;
  // Content sizes ignore the scale, so it is applied to the sum: five boxes 80 wide at scale 0.5
  // take 200.
  rowWidth *= scale;

  float x = (engine::Director::getInstance()->getVisibleSize().width - rowWidth) / 2;
  std::vector<engine::MenuItem*> items;
  for (engine::Sprite* box : boxes) {
    auto* item = engine::MenuItemSprite::create(box, box, box, handler);
    const float width = item->getContentSize().width;
    item->setPosition(engine::Vec2(x + width / 2, kPrizeBoxRowY));
    x += width * scale;
    items.push_back(item);
  }
  engine::Menu* menu = engine::Menu::createWithArray(items);
  menu->setPosition(engine::Vec2(0, 0));
  return menu;
}
