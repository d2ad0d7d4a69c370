#pragma once

#include <optional>
#include <string>

#include "engine/scene/Layer.h"
#include "shell/SceneParametrs.h"

// The screen of a won prize, opened by the balloon reward after every fifth finished picture. In
// this build it shows nothing yet: it only notes that it was opened, so the road to it can be
// followed.
//
//   PrizeLayer* prize = PrizeLayer::PrizeCreator("", &params);
//   prize->levelsPlist = params.levelsPlist;
class PrizeLayer : public engine::Layer {
 public:
  // The text is not used. The layer keeps its own copy of the record: the screen that hands it
  // over is gone once this one runs.
  static PrizeLayer* PrizeCreator(const char* text, SceneParametrs* params);

  const char* kindName() const override { return "PrizeLayer"; }

  // Logs "PrizeLayer opened" and counts the opening.
  void onEnter() override;

  // The record given at creation; null when none was given.
  const SceneParametrs* getParams() const { return params ? &*params : nullptr; }

  // How many prize screens have entered the stage since the process started.
  static int openedCount() { return openings; }

  // Of the finished level, kept unread.
  std::string levelsPlist;
  std::string levelName;

 protected:
  PrizeLayer() = default;
  bool initWithParams(SceneParametrs* record);

 private:
  std::optional<SceneParametrs> params;
  static int openings;
};
