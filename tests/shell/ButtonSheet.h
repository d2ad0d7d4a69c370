/*
 * Builds a button sprite sheet in a test's temporary folder: a plist of frame rectangles and one
 * evenly filled PNG, with the frames side by side in a single row.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/platform/Image.h"
#include "engine/platform/Plist.h"
#include "support/TemporaryFolder.h"

namespace shelltest {

// Writes "hd/buttons/Buttons.plist" and its texture below `folder`: every frame the picture-button
// kinds name, each 60 x 45, except those in `left out`.
inline void writeButtonSheet(const testsupport::TemporaryFolder& folder,
                             const std::vector<std::string>& leftOut = {}) {
  const char* names[] = {"Right_0.png",    "Right_1.png",        "Left_0.png",   "Left_1.png",
                         "btnExit.png",    "btnExitPressed.png", "Exit2_0.png",  "Exit2_1.png",
                         "Settings_0.png", "Settings_1.png",     "Replay_0.png", "Replay_1.png",
                         "Cup_0.png",      "Cup_1.png",          "Pause_0.png",  "Pause_1.png",
                         "Play_0.png",     "Play_1.png",         "Play2_0.png",  "Play2_1.png"};
  engine::ValueMap frames;
  float x = 0;
  for (const char* name : names) {
    bool skip = false;
    for (const std::string& left : leftOut) skip = skip || left == name;
    if (!skip) frames.set(name, engine::ValueMap{{"x", x}, {"y", 0}, {"width", 60}, {"height", 45}});
    // The position moves on for a left-out frame too, so the others keep their rectangles and a
    // gap stays in the row.
    x += 60;
  }
  engine::ValueMap sheet{{"frames", frames}, {"metadata", engine::ValueMap{{"format", 0}}}};
  folder.write("hd/buttons/Buttons.plist", engine::Plist::serialize(engine::Value(sheet)));
  // Twenty names, 60 pixels each, give the width of 1200; a further name needs this size and the
  // one passed to writePng raised. RGBA takes four bytes per pixel.
  std::vector<std::uint8_t> rgba(1200 * 45 * 4, 180);
  engine::Image::writePng(folder / "hd/buttons/Buttons.png", rgba, 1200, 45);
}

}  // namespace shelltest
