#pragma once

#include "engine/scene/MenuItem.h"

namespace engine {
class Layer;
class Menu;
}  // namespace engine

// The two corners the main menu and the level menu of one category share: the edition picture
// with its tappable item, and the row of five prize boxes along the bottom.
//
//   MenuExtras::addEditionItem(*this, [this](engine::Ref* sender) { menuCallback(sender); });
//   MenuExtras::loadPrizeBoxes();
//   addChild(MenuExtras::prizeBoxMenu(handler), kZBoxes, kTagPrizeBoxMenu);
class MenuExtras {
 public:
  static constexpr int kTagEditionMenu = 12;
  static constexpr int kZEditionMenu = 2;
  static constexpr int kTagEditionItem = 999;
  static constexpr const char* kColouredBox = "PrizeBoxColor.png";
  static constexpr const char* kGreyBox = "PrizeBoxGray.png";
  static constexpr int kPrizeBoxCount = 5;
  static constexpr float kPrizeBoxRowY = 40;

  // Only with an edition stored: its child photo (z 0) on `screen`, and over it, in a menu (z 2,
  // tag 12), an empty item of the photo's size (tag 999) that takes the taps, both scaled to at
  // most a sixth of the visible width and a quarter of its height, their lower-left corner at
  // (window width / 20, window height * 7 / 10). False when nothing was added.
  static bool addEditionItem(engine::Layer& screen, engine::MenuItem::Callback handler);

  // Puts both box pictures into the texture cache.
  static void loadPrizeBoxes();
  // The box row: the first "StarsCount" boxes coloured and the rest grey, five in all, centred in
  // the visible width with their centres 40 points above the bottom, in a menu at (0, 0).
  static engine::Menu* prizeBoxMenu(const engine::MenuItem::Callback& handler);
};
