// Every file the game can ask for is in the pack and is found through the game's search order.
#include <filesystem>
#include <map>
#include <set>

#include "assets/AssetPackTest.h"

namespace {

using engine::ValueMap;

// The names the screens use as they stand in the code: bare names found through the folders of
// the search order, and paths from the asset root.
const char* const kFixedNames[] = {
    // start-up, logo and fonts
    "Default.jpg", "DefaultBrand.jpg", "fonts/Teslic Document Cyr Normal.ttf", "fonts/tahoma.ttf",
    "fonts/Marker Felt.ttf", "music.plist", "menu.plist",
    // main menu and its extras
    "bg_menu.jpg", "menu_texture1.plist", "menu_texture1.png", "menu_texture2.plist", "menu_texture2.png",
    "menu_texture3.plist", "menu_texture3.png", "hd/moreGames/moreGamesCard.png",
    "hd/moreGames/GrandTiles.png", "hd/moreGames/Roadsters.png", "RatingButton_0.png", "RatingButton_1.png",
    "PrizeBoxColor.png", "PrizeBoxGray.png",
    // button sheet, parents' gate, settings
    "hd/buttons/Buttons.plist", "hd/buttons/Buttons.png", "hd/substrate/substrate.png",
    "hd/substrate/line.png", "hd/substrate/Exit_01.png", "hd/substrate/Exit_02.png", "hd/substrate/0_0.png",
    "hd/substrate/0_1.png", "hd/bg_menu.jpg", "hd/buttons/Accelerometer_On_0.png",
    "hd/buttons/Accelerometer_On_1.png", "hd/buttons/Accelerometer_Off_0.png",
    "hd/buttons/Accelerometer_Off_1.png", "hd/socialButtons/facebook_0.png",
    "hd/socialButtons/facebook_1.png", "hd/socialButtons/twitter_0.png", "hd/socialButtons/twitter_1.png",
    "hd/socialButtons/vk_0.png", "hd/socialButtons/vk_1.png", "hd/socialButtons/rating_0.png",
    "hd/socialButtons/rating_1.png",
    // More Games screen, promotional card, animated banner
    "hd/brand/BG.jpg", "hd/moreGames/tallies_01.png", "hd/moreGames/tallies_02.png",
    "hd/moreGames/kart_dash_01.png", "hd/moreGames/kart_dash_02.png", "hd/moreGames/zip-zap_01.png",
    "hd/moreGames/zip-zap_02.png", "hd/moreGames/substrate.png", "hd/moreGames/rating.png",
    "hd/moreGames/zip-zap-icon.png", "hd/moreGames/roadsters-icon.png", "hd/moreGames/figures-icon.png",
    "hd/moreGames/Play_Orange_0.png", "hd/moreGames/Play_Orange_1.png", "hd/tallies_ad/BG_cloud.png",
    "hd/tallies_ad/car_1.png", "hd/tallies_ad/car_2.png", "hd/tallies_ad/car_star.png",
    "hd/tallies_ad/text.png", "bannerTallies02.png",
    // play screen, balloons and the picture animation's effects
    "help_hand.png", "star.png", "balloons.plist", "balloons.png", "Yellow.png", "Orange.png", "Red.png",
    "Green.png", "Purple.png", "Blue.png", "smoke.png", "steam.png", "rainDrop.png", "Topping_1.png",
    "Topping_2.png", "Topping_3.png", "Topping_4.png", "Topping_5.png", "Topping_6.png", "Topping_7.png",
    "Topping_8.png", "Topping_9.png", "Topping_10.png", "Topping_11.png", "particle-stars.png", "fire.png",
    "rays.png", "bubble.png", "waves.png", "clouds.png", "house-animation.plist", "house-animation.png",
    // prize cars, gift box, prize loading and collection screens
    "hd/Parts/carsList.plist", "hd/Parts/plists/wheels/carWheel.plist", "hd/Parts/plists/wheels/carWheel.png",
    "hd/SmallParts/plists/small_wheels/small_carWheel.plist",
    "hd/SmallParts/plists/small_wheels/small_carWheel.png", "hd/Prize/New/BackGroundPrizeLayer.jpg",
    "hd/Prize/New/gift1.png", "hd/Prize/New/gift2.png", "hd/Prize/New/gift3.png", "hd/Prize/New/gift4.png",
    "hd/Prize/New/gift5.png", "hd/Prize/New/gift6.png", "hd/bg_loading_prizes.jpg", "hd/rays.png",
    "hd/prize_bar_0.png", "hd/prize_bar_1.png", "hd/bg_prizes.jpg", "prizes_.png",
    "hd/screen_for_gift_new.jpg", "hd/FG_for_gift.jpg", "hd/bar_00.png", "hd/bar_01.png", "hd/bar_02.png",
    "hd/bar_0.png", "hd/bar_1.png", "hd/buttons/acceleration_01.png", "hd/buttons/acceleration_02.png",
    // the edition screens
    "hd/BG_for_Brand.jpg", "substrate.png", "hd/brand/backgroundBrand.png", "hd/buttons/Tryagain_0.png",
    "hd/buttons/Tryagain_1.png", "hd/buttons/Restore_0.png", "hd/buttons/Restore_1.png"};

// The list is kept by hand, so a name that a screen starts to use is covered only once it stands
// in kFixedNames. Bare names such as star.png and paths such as hd/rays.png go through the same
// lookup.
TEST_F(AssetPackTest, EveryFixedNameTheScreensUseIsFound) {
  for (const char* name : kFixedNames) found(name);
}

// Sound ids come from two places, the fixed set below and the Sounds table of each level's
// animation list. An id must be a key in the Android section of music.plist, and the value under
// that key is the file looked for.
TEST_F(AssetPackTest, MusicListNamesAFileForEverySoundTheGameAsksFor) {
  const ValueMap android = plist("music.plist").at("Android").asValueMap();
  // A set, so an id used by several levels, or by a level and this list, is checked once.
  std::set<std::string> names = {"btn",       "backgroundmusic", "balloon-blast", "beep2",
                                 "winner",    "prizePaper",      "boxJump",       "whack",
                                 "levelDone", "detailTake",      "detailPut",     "detailFlyAway"};
  for (const Level& level : levels()) {
    ValueMap list = files()->getValueMapFromFile(level.name + "anim.plist");
    for (const auto& [name, delay] : list.at("Sounds").asValueMap()) {
      // The keys are the sound ids and the delays play no part here. Loop sits among the keys but
      // is not treated as a sound, so no entry of that name is demanded from music.plist.
      if (name != "Loop") names.insert(name);
    }
  }
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // An assertion rather than an expectation, so at() below is not reached with an absent id. The
    // test ends at the first missing id, and those after it in the set's order are not reported.
    ASSERT_TRUE(android.contains(name));
    found(android.at(name).asString());
  }
}

