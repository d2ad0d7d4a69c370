#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"

namespace engine {

// Reads the property-list layout that sprite-sheet packers write: a "frames" dictionary (frame
// name -> frame entry) and a "metadata" dictionary ("format", "textureFileName").
//
// Entry keys by "format" (no "metadata" means format 0):
//   0      "x", "y", "width", "height"; optional "offsetX", "offsetY", "originalWidth", "originalHeight"
//   1, 2   "frame" "{{x,y},{w,h}}"; optional "offset" "{x,y}", "sourceSize" "{w,h}", and in 2 "rotated"
//   3      "textureRect" "{{x,y},{w,h}}"; optional "spriteSize", "spriteOffset", "spriteSourceSize",
//          "textureRotated" and "aliases" (more names for the same frame)
// Rectangles are in texture pixels (origin top-left); the size is the upright picture's size. A
// missing original size is the rectangle's size. An entry without its rectangle, with text that is
// not a well-formed number list, or with numbers out of range is skipped with a log line.
class SpriteSheet {
 public:
  struct Frame {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
  };

  // Every well-formed frame entry, aliases included. `source` names the sheet in log lines.
  static std::vector<Frame> parseFrames(const ValueMap& sheet, const std::string& source);
  // "metadata"/"textureFileName", or "" when the sheet names no texture.
  static std::string textureFileName(const ValueMap& sheet);
  // Whether the texels the frame covers lie inside a texture of this size.
  static bool fitsTexture(const Frame& frame, int width, int height);
};

}  // namespace engine
