/*
 * Turns a colour number into the sprite and burst settings of one balloon, by looking up a fixed
 * table. A new holder has no sprite until initColor has run, so that call must come before the
 * sprite is used.
 */
#include "puzzle/Baloon.h"

#include <array>

#include "engine/base/Log.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

struct BalloonColour {
  const char* frame;
  const char* particles;
  engine::Color4F start;
  engine::Color4F end;
};

constexpr std::size_t kBlue = 5;

// The row number is the colour number, so 2 is red. Adding or moving a row means adjusting
// kColourCount and kBlue too: a missing row would leave null names.
const std::array<BalloonColour, Baloon::kColourCount> kColours = {{
    {"Yellow_ball.png", "Yellow.png", {255, 245, 121, 1}, {239, 215, 67, 1}},
    {"Orange_ball.png", "Orange.png", {255, 195, 83, 1}, {231, 154, 13, 1}},
    {"Red_ball.png", "Red.png", {250, 76, 69, 1}, {221, 31, 23, 1}},
    {"Green_ball.png", "Green.png", {149, 237, 86, 1}, {83, 179, 14, 1}},
    {"Purple_ball.png", "Purple.png", {220, 86, 233, 1}, {142, 44, 152, 1}},
    {"Blue_ball.png", "Blue.png", {119, 199, 252, 1}, {22, 113, 210, 1}},
}};

}  // namespace

Baloon* Baloon::create() {
  auto* holder = new Baloon();
  return finishCreate(holder, holder->init());
}

Baloon::~Baloon() {
  engine::log("Baloon", "Baloon ~Baloon()");
}

void Baloon::initColor(int colour) {
  auto* frames = engine::SpriteFrameCache::getInstance();
  frames->addSpriteFramesWithFile(kSheetPlist, kSheetTexture);
  balloonScale = 1.5f;
  // The range check comes before the lookup; -1 or 6 would otherwise index outside the table.
  const bool known = colour >= 0 && colour < kColourCount;
  const BalloonColour& chosen = kColours[known ? static_cast<std::size_t>(colour) : kBlue];
  particleFile = chosen.particles;
  startColor = chosen.start;
  endColor = chosen.end;
  sprite = engine::Sprite::createWithSpriteFrameName(chosen.frame);
}