TEST_F(AssetPackTest, EveryLanguageFileHoldsEveryTextId) {
  for (const char* file : {"lang/lang_en.plist", "lang/lang_fr.plist", "lang/lang_de.plist",
                           "lang/lang_es.plist", "lang/lang_ru.plist"}) {
    ValueMap texts = plist(file);
    // An id must be present and also have text: the lookup comes first, and an entry that is there
    // but empty fails the expectation. The ids are string keys, not numbers.
    for (const char* id : {"1335", "1339", "1400"})
      EXPECT_FALSE(texts.at(id).asString().empty()) << file << " " << id;
  }
}

TEST_F(AssetPackTest, ButtonSheetHoldsTheFramesOfEveryButtonKind) {
  loadSheet("hd/buttons/Buttons.plist", "hd/buttons/Buttons.png");
  // A stem gives two frames: Play asks for Play_0.png and Play_1.png, and Play2 asks for
  // Play2_0.png and Play2_1.png.
  for (const char* stem :
       {"Right", "Left", "Exit2", "Settings", "Replay", "Cup", "Pause", "Play", "Play2", "Mute", "Unmute"}) {
    expectFrame(std::string(stem) + "_0.png");
    expectFrame(std::string(stem) + "_1.png");
  }
  // These two do not follow the _0 and _1 pattern, so they are named in full.
  expectFrame("btnExit.png");
  expectFrame("btnExitPressed.png");
}

