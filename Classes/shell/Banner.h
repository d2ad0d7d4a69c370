#pragma once

#include "engine/scene/Layer.h"
#include "shell/DoActionLayer.h"

namespace engine {
class Ref;
class Sprite;
}  // namespace engine
class SolveEquationWindow;

// The small promotional card of the gift-box scene: one icon drawn at random (the game's own
// rating icon or one of the maker's other games) with a play button. It waits beyond the right
// edge of the window until `swipeLeft` slides it in; a tap on either button opens the matching
// store page in the host straight away. Its gate exists but is never shown.
//
//   Banner* card = Banner::BannerCreator();
//   scene->addChild(card);
//   ...                                  // after the scene's entry
//   card->setVisible(true);
//   card->swipeLeft();
class Banner : public engine::Layer, public DoActionLayer {
 public:
  // Tags of the children and of the buttons (a button's tag names its store page).
  static constexpr int kTagCard = 222;
  static constexpr int kTagMenu = 111;
  static constexpr int kTagRating = 0;
  static constexpr int kTagRoadsters = 1;
  static constexpr int kTagFigures = 3;
  static constexpr int kTagZipZap = 4;
  static constexpr float kSwipeSeconds = 1;
  static constexpr float kCardY = 106;

  static Banner* BannerCreator();
  const char* kindName() const override { return "Banner"; }

  // Seeds the game's random sequence with the microseconds of the time of day, then draws
  // min .. max from it.
  static int getIntRandom(int min, int max);
  // The store page of a button tag (-1 for none).
  static int storePageOf(int tag);

  // --- Sliding ----------------------------------------------------------------------------
  // Over one second, until the card's right edge meets the window's.
  void swipeLeft();
  // The card never slides out again.
  void swipeWright() {}

  // --- Buttons and the gate ---------------------------------------------------------------
  void menuCallback(engine::Ref* sender);
  void doAction(bool verdict, int actionTag) override;
  // The whole scene holding the card stops (timers, actions, every child), and the buttons too.
  void pauseOn() override;
  void pauseOff() override;

  engine::Sprite* getCard() const { return card; }

 protected:
  Banner() = default;
  bool init() override;

 private:
  void setPausedAll(bool paused);

  engine::Sprite* card = nullptr;       // a child (tag 222)
  SolveEquationWindow* gate = nullptr;  // a child, never shown
};
