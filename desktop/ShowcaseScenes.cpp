/*
 * Builds the showcase scenes by hand from engine nodes and hands each back as a raw pointer for
 * the caller to run. Three of them start from backdropScene() and lay their widgets over it, while
 * the loading screen starts from a bare scene and the record that firstLevel() puts together. A
 * missing background, banner or level is logged and leaves a plainer scene, so the caller still
 * gets something to run. Positions are worked out from the visible size with y pointing up.
 */
#include "ShowcaseScenes.h"

#include <memory>
#include <optional>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/Director.h"
#include "puzzle/LoadPuzzle.h"
#include "puzzle/MenuCatalogue.h"
#include "puzzle/StarLayer.h"
#include "shell/CustomAd.h"
#include "shell/CustomControlButton.h"
#include "shell/SceneParametrs.h"

namespace {

constexpr const char* kTag = "desktop";
constexpr const char* kButtonFont = "fonts/tahoma.ttf";
constexpr const char* kButtonPicture = "hd/moreGames/substrate.png";
constexpr const char* kColumnPictures[] = {"hd/moreGames/roadsters-icon.png", "hd/moreGames/zip-zap-icon.png",
                                           "hd/moreGames/figures-icon.png", "hd/moreGames/rating.png"};
const engine::Size kColumnView(360, 420);
constexpr float kColumnRow = 180;  // the height of the button's row and of each picture's
constexpr float kStripMargin = 20;

engine::Size visibleSize() {
  return engine::Director::getInstance()->getVisibleSize();
}

// A scene on the first category's background (a black one, with a log line, without a catalogue).
engine::Scene* backdropScene(const char* screen) {
  engine::Scene* scene = engine::Scene::create();
  std::optional<SceneParametrs> category = MenuCatalogue::categoryRecord(0);
  // A missing record and a picture that cannot be made both end as null, so the one check below
  // covers both.
  engine::Sprite* backdrop = category ? engine::Sprite::create(category->bgSrc) : nullptr;
  if (!backdrop) {
    engine::warnf(kTag, "--open %s: no category background in the asset pack; a black one instead", screen);
    return scene;
  }
  const engine::Size visible = visibleSize();
  backdrop->setPosition(visible.width / 2, visible.height / 2);
  scene->addChild(backdrop);
  return scene;
}

// The record the main menu hands to the play screen for the first level of the first category.
std::optional<SceneParametrs> firstLevel() {
  std::optional<SceneParametrs> record = MenuCatalogue::categoryRecord(0);
  if (!record) return std::nullopt;
  const engine::ValueMap levels = engine::FileUtils::getInstance()->getValueMapFromFile(record->submenuSrc);
  // An empty name means that the list has no such level, and the caller then gets nothing instead
  // of a half-filled record.
  record->levelName = MenuCatalogue::levelName(levels, 1, record->submenuSrc);
  if (record->levelName.empty()) return std::nullopt;
  record->levelsPlist = record->submenuSrc;
  // Has to be the same number as the one given to levelName() above, or the name and the offset
  // would speak of different levels.
  record->levelOffset = 1;
  return record;
}

CustomControlButton* countingButton() {
  CustomControlButton* button = CustomControlButton::create(engine::Scale9Sprite::create(kButtonPicture));
  engine::Label* title = engine::Label::create("Tap me", kButtonFont, 40);
  title->setColor(engine::Color3B(120, 60, 0));
  button->setTitleLabel(title);
  button->setPreferredSize(engine::Size(260, 130));
  // The handler outlives this function, so the count lives on the heap. Copies of the handler
  // share it, and each new button starts again from 0.
  auto taps = std::make_shared<int>(0);
  button->addHandlerForControlEvents(
      [taps](engine::Ref* sender, engine::ControlEvent) {
        auto* pressed = static_cast<engine::ControlButton*>(sender);
        ++*taps;
        engine::logf(kTag, "the control button fired: %d", *taps);
        pressed->getTitleLabel()->setString("Tapped " + std::to_string(*taps));
        pressed->needsLayout();
      },
      engine::ControlEvent::TouchUpInside);
  return button;
}

}  // namespace