// Follows the links in the data: menu.plist lists the categories, category_src names a category's
// groups file and submenu_src its levels file. Entries must be numbered from 1 without gaps,
// because the loops count up to the map's size. Entries 1, 2 and 4 give a size of 3, and the
// lookup of 3 then fails.
TEST_F(AssetPackTest, MenuListsCategoriesWithTheirFilesIconsAndLevels) {
  ValueMap menu = plist("menu.plist");
  ASSERT_GE(menu.size(), 4u);
  // The shared menu sheets go in before any category is read, since expectFrame is given a frame's
  // name and not its sheet.
  for (const char* sheet : {"menu_texture1", "menu_texture2", "menu_texture3"}) {
    loadSheet(std::string(sheet) + ".plist", std::string(sheet) + ".png");
  }
  std::set<std::string> levelsPlists;
  for (int c = 1; c <= static_cast<int>(menu.size()); ++c) {
    SCOPED_TRACE(numberKey(c));
    const ValueMap& category = menu.at(numberKey(c)).asValueMap();
    for (const char* key : {"bg_src", "bg_puzzle1", "bg_puzzle2"}) found(category.at(key).asString());
    expectFrame(category.at("icon").asString());
    std::string name = category.at("category_name").asString();
    // No category in the pack may be called "locked". The name is more than a label, as the group
    // sheets below are named after it.
    EXPECT_NE(name, "locked");
    ValueMap groups = plist(category.at("category_src").asString());
    ASSERT_GE(groups.size(), 1u);
    for (int j = 1; j <= static_cast<int>(groups.size()); ++j) {
      // A group has a sheet of its own, named by the category and a plain number: a category
      // called cars with two groups needs cars1 and cars2, each as .plist and .png. The entry
      // inside the groups file is looked up through numberKey instead, so the two forms must not
      // be mixed.
      loadSheet(name + std::to_string(j) + ".plist", name + std::to_string(j) + ".png");
      const ValueMap& group = groups.at(numberKey(j)).asValueMap();
      expectFrame(group.at("file_name").asString());
      EXPECT_TRUE(group.contains("offset"));
    }
    std::string levelsPlist = category.at("submenu_src").asString();
    // Collected here because the checks after the loop concern the menu as a whole, not one
    // category.
    levelsPlists.insert(levelsPlist);
    ValueMap list = plist(levelsPlist);
    EXPECT_GE(list.size(), 3u);
    for (int n = 1; n <= static_cast<int>(list.size()); ++n) {
      // The value level_name has no extension, unlike icon and file_name, which are used as they
      // stand.
      expectFrame(list.at(numberKey(n)).asValueMap().at("level_name").asString() + ".png");
    }
  }
  EXPECT_TRUE(levelsPlists.count("cars_levels.plist"));
  EXPECT_TRUE(levelsPlists.count("houses_levels.plist"));
  int generic = 0;
  // The comparison adds 0 or 1, so this counts the lists that are neither vehicle lists nor the
  // houses list. With the two checks above, the menu must offer cars, houses and at least one
  // other kind.
  for (const std::string& name : levelsPlists)
    generic += !isVehiclePath(name) && name != "houses_levels.plist";
  EXPECT_GE(generic, 1);
}

// A level's files and frames are found by putting its name in front of fixed endings: a level
// named bus needs busanim.plist, buspuzzle_.plist and the frames bustransp.png and
// buscomplete.png.
TEST_F(AssetPackTest, EveryLevelHasItsSheetPartsTableAndAnimationList) {
  // Shared by all levels: one level with a swappable pair is enough, and the others may have none.
  bool anySwapPair = false;
  for (const Level& level : levels()) {
    SCOPED_TRACE(level.name);
    loadSheet(level.sheetPlist(), level.sheetTexture());
    expectFrame(level.name + "transp.png");
    expectFrame(level.name + "complete.png");
    found(level.name + "anim.plist");
    ValueMap parts = plist(level.name + "puzzle_.plist");
    // A level has three to six parts, both ends included.
    EXPECT_GE(parts.size(), 3u);
    EXPECT_LE(parts.size(), 6u);
    std::map<std::string, int> groups;
    for (const auto& [key, entry] : parts) {
      // The key is read as a number and written again by numberKey, so the frame name has that
      // function's form however the key is written. A key that does not begin with a number
      // becomes 0 in atoi and asks for part 0.
      expectFrame(level.name + "part_" + numberKey(std::atoi(key.c_str())) + ".png");
      for (const char* field : {"startX", "startY", "endX", "endY", "scale"}) {
        EXPECT_TRUE(entry.asValueMap().contains(field)) << key << " " << field;
      }
      // A part at scale 0 would have no size on the screen, so a present but zero value fails too.
      EXPECT_NE(entry.asValueMap().at("scale").asDouble(), 0.0);
      // Unlike the five fields above, swapGroup is optional. The counts start afresh for each
      // level, so parts of different levels that use the same group name never make a pair.
      if (entry.asValueMap().contains("swapGroup")) ++groups[entry.asValueMap().at("swapGroup").asString()];
    }
    // A group of one has nothing to swap with. Counts of 1 and 2 set the flag, a lone 1 leaves it
    // as it was.
    for (const auto& [group, count] : groups) anySwapPair |= count >= 2;
  }
  EXPECT_TRUE(anySwapPair) << "no level lets two parts take each other's places";
}

