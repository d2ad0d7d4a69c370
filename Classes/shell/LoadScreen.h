#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/LayerColor.h"
#include "shell/SceneEnum.h"

class NetConnector;
namespace engine {
class Texture2D;
}

// The first screen of every start: the logo (the edition's logo when one is stored) with two small
// labels, shown for at least 3 s while the start-up jobs run: the promotional-ad feed starts, the
// stored edition (if any) is checked for newer content and brought up to date, and three main-menu
// textures load in the background. Once the 3 s, the textures and the update work are all over, it
// hands over to the main menu, exactly once.
//
//   auto* scene = engine::Scene::create();
//   scene->addChild(LoadScreen::create(SceneMain));
//   engine::Director::getInstance()->runWithScene(scene);
class LoadScreen : public engine::LayerColor {
 public:
  static constexpr int kTagLogo = 1;
  static constexpr int kTagBrandBackdrop = 11022;
  static constexpr float kLogoSeconds = 3.0f;
  static constexpr float kPollSeconds = 0.5f;
  static constexpr int kMenuTextureCount = 3;
  static constexpr const char* kFont = "fonts/Teslic Document Cyr Normal.ttf";
  // The game maker's web address, shown in the left label.
  static constexpr const char* kMakerWebAddress = "www.brimvale.by";

  // --- Making -----------------------------------------------------------------------------
  static LoadScreen* create(SceneEnum kind);
  // The same, handing `menuOffset` to the main menu.
  static LoadScreen* create(SceneEnum kind, int menuOffset);
  // A plain black screen with a blinking "Loading..." label.
  static LoadScreen* create();
  ~LoadScreen() override;

  const char* kindName() const override { return "LoadScreen"; }

  // --- Start-up jobs and the hand-over ----------------------------------------------------
  // Starts the jobs; runs when the screen has entered the stage.
  void loadStartScene();
  // Opens the main menu in place of this screen.
  void startHelloWord();
  // The 3 s minimum.
  void logoTimer(float dt);
  // The polls of the update check and of the download it may start.
  void checkUpdate(float dt);
  void waitForDownload(float dt);
  // One menu texture reported (null when it could not be loaded).
  void logoCallBack(engine::Texture2D* texture);
  // The edition backup around a download.
  void createBackUp();
  void deleteBackUp();
  void loadScene(SceneEnum kind);
  void loadCashForGameScene();

  void onEntryFinished() override;
  void onExit() override;

  // The scale of an edition logo: shrunk only when it overflows the visible area both ways, and
  // then by the larger of the two factors.
  static float editionLogoScale(const engine::Size& logo, const engine::Size& visible);

  // --- Inspection -------------------------------------------------------------------------
  NetConnector* getConnector() const { return connector; }
  bool isTexturesLoaded() const { return texturesLoaded; }
  bool isLogoTimeElapsed() const { return logoTimeElapsed; }
  bool isUpdateDone() const { return updateDone; }
  int getMenuOffset() const { return menuOffset; }
  SceneEnum getSceneKind() const { return sceneKind; }

 protected:
  LoadScreen() = default;
  bool initWithKind(SceneEnum kind);
  bool init() override;
  // Empties the texture cache and starts the three asynchronous loads, each reporting to
  // logoCallBack.
  virtual void loadMenuTextures();

 private:
  void addSplash();
  void addLabels();
  void startUpdateCheck();
  static void decodeMenuPicturesAhead();
  // Hands over when every job has ended.
  void testGate();

  NetConnector* connector = nullptr;
  bool ownsConnector = false;
  SceneEnum sceneKind = SceneStart;
  int loadedTextureCount = 0;
  int expectedTextureCount = kMenuTextureCount;
  int menuOffset = 0;
  bool texturesLoaded = false;
  bool logoTimeElapsed = false;
  bool updateDone = false;
  bool handedOver = false;
};
