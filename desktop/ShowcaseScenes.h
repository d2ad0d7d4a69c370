#pragma once

namespace engine {
class Scene;
}

// First scenes for `mossberry --open` that put a widget or screen on show which no road of the game
// opens: each stands on the first category's background, made from the asset pack's catalogue.
//
//   {"banner", "the animated sibling-game banner", ShowcaseScenes::banner},   // a ScreenOpeners row
class ShowcaseScenes {
 public:
  // The tag of the control button in its scroll view.
  static constexpr int kTagControlButton = 1;

  // The animated sibling-game banner at the top of the screen. Nothing on the scene pauses, so the
  // banner is made with no parent kind.
  static engine::Scene* banner();
  // The loading screen of the first level of the first category, which then opens its play screen.
  static engine::Scene* loading();
  // The prize-box strip twice: horizontal, hanging from the top centre, and vertical, right of the
  // left edge.
  static engine::Scene* boxStrip();
  // A scrolling column of game pictures with a control button at its top; each tap on the button
  // shows the count on its title and logs "the control button fired: N".
  static engine::Scene* controlButton();
};
