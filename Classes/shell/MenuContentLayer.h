#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/LayerColor.h"
#include "shell/CustomMenu.h"

namespace engine {
class Menu;
}
class CMenuButton;

// The screen-wide layer that holds one carousel (CustomMenu) and its two arrow buttons. Screens
// build their items and hand them over; they use only this class and the item factory.
//
//   auto* content = MenuContentLayer::layer(items);
//   screen->addChild(content, 1, kCarouselLayerTag);
//   content->pauseOn();   // while an overlay is shown
class MenuContentLayer : public engine::LayerColor {
 public:
  static constexpr int kCarouselTag = 1001;
  static constexpr int kArrowMenuTag = 5;
  static constexpr int kLeftArrowTag = 2;
  static constexpr int kRightArrowTag = 4;
  // Each arrow press sets the inertia to this share of the visible width.
  static constexpr double kArrowSpeedShare = 0.03;

  // Null when the layer cannot be built.
  static MenuContentLayer* layer(const std::vector<CustomMenuItem*>& items);
  ~MenuContentLayer() override;

  const char* kindName() const override { return "MenuContentLayer"; }

  // --- Pausing ----------------------------------------------------------------------------
  // Stops the arrows, touches on the strip and (with "accelerometerOn") new tilt samples; the
  // inertia and the last tilt speed go on.
  void pauseOn();
  void pauseOff();

  // --- Arrows -----------------------------------------------------------------------------
  // Button tag 2 moves left, tag 4 right.
  void menuArrowCallBack(engine::Ref* sender);
  void moveLeftByArrow();
  void moveRightByArrow();

  CustomMenu* getCarousel() const { return carousel.get(); }

  void onExit() override;

 protected:
  MenuContentLayer() = default;
  virtual bool initWithItems(const std::vector<CustomMenuItem*>& items);

 private:
  void addArrows();

  engine::RefPtr<CustomMenu> carousel;
  double visibleWidth = 0;
  double visibleHeight = 0;
  CMenuButton* leftArrow = nullptr;   // owned by arrowMenu
  CMenuButton* rightArrow = nullptr;  // owned by arrowMenu
  engine::Menu* arrowMenu = nullptr;  // a child
};
