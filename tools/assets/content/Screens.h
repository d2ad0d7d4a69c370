#pragma once

#include "Pack.h"

namespace assets {

// Full-screen pictures are this wide: they cover the 852-point design width and every wider screen
// the game keeps, up to 21:9 (1494 points).
inline constexpr int kScreenWidth = 1500;
inline constexpr int kScreenHeight = 640;

// Backgrounds and logo pictures of the screens (logo, menu, settings, edition).
void writeScreenPictures(Pack& pack);
// The More Games screen, the promotional card, the sibling-game items and the animated banner.
void writePromotions(Pack& pack);

}  // namespace assets