// The keys of the list are the model names, and the model paths and frame names below are built
// from them; the values are not read. motoCar is the exception throughout: it has no hood sheet
// and fewer position keys.
TEST_F(AssetPackTest, CarsListHasModelsWithTheirSheetsAndPositionsLists) {
  ValueMap cars = plist("hd/Parts/carsList.plist");
  ASSERT_GE(cars.size(), 4u);
  EXPECT_TRUE(cars.contains("motoCar"));
  EXPECT_TRUE(cars.contains("bolidSportCar") || cars.contains("bugattiCar") || cars.contains("mclarenCar"));
  loadSheet("hd/Parts/plists/wheels/carWheel.plist", "hd/Parts/plists/wheels/carWheel.png");
  loadSheet("hd/SmallParts/plists/small_wheels/small_carWheel.plist",
            "hd/SmallParts/plists/small_wheels/small_carWheel.png");
  // The big sheet's frame count decides how many wheels both sizes must have, numbered from 0:
  // five frames ask for wheel0.png to wheel4.png and for the same five with small_ in front.
  // Surplus frames in the small sheet go unnoticed.
  int wheels =
      static_cast<int>(plist("hd/Parts/plists/wheels/carWheel.plist").at("frames").asValueMap().size());
  EXPECT_GE(wheels, 2);
  for (int i = 0; i < wheels; ++i) {
    expectFrame("wheel" + std::to_string(i) + ".png");
    expectFrame("small_wheel" + std::to_string(i) + ".png");
  }
  for (const auto& [model, value] : cars) {
    SCOPED_TRACE(model);
    // The first name of a pair goes into the sheet's path, the second into its frame names.
    std::vector<std::pair<std::string, std::string>> pieces = {{"carBody", "body"}, {"carDoor", "door"}};
    if (model != "motoCar") pieces.emplace_back("carHood", "hood");
    for (const auto& [sheet, part] : pieces) {
      // For motoCar and carDoor these are hd/Parts/plists/motoCar/carDoor and
      // hd/SmallParts/plists/small_motoCar/small_carDoor; the small_ prefix stands on both the
      // folder and the file.
      std::string big = "hd/Parts/plists/" + model + "/" + sheet;
      std::string small = "hd/SmallParts/plists/small_" + model + "/small_" + sheet;
      loadSheet(big + ".plist", big + ".png");
      loadSheet(small + ".plist", small + ".png");
      // Again the big sheet sets the count for both sizes. A motoCar body sheet with two frames
      // needs motoCar_body0.png and motoCar_body1.png, so a frame under any other name raises the
      // count and makes the last number fail.
      int variants = static_cast<int>(plist(big + ".plist").at("frames").asValueMap().size());
      EXPECT_GE(variants, 1);
      for (int i = 0; i < variants; ++i) {
        std::string frame = model + "_" + part + std::to_string(i) + ".png";
        expectFrame(frame);
        expectFrame("small_" + frame);
      }
    }
    for (const std::string& list : {"hd/Parts/" + model + "_parts_positions.plist",
                                    "hd/SmallParts/small_" + model + "_parts_positions.plist"}) {
      ValueMap positions = plist(list);
      std::vector<std::string> keys = {
          "headwheel",          "backwheel",          "door",     "defaultFWheelZOrder",
          "defaultFWheelScale", "defaultBWheelScale", "hoodPoint"};
      // hoodPoint stays in the common list, so motoCar needs it as well, although it has no hood
      // of its own.
      if (model != "motoCar") keys.insert(keys.end(), {"hood", "defaultHoodZOrder", "hoodAnchorPoint"});
      for (const std::string& key : keys) EXPECT_TRUE(positions.contains(key)) << list << " " << key;
    }
  }
}

