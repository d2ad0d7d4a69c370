#pragma once

#include "engine/scene/LayerColor.h"
#include "shell/DoActionLayer.h"

namespace engine {
class Ref;
}
class SolveEquationWindow;

// The settings screen: sound and music together, tilt scrolling of the carousel, the prize
// collection, a back button to the main menu, and behind the parents' gate the maker's three
// social pages and the game's own store page. Every change of a setting is flushed at once. While
// the screen is shown the host shows its banner ad and its "+1" button.
//
//   auto* scene = engine::Scene::create();
//   scene->addChild(SettingsLayer::getSLayer());
//   engine::Director::getInstance()->replaceScene(scene);
class SettingsLayer : public engine::LayerColor, public DoActionLayer {
 public:
  // Tags of the menu, the gate and the buttons.
  static constexpr int kTagMenu = 5;
  static constexpr int kTagGate = 500;
  static constexpr int kTagBack = 1;
  static constexpr int kTagSound = 2;
  static constexpr int kTagTilt = 4;
  static constexpr int kTagPrizes = 5;
  static constexpr int kTagFacebook = 22;
  static constexpr int kTagTwitter = 23;
  static constexpr int kTagVk = 24;
  static constexpr int kTagRate = 25;
  static constexpr int kRateStorePage = 6;
  static constexpr float kMusicVolume = 0.07f;

  // The maker's pages the social buttons open.
  static constexpr const char* kFacebookPage = "https://www.facebook.com/brimvalegames";
  static constexpr const char* kTwitterPage = "https://twitter.com/brimvalegames";
  static constexpr const char* kVkPage = "https://vk.com/brimvalegames";

  static SettingsLayer* getSLayer();
  const char* kindName() const override { return "SettingsLayer"; }

  // The handler of every button, by the sender's tag.
  void settingsMenuCallBack(engine::Ref* sender);

  // The gate's verdict: a true one opens the page of a social or rating tag.
  void doAction(bool verdict, int actionTag) override;
  // The buttons stop while the gate is shown.
  void pauseOn() override;
  void pauseOff() override;

  void onEntryFinished() override;
  void onExit() override;

  bool getSoundOn() const { return isSoundOn; }
  bool getMusicOn() const { return isMusicOn; }
  bool getAccelerometerOn() const { return isAccelerometerOn; }
  SolveEquationWindow* getGate() const { return gate; }

 protected:
  SettingsLayer() = default;
  bool init() override;

 private:
  void addBackground();
  void addMenu();
  void toggleSound();
  void toggleTilt();
  void openPrizes();
  void goBack(engine::Ref* sender);
  void askGate(int actionTag);
  void setMenuPaused(bool paused);

  bool isMusicOn = false;
  bool isSoundOn = false;
  bool isAccelerometerOn = false;
  SolveEquationWindow* gate = nullptr;  // a child (z 500, tag 500)
};
