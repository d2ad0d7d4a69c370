/*
 * Collects named pictures and lays them out in one texture, along with a property list saying
 * where each one ended up. A first pass picks a sheet width and gives each frame a place on a
 * shelf; a second pass draws the frames there and writes their entries from the same places, so
 * texture and list agree. Packing leaves the stored frames alone, and the one-row choice counts
 * only if made before it.
 */
#include "SpriteSheet.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

#include "engine/base/StringFormat.h"

namespace assets {

namespace {

constexpr int kGap = 2;

std::string sizeText(int width, int height) {
  return engine::formatString("{%d,%d}", width, height);
}

std::string rectText(int x, int y, int width, int height) {
  return "{{" + std::to_string(x) + "," + std::to_string(y) + "}," + sizeText(width, height) + "}";
}

}  // namespace

void SpriteSheet::add(std::string name, Picture picture) {
  // Names become keys of the "frames" map, where a second entry would replace the first.
  for (const Frame& frame : frames_) {
    if (frame.name == name) throw std::logic_error("frame added twice: " + name);
  }
  frames_.push_back({std::move(name), std::move(picture)});
}

SpriteSheet::Packed SpriteSheet::pack(const std::string& textureFileName) const {
  std::vector<std::size_t> order(frames_.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return frames_[a].picture.height() > frames_[b].picture.height();
  });
  long area = 0;
  int widest = 1, row = 0;
  for (const Frame& frame : frames_) {
    area += static_cast<long>(frame.picture.width() + kGap) * (frame.picture.height() + kGap);
    widest = std::max(widest, frame.picture.width() + kGap);
    row += frame.picture.width() + kGap;
  }
  // The 15% extra allows for unfilled shelf ends, and the widest frame is the lower limit, so any
  // frame fits on an empty shelf. Frames of 30x20 and 10x8 give an area of 824, a root of 31 and a
  // width of 32.
  int sheetWidth = oneRow_ ? row : std::max(widest, static_cast<int>(std::ceil(std::sqrt(area * 1.15))));
  sheetWidth = (sheetWidth + 3) / 4 * 4;

  struct Place {
    int x, y;
  };
  std::vector<Place> places(frames_.size());
  int x = 0, y = 0, shelf = 0;
  for (std::size_t index : order) {
    const Picture& picture = frames_[index].picture;
    // The last frame of a shelf needs no gap on its right, so only its own width is tested.
    if (x + picture.width() > sheetWidth) {
      x = 0;
      y += shelf + kGap;
      shelf = 0;
    }
    places[index] = {x, y};
    x += picture.width() + kGap;
    shelf = std::max(shelf, picture.height());
  }
  int sheetHeight = (y + shelf + 3) / 4 * 4;

  // Without frames the height would be 0; 4 is the minimum.
  Packed packed{Picture(sheetWidth, std::max(sheetHeight, 4)), {}};
  engine::ValueMap frames;
  for (std::size_t i = 0; i < frames_.size(); ++i) {
    const Picture& picture = frames_[i].picture;
    packed.texture.draw(picture, places[i].x, places[i].y);
    engine::ValueMap entry;
    entry["frame"] = rectText(places[i].x, places[i].y, picture.width(), picture.height());
    entry["offset"] = "{0,0}";
    entry["rotated"] = false;
    entry["sourceColorRect"] = rectText(0, 0, picture.width(), picture.height());
    entry["sourceSize"] = sizeText(picture.width(), picture.height());
    frames[frames_[i].name] = std::move(entry);
  }
  engine::ValueMap metadata;
  metadata["format"] = 2;
  metadata["size"] = sizeText(packed.texture.width(), packed.texture.height());
  metadata["textureFileName"] = textureFileName;
  packed.plist["frames"] = std::move(frames);
  packed.plist["metadata"] = std::move(metadata);
  return packed;
}

}  // namespace assets
