#include "shell/MenuContentLayer.h"

#include "engine/base/Log.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Menu.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/stage/Director.h"
#include "shell/CMenuButton.h"
#include "shell/MusicPlistParser.h"

namespace {

bool accelerometerSetting() {
  return engine::Settings::getInstance()->getBoolForKey("accelerometerOn", true);
}

}  // namespace

MenuContentLayer* MenuContentLayer::layer(const std::vector<CustomMenuItem*>& items) {
  auto* content = new MenuContentLayer();
  return finishCreate(content, content->initWithItems(items));
}

MenuContentLayer::~MenuContentLayer() {
  engine::log("MenuContentLayer", "~MenuContentLayer()");
}

bool MenuContentLayer::initWithItems(const std::vector<CustomMenuItem*>& items) {
  if (!initWithColor(engine::Color4B(71, 75, 73, 15))) return false;
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  visibleWidth = visible.width;
  visibleHeight = visible.height;
  setPosition(engine::Vec2(0, 0));

  // Without a carousel the set-up fails before any arrow is made.
  carousel = CustomMenu::createMenuWithItems(items);
  if (!carousel) return false;
  addChild(carousel.get(), 0, kCarouselTag);
  carousel->setPosition(getPosition());

  addArrows();
  return true;
}

void MenuContentLayer::addArrows() {
  engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(CMenuButton::kSheetPlist,
                                                                   CMenuButton::kSheetTexture);
  // The left arrow's frame sets where both arrows stand.
  engine::Size arrow;
  if (engine::SpriteFrame* frame =
          engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("Left_0.png")) {
    arrow = frame->getOriginalSize();
  }
  const std::string click = MusicPlistParser::getTrackName("btn");
  // With a visible width of 852 and a 90 x 90 frame, the left arrow stands at (60, 60) and the
  // right one at (792, 60), equally far from their edges.
  const float y = arrow.height / 1.5f;
  leftArrow = CMenuButton::getNewMenuButton(kLeftArrowTag, ButtonLeft, click, this,
                                            &MenuContentLayer::menuArrowCallBack,
                                            engine::Vec2(arrow.width / 1.5f, y));
  rightArrow = CMenuButton::getNewMenuButton(
      kRightArrowTag, ButtonRight, click, this, &MenuContentLayer::menuArrowCallBack,
      engine::Vec2(static_cast<float>(visibleWidth - arrow.width / 1.5), y));
  arrowMenu = engine::Menu::createWithArray({leftArrow, rightArrow});
  arrowMenu->setPosition(engine::Vec2(0, 0));
  addChild(arrowMenu, 2, kArrowMenuTag);
}

void MenuContentLayer::pauseOn() {
  if (arrowMenu) arrowMenu->pause();
  if (!carousel) return;
  carousel->setScrollEnabled(false);
  // Tilt is touched only while the setting is on, so pauseOff cannot switch it on for a player who
  // turned the accelerometer off. The setting is read afresh on both calls.
  if (accelerometerSetting()) carousel->setTiltEnabled(false);
}

void MenuContentLayer::pauseOff() {
  if (arrowMenu) arrowMenu->resume();
  if (!carousel) return;
  carousel->setScrollEnabled(true);
  if (accelerometerSetting()) carousel->setTiltEnabled(true);
}

void MenuContentLayer::menuArrowCallBack(engine::Ref* sender) {
  auto* button = dynamic_cast<CMenuButton*>(sender);
  // Senders of another type are ignored, since the direction is read from the button's own tag.
  if (!button) return;
  if (button->getMenuButtonTag() == kLeftArrowTag) moveLeftByArrow();
  if (button->getMenuButtonTag() == kRightArrowTag) moveRightByArrow();
}

void MenuContentLayer::moveLeftByArrow() {
  // A negative speed means left. Scaling by the visible width keeps the push in proportion on wide
  // and narrow screens.
  if (carousel) carousel->setSpeed(static_cast<float>(-kArrowSpeedShare * visibleWidth));
}

void MenuContentLayer::moveRightByArrow() {
  if (carousel) carousel->setSpeed(static_cast<float>(kArrowSpeedShare * visibleWidth));
}

void MenuContentLayer::onExit() {
  unscheduleAllCallbacks();
  setTouchEnabled(false);
  // The pointers are cleared before the children go, so a late pauseOn, pauseOff or arrow call
  // meets null and does nothing instead of reaching a removed node.
  carousel = nullptr;
  arrowMenu = nullptr;
  leftArrow = nullptr;
  rightArrow = nullptr;
  removeAllChildren(true);
  LayerColor::onExit();
}
