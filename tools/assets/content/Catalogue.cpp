// menu.plist and every category: levels plists, group plists, icon sheets, backgrounds and levels.
#include "content/Catalogue.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "content/Art.h"
#include "content/Content.h"
#include "engine/base/StringFormat.h"

namespace assets {

namespace {

using engine::ValueMap;

// Dictionary keys numbered from 1: two digits below 10, plain decimal from 10 on.
std::string numberKey(int number) {
  return engine::formatString("%02d", number);
}

// A picture scaled to fit `width` x `height`, centred on a coloured card.
Picture iconCard(const Picture& picture, int width, int height, Color4F colour) {
  Picture out(width, height);
  Painter p(out);
  art::card(p, width, height, colour);
  // The smaller of the two ratios wins, so the picture keeps its proportions and at least 20
  // pixels of card show on every side. A 400 x 200 picture on a 240 x 200 card gets min(200/400,
  // 160/200) = 0.5 and is drawn 200 x 100 at (20, 50). Small pictures are enlarged by the same
  // rule.
  float scale = std::min((width - 40.f) / picture.width(), (height - 40.f) / picture.height());
  // The cast truncates, so a very thin picture could come out 0 pixels wide or high; the lower
  // bound of 1 keeps the resize valid.
  int w = std::max(1, static_cast<int>(picture.width() * scale)),
      h = std::max(1, static_cast<int>(picture.height() * scale));
  out.draw(picture.resized(w, h), (width - w) / 2, (height - h) / 2);
  return out;
}

// A group's card: its first picture with the group's number in a badge.
Picture groupCard(const Picture& picture, Color4F colour, int number) {
  // The badge position assumes the 240 x 200 card made here: radius 24 around (204, 36) stays
  // inside the top right corner. Change both together.
  Picture out = iconCard(picture, 240, 200, colour);
  Painter p(out);
  p.shape(Path::circle({204, 36}, 24), art::kYellow, 4);
  p.text(std::to_string(number), 30, {204, 36}, art::kWhite, 3);
  return out;
}

// The writer of the tiles and the menu entry both take the name from here, so menu.plist names the
// file that was really written. Only tile 1 can be a PNG; tile 2 is a JPEG whatever the flag says.
std::string tileName(const CategoryDesign& category, int tile) {
  bool png = tile == 1 && category.firstTileSeeThrough;
  return category.name + "_tile" + std::to_string(tile) + (png ? ".png" : ".jpg");
}

void writeBackgrounds(Pack& pack, const CategoryDesign& category) {
  pack.jpeg(category.folder + category.name + "_menu.jpg", category.menuBackground(), 78);
  Picture first = category.firstTile();
  // JPEG has no alpha channel, so a first tile that lets the second show through must go out as
  // PNG. The test has to match the one in tileName, or the extension and the content would differ.
  if (category.firstTileSeeThrough) {
    pack.png(category.folder + tileName(category, 1), first);
  } else {
    pack.jpeg(category.folder + tileName(category, 1), first, 78);
  }
  pack.jpeg(category.folder + tileName(category, 2), category.secondTile(), 78);
}

// Writes the category's files and returns its icon (the first level's picture on a badge).
Picture writeCategory(Pack& pack, const CategoryDesign& category) {
  writeBackgrounds(pack, category);
  if (category.extras) category.extras(pack);
  ValueMap levels, groups;
  std::vector<std::function<Picture()>> drawings;
  for (const LevelDesign& level : category.levels)
    drawings.push_back([&pack, &category, &level] { return writeLevel(pack, category.folder, level); });
  // The pictures are used by index from here on: pictures[i] must belong to category.levels[i], so
  // the drawings are queued in level order.
  std::vector<Picture> pictures = sideBySide(drawings);
  for (std::size_t i = 0; i < category.levels.size(); ++i)
    levels[numberKey(static_cast<int>(i) + 1)] = ValueMap{{"level_name", category.levels[i].name}};
  pack.plist(category.folder + category.levelsPlist, levels);

  // Index of the current group's first level, counted from 0 over the whole category. Groups of 3
  // and 4 levels give the offsets "0" and "3", and first ends at 7, which must equal the number of
  // levels.
  std::size_t first = 0;
  for (std::size_t group = 0; group < category.groups.size(); ++group) {
    int number = static_cast<int>(group) + 1;
    std::string cardName = category.name + "_group" + std::to_string(number) + ".png";
    SpriteSheet sheet;
    sheet.add(cardName, groupCard(pictures[first], category.colour, number));
    for (int k = 0; k < category.groups[group]; ++k) {
      const LevelDesign& level = category.levels[first + k];
      sheet.add(level.name + ".png", iconCard(pictures[first + k], 240, 200, category.colour));
    }
    pack.sheet(category.folder + category.name + std::to_string(number) + ".plist", sheet);
    // The group's entry names its card by frame name and stores the offset as text, not as a
    // number.
    groups[numberKey(number)] = ValueMap{{"file_name", cardName}, {"offset", std::to_string(first)}};
    first += category.groups[group];
  }
  if (first != category.levels.size())
    throw std::logic_error(category.name + ": groups do not cover the levels");
  pack.plist(category.folder + category.name + "_groups.plist", groups);
  // The icon comes from the first level, so a category needs at least one.
  return iconCard(pictures.front(), 128, 128, category.colour);
}

}  // namespace

// Writes all categories first, because each returns the icon that the menu sheets need, and only
// then menu.plist and those sheets. A category's place in the list fixes its menu key: cars get
// "01", trees "05".
void writeLevels(Pack& pack) {
  const std::vector<CategoryDesign> categories = {carsCategory(), housesCategory(), fishCategory(),
                                                  foodCategory(), treesCategory()};
  ValueMap menu;
  std::map<int, SpriteSheet> menuSheets;
  // Indexing a map creates the missing entry, so all three sheets are written even if no category
  // puts an icon on one of them.
  for (int sheet = 1; sheet <= 3; ++sheet) menuSheets[sheet];
  std::vector<std::function<Picture()>> writings;
  for (const CategoryDesign& category : categories)
    writings.push_back([&pack, &category] { return writeCategory(pack, category); });
  // The queued lambdas hold references into categories, which is const and outlives this call. The
  // icons are matched to the categories by index below.
  std::vector<Picture> icons = sideBySide(writings);
  for (std::size_t i = 0; i < categories.size(); ++i) {
    const CategoryDesign& category = categories[i];
    std::string icon = "icon_" + category.name + ".png";
    menuSheets[category.menuSheet].add(icon, std::move(icons[i]));
    ValueMap entry;
    entry["category_name"] = category.name;
    entry["icon"] = icon;
    // The entries hold bare file names without category.folder, since that folder belongs to the
    // search order.
    entry["submenu_src"] = category.levelsPlist;
    entry["bg_src"] = category.name + "_menu.jpg";
    entry["bg_puzzle1"] = tileName(category, 1);
    entry["bg_puzzle2"] = tileName(category, 2);
    entry["category_src"] = category.name + "_groups.plist";
    menu[numberKey(static_cast<int>(i) + 1)] = std::move(entry);
  }
  pack.plist("menu.plist", menu);
  for (auto& [number, sheet] : menuSheets)
    pack.sheet("hd/menu_texture" + std::to_string(number) + ".plist", sheet);
}

}  // namespace assets
