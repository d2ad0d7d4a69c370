#pragma once

#include "Pack.h"

namespace assets {

// Every part of the pack, each writing its own files.
void writeTexts(Pack& pack);          // music.plist, language files, fonts
void writeSounds(Pack& pack);         // the sound files music.plist names
void writeInterface(Pack& pack);      // buttons, gate, settings, logo, More Games, promotions, edition
void writeEffects(Pack& pack);        // particle and effect pictures, balloons, prize boxes, hint hand
void writeLevels(Pack& pack);         // menu.plist, categories, levels and their sheets
void writeCars(Pack& pack);           // the prize car models and their part sheets
void writePrizeScreens(Pack& pack);   // gift box, prize loading and collection screens
void writeSampleEdition(Pack& pack);  // an edition for --sample-edition, where no screen looks

// The parts write files of their own, so they are drawn side by side.
inline void writeWholePack(Pack& pack) {
  std::vector<std::function<bool()>> parts;
  for (void (*part)(Pack&) : {writeTexts, writeSounds, writeInterface, writeEffects, writeLevels, writeCars,
                              writePrizeScreens, writeSampleEdition}) {
    parts.push_back([part, &pack] {
      part(pack);
      return true;
    });
  }
  sideBySide(parts);
}

}  // namespace assets
