#pragma once

#include <string>
#include <vector>

#include "Picture.h"
#include "engine/base/Value.h"

namespace assets {

// Frames packed into one texture, described by a property list in the TexturePacker layout
// (format 2): "frames" maps each frame name to {"frame", "offset", "rotated", "sourceColorRect",
// "sourceSize"} and "metadata" holds {"format", "size", "textureFileName"}. Frames are stored
// whole (not trimmed, not rotated), so a frame's size is its picture's size.
//
//   SpriteSheet sheet;
//   sheet.add("Left_0.png", arrow);
//   SpriteSheet::Packed packed = sheet.pack("Buttons.png");
class SpriteSheet {
 public:
  void add(std::string name, Picture picture);
  bool empty() const { return frames_.empty(); }
  // Lays the frames side by side in one shelf, so the texture is no taller than its tallest frame
  // (a screen that places a picture by its sheet's texture height needs that).
  void packInOneRow() { oneRow_ = true; }

  struct Packed {
    Picture texture;
    engine::ValueMap plist;
  };
  // Packs the frames in shelves, tallest first (ties keep the order of adding), two pixels apart.
  Packed pack(const std::string& textureFileName) const;

 private:
  struct Frame {
    std::string name;
    Picture picture;
  };
  std::vector<Frame> frames_;
  bool oneRow_ = false;
};

}  // namespace assets
