#pragma once

#include <functional>
#include <string>
#include <vector>

#include "content/Level.h"

namespace assets {

// A category of the main menu: its levels, its pictures and where its files lie.
struct CategoryDesign {
  std::string name;         // "category_name": stem of its icon sheets and of its file names
  std::string folder;       // a folder of the search order ("hd/cars/")
  std::string levelsPlist;  // "submenu_src"; the name also chooses the picture animation's path
  Color4F colour;           // of its icon cards
  std::function<Picture()> menuBackground;  // "bg_src"
  std::function<Picture()> firstTile;       // "bg_puzzle1", drawn over the second tile
  std::function<Picture()> secondTile;      // "bg_puzzle2"
  bool firstTileSeeThrough = false;         // written as PNG: the second tile shows through it
  std::vector<LevelDesign> levels;
  std::vector<int> groups;            // how many levels each icon sheet holds, in level order
  int menuSheet = 1;                  // which "menu_textureN" sheet holds the category's icon
  std::function<void(Pack&)> extras;  // files its animation path needs besides the levels
};

CategoryDesign carsCategory();
CategoryDesign housesCategory();
CategoryDesign fishCategory();
CategoryDesign foodCategory();
CategoryDesign treesCategory();

}  // namespace assets
