#pragma once

#include <string>

#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

enum StarPositionEnum {
  StarPositionBelow = 0,
  StarPositionAbove = 1,
  StarPositionRight = 2,
  StarPositionLeft = 3,
  StarPositionCenter = 4,
};

enum StarAligmentEmun {
  StarAligmentHorizontal = 0,  // boxes side by side, left to right
  StarAligmentVertical = 1,    // boxes stacked upwards
};

// The five prize boxes of the star count ("StarsCount") drawn into one picture, a horizontal or a
// vertical strip: the first boxes coloured, one per star, the rest gray. The strip is placed by a
// point: below it (its top edge on the point), above it, right or left of it, or centred on it.
// The layer itself is transparent and window-sized.
//
//   addChild(StarLayer::LayerCreator("", 426, 600, StarPositionBelow, StarAligmentHorizontal));
class StarLayer : public engine::LayerColor {
 public:
  static constexpr int kBoxCount = 5;
  static constexpr const char* kColourBox = "PrizeBoxColor.png";
  static constexpr const char* kGrayBox = "PrizeBoxGray.png";
  static constexpr const char* kStarsCountKey = "StarsCount";
  static constexpr int kStripTag = 1;

  // `text` is kept and not shown.
  static StarLayer* LayerCreator(const std::string& text, float x, float y, StarPositionEnum placement,
                                 StarAligmentEmun alignment);

  const char* kindName() const override { return "StarLayer"; }
  void onExit() override;

  // The strip's picture, child of the layer (tag kStripTag); null when the box pictures are missing.
  engine::Sprite* getStrip() const;

 protected:
  bool init() override;

 private:
  StarLayer() = default;
  engine::Sprite* drawStrip() const;
  engine::Vec2 stripPosition(const engine::Size& strip) const;

  float pointX = 0;
  float pointY = 0;
  StarPositionEnum placement = StarPositionBelow;
  StarAligmentEmun alignment = StarAligmentHorizontal;
  std::string text;
};
