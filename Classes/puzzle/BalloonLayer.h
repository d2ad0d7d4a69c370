#pragma once

#include <functional>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/LayerColor.h"
#include "puzzle/Baloon.h"

struct SceneParametrs;

// The balloon reward over a finished picture: ten balloons of random colours rise one after the
// other along a swaying path, and the child pops them by touching or sliding a finger over their
// upper two thirds. When every balloon is popped or gone the reward ends the play screen: the
// fifth finished picture opens the gift box, any other the main menu at the next level. The layer
// takes every touch, so nothing under it reacts while it runs. What it needs of the play screen
// under it, the screen hands it as callbacks.
//
//   BalloonLayer* balloons = BalloonLayer::create();
//   balloons->starsCount = starsCount;
//   balloons->setPlayScreen([this] { return params.get(); },
//                           [this](engine::Ref* sender) { menuCallback(sender); });
//   playScreen->addChild(balloons, 1000);
class BalloonLayer : public engine::LayerColor {
 public:
  static constexpr int kBalloonCount = 10;
  static constexpr float kLaunchInterval = 0.55f;
  static constexpr int kStarsForPrize = 5;
  static constexpr float kBurstRise = 20;  // the burst starts this far above the balloon's centre

  // The play screen's record, read when the reward ends (null: none).
  using PlayRecord = std::function<const SceneParametrs*()>;
  // The play screen's button handler.
  using PlayButtons = std::function<void(engine::Ref* sender)>;

  static BalloonLayer* create();
  ~BalloonLayer() override;
  // The play screen under the reward: its record and its button handler.
  void setPlayScreen(PlayRecord record, PlayButtons buttons);

  const char* kindName() const override { return "BalloonLayer"; }

  // --- The reward -------------------------------------------------------------------------
  // Every 0.55 s: launches the next balloon, and ends the reward once all are popped or gone.
  void gameLogic(float dt);
  void addBalloon();
  // The end of a rise: the balloon escaped.
  void spriteMoveFinished(engine::Node* sprite);
  // Pops the first balloon whose upper two thirds hold the touch; at most one per event.
  void baloonBlast(engine::Touch* touch, engine::Event* event);
  // Opens the gift-box scene.
  void showPrize(float dt);
  // Hands the sender to the play screen's back-button handler.
  void updateGame(engine::Ref* sender);
  // Opens the main menu the way the end of the reward does.
  void menuCallback(engine::Ref* sender);

  bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
  void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
  void onExit() override;

  // --- State ------------------------------------------------------------------------------
  int poppedCount = 0;
  // "StarsCount" after the completion that started the reward, 1 to 5.
  int starsCount = 0;
  // Holders of the balloons still rising, in launch order.
  std::vector<engine::RefPtr<Baloon>> balloons;
  float riseTime = 10.0f;
  int sway = 45;
  int launchedCount = 0;
  int escapedCount = 0;

  // Whether the reward has ended (it ends once, opening one successor screen).
  bool hasEnded() const { return ended; }

 protected:
  BalloonLayer() = default;
  bool init() override;

 private:
  void endReward();
  void openMainMenu();
  // The play screen's record; null when no play screen was given.
  const SceneParametrs* playParams() const;

  bool ended = false;
  PlayRecord playRecord;
  PlayButtons playButtons;
};
