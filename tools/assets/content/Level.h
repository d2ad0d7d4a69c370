#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Pack.h"
#include "Painter.h"
#include "SpriteSheet.h"
#include "engine/base/Value.h"

namespace assets {

// One region of a level's finished picture that becomes one puzzle part. The pixels of the picture
// go to the first cut (in order) whose region holds their centre and whose `except` does not; the
// cut with an empty region takes every pixel no other cut took.
struct Cut {
  Cut(Path region, std::string swapGroup = {}, Path except = {})
      : region(std::move(region)), swapGroup(std::move(swapGroup)), except(std::move(except)) {}

  Path region;
  std::string swapGroup;  // parts with the same group may take each other's places
  Path except;            // left to the later cuts
  bool takes(Vec2 point) const {
    return region.contains(point) && (except.empty() || !except.contains(point));
  }
};

class LevelKit;

// A level: its finished picture, how it is cut into parts, and its animation list.
struct LevelDesign {
  std::string name;  // the level name L: every file and frame name of the level starts with it
  int width = 0;     // picture size in pixels (even, so part centres fall on whole pixels)
  int height = 0;
  std::function<void(Painter&)> draw;
  std::vector<Cut> cuts;  // part NN is cuts[NN - 1]
  std::function<void(LevelKit&)> animate;
};

// What an animation description may add to its level: frames in the level sheet, loose pictures
// beside the level files, and the entries of Lanim.plist.
class LevelKit {
 public:
  LevelKit(const LevelDesign& level, SpriteSheet& sheet, Pack& pack, std::string folder);

  const std::string& name() const { return level_.name; }
  int width() const { return level_.width; }
  int height() const { return level_.height; }

  // A point of the picture given in its pixels (y down) as the level files measure it: from the
  // picture's lower-left corner, y up.
  engine::Value x(float pictureX) const;
  engine::Value y(float pictureY) const;

  // Adds the frame L + `suffix` (such as "headwheel_01.png"), `width` x `height`, holding `draw`
  // made in the picture's own coordinates with `centre` at the middle of the frame.
  void frame(const std::string& suffix, Vec2 centre, int width, int height,
             const std::function<void(Painter&)>& draw);
  // A loose picture file beside the level files, named `file`.
  void picture(const std::string& file, const Picture& picture);

  engine::ValueMap& anim() { return anim_; }

 private:
  const LevelDesign& level_;
  SpriteSheet& sheet_;
  Pack& pack_;
  std::string folder_;
  engine::ValueMap anim_;
};

// The level's files in `folder`: the sheet (silhouette, finished picture, parts and animation
// frames), the parts table and the animation list. Returns the finished picture (for its icon).
Picture writeLevel(Pack& pack, const std::string& folder, const LevelDesign& level);

// The 852 x 640 layout the parts table is measured in.
inline constexpr int kLayoutWidth = 852;
inline constexpr int kLayoutHeight = 640;

}  // namespace assets