engine::Scene* ShowcaseScenes::banner() {
  engine::Scene* scene = backdropScene("banner");
  CustomAd* ad = CustomAd::getCustomAd(nullptr, 0);
  if (!ad) {
    engine::warn(kTag, "--open banner: no banner (\"showAdvertisement\" is off or its picture is missing)");
    return scene;
  }
  // The banner is a menu item, so it needs a menu around it to be tapped. The menu goes to the
  // origin so that the banner's own position counts from the scene's corner.
  engine::Menu* menu = engine::Menu::create(ad);
  menu->setPosition(engine::Vec2(0, 0));
  scene->addChild(menu, 1);
  return scene;
}

engine::Scene* ShowcaseScenes::loading() {
  std::optional<SceneParametrs> level = firstLevel();
  if (!level) engine::warn(kTag, "--open loading: the asset pack has no first level; the screen has none");
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(level ? LoadPuzzle::create(&*level, SceneStart) : LoadPuzzle::create());
  return scene;
}

engine::Scene* ShowcaseScenes::boxStrip() {
  engine::Scene* scene = backdropScene("boxstrip");
  const engine::Size visible = visibleSize();
  // On a visible size of 852 x 640 this strip is placed at (426, 620) and the vertical one at (20,
  // 320).
  scene->addChild(StarLayer::LayerCreator("", visible.width / 2, visible.height - kStripMargin,
                                          StarPositionBelow, StarAligmentHorizontal));
  scene->addChild(
      StarLayer::LayerCreator("", kStripMargin, visible.height / 2, StarPositionRight, StarAligmentVertical));
  return scene;
}

engine::Scene* ShowcaseScenes::controlButton() {
  engine::Scene* scene = backdropScene("controlbutton");
  const engine::Size visible = visibleSize();
  // The pane and the scroll view share this corner, so the pane shows exactly where the view lies.
  // With 852 x 640 visible it is (246, 110).
  const engine::Vec2 corner((visible.width - kColumnView.width) / 2,
                            (visible.height - kColumnView.height) / 2);
  engine::LayerColor* pane =
      engine::LayerColor::create(engine::Color4B(255, 255, 255, 160), kColumnView.width, kColumnView.height);
  pane->setPosition(corner);
  scene->addChild(pane);

  engine::ScrollView* column = engine::ScrollView::create(kColumnView);
  column->setDirection(engine::ScrollView::Direction::Vertical);
  column->setPosition(corner);
  // One row for the button and one for each picture: 180 x 5 = 900, more than the 420 of the view,
  // so there are 480 to scroll.
  const float height = kColumnRow * static_cast<float>(1 + std::size(kColumnPictures));
  // Rows are filled from the top down by their centres: the button at 810, then the pictures at
  // 630, 450, 270 and 90.
  float y = height - kColumnRow / 2;
  CustomControlButton* button = countingButton();
  button->setPosition(kColumnView.width / 2, y);
  column->addChild(button, 1, kTagControlButton);
  for (const char* file : kColumnPictures) {
    // Moves down before the picture is tried, so a missing one leaves its row empty and the others
    // keep their places.
    y -= kColumnRow;
    if (engine::Sprite* picture = engine::Sprite::create(file)) {
      picture->setPosition(kColumnView.width / 2, y);
      column->addChild(picture);
    }
  }
  column->setContentSize(engine::Size(kColumnView.width, height));
  // An offset of 0 would show the bottom of the column. 420 - 900 = -480 lowers the content until
  // its top edge meets the top of the view, with the button in sight.
  column->setContentOffset(engine::Vec2(0, kColumnView.height - height));
  scene->addChild(column, 1);
  return scene;
}