// The path has no extension, so that both the .plist and the .png can be made from it.
struct NumberedSheet {
  const char* plist;
  const char* frameFormat;  // frames 1 .. the sheet's frame count
};

// The count comes from the sheet itself, so a gap shows up: frames 1, 2 and 4 count as three, and
// number 3 is missing. A frame lost from the end only lowers the count and is not noticed.
TEST_F(AssetPackTest, GiftBoxSheetsHoldTheirNumberedFrames) {
  const NumberedSheet sheets[] = {{"hd/Prize/New/GiftAppearanceAnimation", "gift_appearance_%d.png"},
                                  {"hd/Prize/New/Piece1", "piece1_%d.png"},
                                  {"hd/Prize/New/Piece2", "piece2_%d.png"},
                                  {"hd/Prize/New/Piece3", "piece3_%d.png"},
                                  {"hd/Prize/New/Piece4", "piece4_%d.png"},
                                  {"hd/Prize/New/Piece5", "piece5_%d.png"},
                                  {"hd/Prize/New/Piece6", "piece6_%d.png"},
                                  {"hd/Prize/New/GiftJump", "gift_jump_%d.png"},
                                  {"hd/Prize/New/OpenBox", "gift_glow_%d.png"}};
  for (const NumberedSheet& sheet : sheets) {
    SCOPED_TRACE(sheet.plist);
    loadSheet(std::string(sheet.plist) + ".plist", std::string(sheet.plist) + ".png");
    int count = static_cast<int>(plist(std::string(sheet.plist) + ".plist").at("frames").asValueMap().size());
    // Without a lower limit, a sheet with no frames would skip the loop and pass.
    EXPECT_GE(count, 2);
    for (int i = 1; i <= count; ++i) {
      // The longest pattern, gift_appearance_%d.png, needs 20 characters besides the number and an
      // int at most 11, so 64 leaves ample room.
      char name[64];
      std::snprintf(name, sizeof name, sheet.frameFormat, i);
      expectFrame(name);
    }
  }
}

TEST_F(AssetPackTest, BalloonAndHouseSheetsHoldTheirFrames) {
  loadSheet("balloons.plist", "balloons.png");
  for (const char* colour : {"Yellow", "Orange", "Red", "Green", "Purple", "Blue"}) {
    expectFrame(std::string(colour) + "_ball.png");
    // A width of exactly 396 still passes; the height is not limited.
    EXPECT_LE(frames()->getSpriteFrameByName(std::string(colour) + "_ball.png")->getRect().size.width, 396.f);
  }
  loadSheet("house-animation.plist", "house-animation.png");
  for (const char* frame :
       {"sun.png", "cloud_01.png", "cloud_02.png", "cloud_03.png", "cloud_04.png", "cloud_05.png"}) {
    expectFrame(frame);
  }
}

// A file the game asks for by its bare name must be the only one of that name in the searched
// folders, or an earlier folder would hand out the wrong file. The car part sheets are asked for
// by their paths, so their shared names do not matter.
TEST_F(AssetPackTest, BareNamesInSearchedFoldersAreUnambiguous) {
  // Maps a file name to the folder where it was first met, so a clash can be reported with both
  // places.
  std::map<std::string, std::string> seen;
  for (const std::string& folder : GameApplication::resourceSearchOrder()) {
    // Searching backwards from position 0 can match only at the start, which makes this a test for
    // a prefix.
    if (folder.rfind("hd/Parts/plists/", 0) == 0 || folder.rfind("hd/SmallParts/plists/", 0) == 0) continue;
    std::filesystem::path dir = std::filesystem::path(MOSSBERRY_ASSETS_DIR) / folder;
    // The search order may name a folder that the pack does not have, and directory_iterator would
    // throw on it.
    if (!std::filesystem::is_directory(dir)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      // Subfolders are not entered, as a bare name reaches only files directly in a searched
      // folder. Hidden files are passed over, so the same dot file may lie in several folders.
      if (!entry.is_regular_file() || entry.path().filename().string()[0] == '.') continue;
      std::string name = entry.path().filename().string();
      // emplace leaves an existing entry alone, so on a clash place still holds the earlier
      // folder, the one that wins the search. A folder listed twice in the search order would
      // clash with itself on every file compared.
      auto [place, fresh] = seen.emplace(name, folder);
      EXPECT_TRUE(fresh) << name << " lies in both \"" << place->second << "\" and \"" << folder << "\"";
    }
  }
}

}  // namespace
