#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "content/Level.h"
#include "content/Sounds.h"
#include "engine/base/StringFormat.h"

namespace assets {

namespace {

using engine::Value;
using engine::ValueMap;

// Where resting parts wait: two columns beside the silhouette, three rows each. Each part rests
// scaled down to fit a kRestWidth x kRestHeight box, and takes touches up to 25 points (at most)
// around it. The play screen's edition picture stands above the left column from 7/10 of the screen
// height up, so the top row keeps its touch margin below that, and a tap on the picture never grabs
// a part; the right column has the same rows, well below the back button.
constexpr float kRestWidth = 180, kRestHeight = 120;
constexpr float kTouchMargin = 25;
constexpr float kEditionPictureBottom = kLayoutHeight * 7 / 10.f;
constexpr float kTopRow = kEditionPictureBottom - 8 - kTouchMargin - kRestHeight / 2;
constexpr float kBottomRow = 20 + kRestHeight / 2;
constexpr float kMiddleRow = (kTopRow + kBottomRow) / 2;
const Vec2 kRestPlaces[6] = {{105, kTopRow},    {747, kTopRow},    {105, kMiddleRow},
                             {747, kMiddleRow}, {105, kBottomRow}, {747, kBottomRow}};
// Which of the places the parts of an n-part level take, in part order.
const std::vector<std::vector<int>> kPlacesFor = {
    {}, {2}, {0, 3}, {0, 3, 4}, {0, 1, 4, 5}, {0, 1, 2, 4, 5}, {0, 1, 2, 3, 4, 5}};

// The part every pixel of the finished picture belongs to (-1 for transparent pixels).
std::vector<int> assignParts(const LevelDesign& level, const Picture& complete) {
  std::vector<int> owner(static_cast<std::size_t>(level.width) * level.height, -1);
  int rest = -1;
  for (std::size_t i = 0; i < level.cuts.size(); ++i) {
    if (level.cuts[i].region.empty()) rest = static_cast<int>(i);
  }
  if (rest < 0) throw std::logic_error(level.name + ": no cut takes the rest of the picture");
  for (int y = 0; y < level.height; ++y) {
    for (int x = 0; x < level.width; ++x) {
      if (complete.alphaAt(x, y) <= 0.f) continue;
      int part = rest;
      for (std::size_t i = 0; i < level.cuts.size(); ++i) {
        if (!level.cuts[i].region.empty() && level.cuts[i].takes({x + 0.5f, y + 0.5f})) {
          part = static_cast<int>(i);
          break;
        }
      }
      owner[static_cast<std::size_t>(y) * level.width + x] = part;
    }
  }
  return owner;
}

// The shadow the parts are dropped into: the picture's shape in an opaque blue-grey, so that no
// scenery shows through it as if it belonged to the picture, outlined and with the cut lines drawn
// darker so the child sees where each part goes.
Picture silhouette(const LevelDesign& level, const Picture& complete, const std::vector<int>& owner) {
  Picture out(level.width, level.height);
  const Color4F shadow = rgb(0x6a7aa0), line = rgb(0x2e3a57);
  for (int y = 0; y < level.height; ++y) {
    for (int x = 0; x < level.width; ++x) {
      float alpha = complete.alphaAt(x, y);
      if (alpha <= 0.f) continue;
      int part = owner[static_cast<std::size_t>(y) * level.width + x];
      bool border = false;
      for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        int nx = x + dx, ny = y + dy;
        bool outside = nx < 0 || ny < 0 || nx >= level.width || ny >= level.height;
        int other = outside ? -1 : owner[static_cast<std::size_t>(ny) * level.width + nx];
        if (other != part) border = true;
      }
      Color4F c = border ? line : shadow;
      float a = alpha;
      out.set(x, y, {c.r * a, c.g * a, c.b * a, a});
    }
  }
  return out;
}

struct PartPicture {
  Picture picture;
  int left = 0, top = 0;  // where its frame lies in the finished picture
};

// The part's pixels inside a box of even width and height, so that its centre is a whole pixel.
PartPicture cutPart(const LevelDesign& level, const Picture& complete, const std::vector<int>& owner,
                    int part) {
  int minX = level.width, minY = level.height, maxX = -1, maxY = -1;
  for (int y = 0; y < level.height; ++y) {
    for (int x = 0; x < level.width; ++x) {
      if (owner[static_cast<std::size_t>(y) * level.width + x] != part) continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  if (maxX < 0) throw std::logic_error(level.name + ": part " + std::to_string(part + 1) + " is empty");
  int width = (maxX - minX + 2) / 2 * 2, height = (maxY - minY + 2) / 2 * 2;
  PartPicture out{Picture(width, height), minX, minY};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int px = minX + x, py = minY + y;
      if (px >= level.width || py >= level.height) continue;
      if (owner[static_cast<std::size_t>(py) * level.width + px] == part)
        out.picture.set(x, y, complete.at(px, py));
    }
  }
  return out;
}

std::string partKey(int number) {
  return engine::formatString("%02d", number);
}

// How much smaller a part rests than its place: a quarter step that makes it fit the rest box.
double restScale(const Picture& part) {
  double needed = std::max({1.0, part.width() / double(kRestWidth), part.height() / double(kRestHeight)});
  return std::ceil(needed * 4) / 4;
}

void checkSounds(const LevelDesign& level, const ValueMap& anim) {
  const Value* sounds = anim.find("Sounds");
  if (!sounds) return;
  for (const auto& [name, value] : sounds->asValueMap()) {
    if (name != "Loop" && !hasSound(name)) throw std::logic_error(level.name + ": unknown sound " + name);
  }
}

}  // namespace

