#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/scene/LayerColor.h"
#include "prizes/VariationStruct.h"
#include "shell/ScenePrizeEnum.h"

#include "shell/SceneParametrs.h"

// The screen between every road into the prize collection and the collection itself. Over a
// background with a vertical progress bar it gathers the stored cars: it lists the won models at
// entry, then every 0.5 s gathers one model (loads its small sheets and makes one VariationStruct
// per stored entry), the bar growing with every car; one tick after the last model it hands the
// list to the collection screen. The main-menu kind shows a blinking "Loading..." and opens the
// main menu.
//
//   scene->addChild(LoadPrize::create(params, ScenePrizeCollection));
//   Director::getInstance()->replaceScene(scene);
class LoadPrize : public engine::LayerColor {
 public:
  enum ChildTag {
    kBackgroundTag = 1,  // also the "Loading..." text
    kBarFrameTag = 12,
    kBarTag = 13,
    kRaysTag = 14,
  };
  static constexpr float kTick = 0.5f;

  static LoadPrize* create(const SceneParametrs* params, ScenePrizeEnum kind);
  // Only the black layer and the "Loading..." text; nothing uses it.
  static LoadPrize* create();

  const char* kindName() const override { return "LoadPrize"; }
  // Adds "prizeKind", "totalEntries", "gatheredEntries" and "progress".
  void describe(engine::ValueMap& fields) const override;

  void onEntryFinished() override;
  void onExit() override;

  // --- Gathering ------------------------------------------------------------------------------
  void loadScene(ScenePrizeEnum kind);
  // Lists the won models and counts their entries.
  void generateAtributesToLoad();
  // Gathers the model at `modelIndex`.
  void generateElementBackGround();
  void loadMainScene();
  // The 0.5 s tick.
  void tick(float dt);

  // --- Kept in the class, called by nothing ---------------------------------------------------
  // Gathers one entry per call instead of one model.
  void generateElement();
  void loadStartScene();
  void loadTimer(float dt);
  void loadTextures();
  void loadCallBack(engine::Ref* texture);

  const std::vector<VariationStruct>& getCars() const { return cars; }
  float getProgress() const { return progress; }
  // The bar's percentage; 0 without a bar.
  float getBarPercentage() const;

 protected:
  LoadPrize() = default;
  bool initWithKind(const SceneParametrs* params, ScenePrizeEnum kind);
  bool initLoadingText();

 private:
  void addProgressScreen();
  void addLoadingText();
  void setBar(float percentage);
  void handOff();
  void takeCar(const std::string& model, const engine::Value& entry);
  bool gathers() const {
    return prizeKind == ScenePrizeCollection || prizeKind == ScenePrizeCollectionFromMenu;
  }

  engine::Ref* callerRef = nullptr;  // never set; handed on
  ScenePrizeEnum prizeKind = ScenePrizeCollection;
  int texturesLoaded = 0;
  int texturesExpected = 0;
  bool texturesDone = false;
  bool timerDone = false;
  engine::ValueMap gatheredModels;
  bool gatheredModelsRetained = false;
  float progressStep = 0;
  float progress = 0;
  bool bigSheetsLoaded = false;
  int totalEntries = 0;
  int gatheredEntries = 0;
  std::vector<VariationStruct> cars;
  std::string currentModelName;
  bool currentModelNameRetained = false;
  int modelIndex = 0;
  int entryIndex = 0;
  bool gathering = false;
  // A copy: the screen that handed the record over is gone once this one runs.
  std::optional<SceneParametrs> params;
  bool handedOff = false;
};
