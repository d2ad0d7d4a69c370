#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"

// What one balloon of the reward looks like: its picture and the picture and colours of its pop
// burst, for one of six colours. The holder itself is never shown; its `sprite` is.
//
//   auto* holder = Baloon::create();
//   holder->initColor(2);                  // red
//   layer->addChild(holder->sprite.get());
class Baloon : public engine::Sprite {
 public:
  static constexpr int kColourCount = 6;
  static constexpr const char* kSheetPlist = "balloons.plist";
  static constexpr const char* kSheetTexture = "balloons.png";

  static Baloon* create();
  ~Baloon() override;

  const char* kindName() const override { return "Baloon"; }

  // Loads the balloon sheet and takes the colour's pictures and burst colours; an index outside
  // 0 to 5 gives blue. `sprite` stays null when the sheet lacks the frame.
  void initColor(int colour);

  engine::RefPtr<engine::Sprite> sprite;
  // Burst colours, passed to the particles as they stand (components on the 0-255 scale).
  engine::Color4F startColor;
  engine::Color4F endColor;
  std::string particleFile;
  float balloonScale = 1.5f;

 protected:
  Baloon() = default;
};