LevelKit::LevelKit(const LevelDesign& level, SpriteSheet& sheet, Pack& pack, std::string folder)
    : level_(level), sheet_(sheet), pack_(pack), folder_(std::move(folder)) {}

Value LevelKit::x(float pictureX) const {
  return Value(static_cast<double>(pictureX));
}
Value LevelKit::y(float pictureY) const {
  return Value(static_cast<double>(level_.height - pictureY));
}

void LevelKit::frame(const std::string& suffix, Vec2 centre, int width, int height,
                     const std::function<void(Painter&)>& draw) {
  Picture picture(width, height);
  Painter painter(picture);
  painter.setOrigin(Vec2(width / 2.f, height / 2.f) - centre);
  draw(painter);
  sheet_.add(level_.name + suffix, std::move(picture));
}

void LevelKit::picture(const std::string& file, const Picture& picture) {
  pack_.png(folder_ + file, picture);
}

Picture writeLevel(Pack& pack, const std::string& folder, const LevelDesign& level) {
  if (level.width % 2 || level.height % 2) throw std::logic_error(level.name + ": odd picture size");
  Picture complete(level.width, level.height);
  Painter painter(complete);
  level.draw(painter);
  std::vector<int> owner = assignParts(level, complete);

  SpriteSheet sheet;
  sheet.add(level.name + "transp.png", silhouette(level, complete, owner));
  sheet.add(level.name + "complete.png", complete);
  ValueMap parts;
  const std::vector<int>& places = kPlacesFor.at(level.cuts.size());
  for (std::size_t i = 0; i < level.cuts.size(); ++i) {
    int number = static_cast<int>(i) + 1;
    PartPicture part = cutPart(level, complete, owner, static_cast<int>(i));
    ValueMap entry;
    Vec2 rest = kRestPlaces[places[i]];
    entry["startX"] = static_cast<double>(rest.x);
    entry["startY"] = static_cast<double>(rest.y);
    entry["endX"] = part.left + part.picture.width() / 2;
    entry["endY"] = level.height - (part.top + part.picture.height() / 2);
    entry["scale"] = restScale(part.picture);
    if (!level.cuts[i].swapGroup.empty()) entry["swapGroup"] = level.cuts[i].swapGroup;
    parts[partKey(number)] = std::move(entry);
    sheet.add(level.name + "part_" + partKey(number) + ".png", std::move(part.picture));
  }

  LevelKit kit(level, sheet, pack, folder);
  if (level.animate) level.animate(kit);
  checkSounds(level, kit.anim());
  pack.sheet(folder + level.name + ".plist", sheet);
  pack.plist(folder + level.name + "puzzle_.plist", parts);
  pack.plist(folder + level.name + "anim.plist", kit.anim());
  return complete;
}

}  // namespace assets
