/*
 * Builds the main menu: a background, a carousel with an item for each level picture it can make,
 * a promotion and a sibling game, plus settings, edition and prize or rating controls. init
 * assembles everything in a fixed order; onEntryFinished then starts the advertisement, the
 * look-ahead decoding and the update check, and onExit undoes them. Taps arrive in menuCallback,
 * which sorts them by tag and either opens another screen or hands over to extraItemTapped. Links
 * out of a downloaded promotion and the rating action pass through showGate and end in doAction.
 * The promotion methods share validAdKeys, currentAdKey and currentAdUrl, which have to change
 * together.
 */
#include "puzzle/HelloWorld.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

#include "edition/BrandDetailsLayer.h"
#include "edition/BrandSpriteController.h"
#include "edition/UpdateBrandVersionDialog.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/RefValue.h"
#include "engine/base/StringFormat.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "engine/stage/Director.h"
#include "puzzle/MenuCatalogue.h"
#include "puzzle/MenuExtras.h"
#include "shell/AdDownloader.h"
#include "shell/CMenuButton.h"
#include "shell/CustomMenu.h"
#include "shell/MenuContentLayer.h"
#include "shell/MusicPlistParser.h"
#include "shell/NativeInterface.h"
#include "shell/ScreenRegistry.h"
#include "shell/SolveEquationWindow.h"

namespace {

constexpr const char* kTag = "HelloWorld";
constexpr const char* kMenuPlist = MenuCatalogue::kMenuPlist;
constexpr const char* kBackground = "bg_menu.jpg";
constexpr const char* kMenuTextures[] = {"bg_menu.jpg", "menu_texture1.png", "menu_texture2.png",
                                         "menu_texture3.png"};
// Base names without extension: buildLevelItems adds ".plist" and ".png" to load the frames, while
// pictureFiles adds just ".png". The same textures stand in kMenuTextures under their full names.
constexpr const char* kMenuSheets[] = {"menu_texture1", "menu_texture2", "menu_texture3"};
constexpr const char* kMoreGamesCard = "hd/moreGames/moreGamesCard.png";
constexpr const char* kFirstSiblingPicture = "hd/moreGames/GrandTiles.png";
constexpr const char* kSecondSiblingPicture = "hd/moreGames/Roadsters.png";
constexpr const char* kSiblingGamePictures[] = {kFirstSiblingPicture, kSecondSiblingPicture};
// First and second must stay paired with the pictures above: getSiblingGameMenuItem turns the
// chosen picture into a tag, and extraItemTapped turns that tag into one of these packages.
constexpr const char* kFirstSiblingPackage = "by.brimvale.MossberryPuzzle";
constexpr const char* kSecondSiblingPackage = "by.brimvale.MossberryRoadsters";
constexpr const char* kRatingButton = "RatingButton_0.png";
constexpr const char* kRatingButtonPressed = "RatingButton_1.png";
constexpr int kThisGameStorePage = 6;

// The scale of a promotional picture of `size`: fitted (with 100 points to spare) to the visible
// width, then to the visible height, or the content scale when it fits as it is.
float promotionScale(const engine::Size& size) {
  auto* director = engine::Director::getInstance();
  const engine::Size visible = director->getVisibleSize();
  // Zero means "fits as it is" and selects the content scale at the end. With a visible width of
  // 1000, a picture 2100 wide and low enough gets 1000 / 2000 = 0.5, while one 1100 wide is not
  // over the limit and keeps the content scale.
  float scale = 0;
  if (size.width - 100 > visible.width) scale = visible.width / (size.width - 100);
  if (size.height - 100 > visible.height) scale = visible.height / (size.height - 100);
  return scale == 0 ? director->getContentScaleFactor() : scale;
}
constexpr const char* kPrizeBoxes[] = {MenuExtras::kGreyBox, MenuExtras::kColouredBox};

using ItemList = std::vector<engine::RefPtr<CustomMenuItem>>;

bool musicOn() {
  return engine::Settings::getInstance()->getBoolForKey("musicOn", true);
}

}  // namespace

// --- Making ---------------------------------------------------------------------------------

HelloWorld::HelloWorld(int mainOffsetValue, int category, int level)
    : mainOffset(mainOffsetValue), lastLevel(level), lastCategory(category) {}

// The scene is returned even when the menu could not be made; it then has no menu child.
engine::Scene* HelloWorld::scene() {
  engine::Scene* scene = engine::Scene::create();
  if (HelloWorld* menu = create()) scene->addChild(menu);
  return scene;
}

HelloWorld* HelloWorld::create() {
  return createWithOffset(0);
}

// Starts the catalogue at a category offset. Category and level stay 0, which setFirstItem takes
// as "no last level", so the order made by buildLevelItems is kept.
HelloWorld* HelloWorld::createWithOffset(int offset) {
  auto* menu = new HelloWorld(offset, 0, 0);
  return finishCreate(menu, menu->init());
}

// Returns to the menu from a known level. The catalogue is built from offset 0 and setFirstItem
// then turns the list around that level.
HelloWorld* HelloWorld::createWithOffset(int category, int level) {
  auto* menu = new HelloWorld(0, category, level);
  return finishCreate(menu, menu->init());
}

// The order of steps matters. The level items are turned by setFirstItem before the two extras are
// appended, so these stay at the end of the list, and the carousel is made once the list is
// complete. The sprite frames may go only after the items that take their pictures from them
// exist.
bool HelloWorld::init() {
  if (!Layer::init()) return false;
  loadMenuTextures();
  addBackground();
  addSettingsMenu();
  ItemList items = setFirstItem(buildLevelItems());
  if (CustomMenuItem* promotion = getCustomAdMenuItem()) {
    // The order number is taken before the item is appended: with 10 level items the promotion
    // gets 12, and the sibling game, now after 11 items, gets 13.
    promotion->setCustomOrder(static_cast<int>(items.size()) + 2);
    // Set for a downloaded promotion and for the "more games" card alike. changeAd finds the item
    // by this tag, and extraItemTapped tells the two kinds apart by the user object.
    promotion->setTag(kTagPromotionItem);
    items.emplace_back(promotion);
  }
  if (CustomMenuItem* sibling = getSiblingGameMenuItem()) {
    // The tag says which of the two games was drawn and decides the package a tap opens, so it is
    // read before the item is numbered and put back afterwards.
    const int siblingTag = sibling->getTag();
    sibling->setCustomOrder(static_cast<int>(items.size()) + 2);
    sibling->setTag(siblingTag);
    items.emplace_back(sibling);
  }
  addCarousel(items);
  playBackgroundMusic();
  addEditionItem();
  // The items keep their own sprites; the frames are not needed any more.
  engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
  MenuExtras::loadPrizeBoxes();
  drawBoxes();
  return true;
}

// Lists the picture files the menu may need, without building a menu. Categories are not filtered
// by icon or by "locked" as in buildLevelItems, so the list can name pictures that the menu does
// not show.
std::vector<std::string> HelloWorld::pictureFiles() {
  std::vector<std::string> files(std::begin(kMenuTextures), std::end(kMenuTextures));
  for (const char* sheet : kMenuSheets) files.push_back(std::string(sheet) + ".png");
  auto* fileUtils = engine::FileUtils::getInstance();
  for (const auto& [key, entry] : fileUtils->getValueMapFromFile(kMenuPlist)) {
    // The index passed here has no bearing on the result: just the background and the icon sheets
    // of the record are read.
    const SceneParametrs category = MenuCatalogue::categoryRecord(entry.asValueMap(), 0);
    if (!category.bgSrc.empty()) files.push_back(category.bgSrc);
    const int sheetCount = MenuCatalogue::iconSheetCount(category);
    for (int j = 1; j <= sheetCount; ++j) files.push_back(MenuCatalogue::iconSheetTexture(category, j));
  }
  files.insert(files.end(), std::begin(kPrizeBoxes), std::end(kPrizeBoxes));
  files.insert(files.end(), std::begin(kSiblingGamePictures), std::end(kSiblingGamePictures));
  files.emplace_back(kMoreGamesCard);
  files.emplace_back(CMenuButton::kSheetTexture);
  // std::unique drops only neighbouring duplicates, so the sort has to come first. Duplicates do
  // occur: "menu_texture1.png" comes from both kMenuTextures and kMenuSheets.
  std::sort(files.begin(), files.end());
  files.erase(std::unique(files.begin(), files.end()), files.end());
  return files;
}

void HelloWorld::loadMenuTextures() {
  auto* textures = engine::TextureCache::getInstance();
  for (const char* file : kMenuTextures) {
    if (!textures->getTextureForKey(file)) textures->addImage(file);
  }
}

void HelloWorld::addBackground() {
  engine::Sprite* background = engine::Sprite::create(kBackground);
  if (!background) return;
  auto* director = engine::Director::getInstance();
  background->setScale(director->getContentScaleFactor());
  const engine::Size window = director->getWinSize();
  background->setPosition(engine::Vec2(window.width / 2, window.height / 2));
  addChild(background, 0);
}

// --- The level catalogue ----------------------------------------------------------------------

ItemList HelloWorld::buildLevelItems() {
  // Walks the categories as a ring that starts after mainOffset. With 5 categories and an offset
  // of 2 the numbers run 3, 4, 5, then 6 - 5 = 1 and 2. One subtraction is enough as long as the
  // offset lies between 0 and the count.
  const engine::ValueMap menu = MenuCatalogue::menu();
  const int count = static_cast<int>(menu.size());
  auto* frames = engine::SpriteFrameCache::getInstance();
  // The frames must be loaded before the loop below, because a category whose icon has no frame is
  // skipped.
  for (const char* sheet : kMenuSheets) {
    frames->addSpriteFramesWithFile(std::string(sheet) + ".plist", std::string(sheet) + ".png");
  }
  // Stores the offset this menu was built with, so building a menu by category and level, or by
  // create(), writes 0.
  engine::Settings::getInstance()->setIntegerForKey("main_offset", mainOffset);

  ItemList items;
  for (int i = 1; i <= count; ++i) {
    int number = i + mainOffset;
    if (number > count) number -= count;
    engine::ValueMap category = MenuCatalogue::numberedEntry(menu, number, kMenuPlist);
    if (category.empty()) continue;
    const std::string icon = MenuCatalogue::text(category, "icon");
    if (!frames->getSpriteFrameByName(icon) || MenuCatalogue::text(category, "category_name") == "locked")
      continue;
    // Numbers in the plist count from 1, the category index from 0.
    addCategoryItems(category, number - 1, items);
  }
  return items;
}

// Appends one item per level to `items` and adds the category's background picture to the menu
// itself. A category without levels adds no items, though its picture is still added.
void HelloWorld::addCategoryItems(const engine::ValueMap& category, int categoryIndex, ItemList& items) {
  const SceneParametrs record = MenuCatalogue::categoryRecord(category, categoryIndex);
  const engine::ValueMap levels = MenuCatalogue::levels(record.submenuSrc);
  const int levelCount = static_cast<int>(levels.size());

  auto* director = engine::Director::getInstance();
  if (engine::Sprite* picture = engine::Sprite::create(record.bgSrc)) {
    const engine::Size visible = director->getVisibleSize();
    picture->setPosition(director->getVisibleOrigin() + engine::Vec2(visible.width / 2, visible.height / 2));
    addChild(picture, 0);
  }
  // Comes before the loop, since the items are made from pictures named after the levels.
  MenuCatalogue::addLevelIconSheets(record);

  for (int n = 1; n <= levelCount; ++n) {
    const std::string levelName = MenuCatalogue::levelName(levels, n, record.submenuSrc);
    // Each item gets its own copy of the category record, because level name and offset differ per
    // item. Ownership passes on with the std::move below, so levelRecord must not be used after
    // that call.
    auto levelRecord = std::make_unique<SceneParametrs>(record);
    levelRecord->levelsPlist = record.submenuSrc;
    levelRecord->levelName = levelName;
    levelRecord->levelOffset = n;
    CustomMenuItem* item = MenuCatalogue::pictureItem(levelName + ".png", n, std::move(levelRecord),
                                                      [this](engine::Ref* sender) { menuCallback(sender); });
    // A level without a picture is left out, but n still counts it: if level 2 has none, the items
    // carry 1 and 3. The offset therefore stays the position in the plist, not the position in the
    // carousel.
    if (!item) continue;
    item->setLevelNumber(n);
    item->setTag(kTagLevelItem);
    items.emplace_back(item);
  }
}

// Turns the list so that it begins with the item after the last level and ends with that level.
// For A, B, C, D with B as the last level the result is C, D, A, B. If the last level is the final
// item, or is not found, head holds the whole list and the order is unchanged.
ItemList HelloWorld::setFirstItem(const ItemList& items) const {
  if (lastCategory == 0 && lastLevel == 0) return items;
  ItemList head;
  ItemList result;
  bool matched = false;
  for (const auto& item : items) {
    if (matched) {
      result.push_back(item);
      continue;
    }
    head.push_back(item);
    const SceneParametrs* record = item->getSceneParams();
    // Both values must agree, since level numbers start again at 1 in each category. An item
    // without a record cannot match.
    matched = record && record->mainOffset == lastCategory && record->levelOffset == lastLevel;
  }
  result.insert(result.end(), head.begin(), head.end());
  return result;
}

void HelloWorld::addCarousel(const ItemList& items) {
  // The layer takes plain pointers; the references in `items` keep the menu items alive during the
  // call.
  std::vector<CustomMenuItem*> plain;
  plain.reserve(items.size());
  for (const auto& item : items) plain.push_back(item.get());
  menuContentLayer = MenuContentLayer::layer(plain);
  if (menuContentLayer) addChild(menuContentLayer, 1, kTagCarouselLayer);
}

void HelloWorld::playBackgroundMusic() {
  auto* audio = engine::AudioEngine::getInstance();
  if (musicOn()) {
    // A track that is already playing goes on instead of starting afresh when the menu opens. The
    // volume is set in either case, as another screen may have changed it.
    if (!audio->isBackgroundMusicPlaying()) {
      audio->playBackgroundMusic(MusicPlistParser::getTrackName("backgroundmusic"), true);
    }
    audio->setBackgroundMusicVolume(kMusicVolume);
  } else if (audio->isBackgroundMusicPlaying()) {
    audio->stopBackgroundMusic();
  }
  audio->resumeBackgroundMusic();
}

// --- Taps -------------------------------------------------------------------------------------

void HelloWorld::menuCallback(engine::Ref* sender) {
  auto* node = dynamic_cast<engine::Node*>(sender);
  // A sender that is not a node gets the invalid tag and so falls through to extraItemTapped,
  // where a null item ends in the default case.
  const int tag = node ? node->getTag() : engine::Node::kInvalidTag;
  if (tag == kTagLevelItem) {
    if (auto* item = dynamic_cast<CustomMenuItem*>(sender)) openLevel(item);
    return;
  }
  if (tag == kTagEditionItem) {
    openEditionDetails();
    return;
  }
  extraItemTapped(dynamic_cast<engine::MenuItem*>(sender));
}

void HelloWorld::openEditionDetails() {
  // One panel at a time: a second tap while it is open does nothing.
  if (getChildByTag(kTagDetailsPanel)) return;
  if (BrandDetailsLayer* panel = BrandDetailsLayer::getSLayer(this, SceneNameHelloWorld)) {
    addChild(panel, 100, kTagDetailsPanel);
  }
}

void HelloWorld::openLevel(CustomMenuItem* item) {
  engine::log(kTag, "CatItemTag");
  // Listeners go before the next screen is opened, so a further tap cannot reach this menu during
  // the change.
  engine::Director::getInstance()->getEventDispatcher()->removeAllEventListeners();
  ScreenRegistry::open(ScreenPlay, item->getSceneParams());
}

// --- Stage ------------------------------------------------------------------------------------

void HelloWorld::onEntryFinished() {
  Layer::onEntryFinished();
  NativeInterface::ShowAdvertisement();
  auto* settings = engine::Settings::getInstance();
  // A stored false skips the full-screen banner for one entry only: the else branch sets it back
  // to true, and the next entry shows the banner again.
  if (settings->getBoolForKey("showfullScreenAd", true)) {
    NativeInterface::ShowFullScreenBanner();
  } else {
    settings->setBoolForKey("showfullScreenAd", true);
  }
  // Must run before checkUpdate, which may pause the menu under its dialog; the other way round
  // the menu would be resumed beneath it.
  pauseOff();
  engine::TextureCache::getInstance()->removeUnusedTextures();
  // Looks repeatedly at what the carousel shows, since scrolling changes the levels in view.
  // unscheduleAllCallbacks in onExit ends it.
  schedule([this](float) { decodeLevelsAhead(); }, "decodeLevelsAhead", kDecodeAheadInterval,
           engine::Node::kRepeatForever, kDecodeAheadDelay);
  checkUpdate();
  // The settings menu is created disabled and accepts taps from here on, once the entry has
  // finished.
  if (auto* settingsMenu = dynamic_cast<engine::Menu*>(getChildByTag(kTagSettingsMenu))) {
    settingsMenu->setEnabled(true);
  }
}

// Collects the level items that are at least partly on the screen. Without a carousel the result
// is empty, and items without a record or a parent are passed over.
std::vector<const CustomMenuItem*> HelloWorld::levelItemsInView() const {
  std::vector<const CustomMenuItem*> inView;
  if (!menuContentLayer || !menuContentLayer->getCarousel()) return inView;
  auto* director = engine::Director::getInstance();
  const engine::Rect screen(director->getVisibleOrigin(), director->getVisibleSize());
  for (const engine::RefPtr<CustomMenuItem>& item : menuContentLayer->getCarousel()->getItems()) {
    if (!item->getSceneParams() || !item->getParent()) continue;
    const engine::Rect box = item->getBoundingBox();
    // The bounding box is in the parent's coordinates, so its corner is converted through the
    // parent, not through the item, before it is compared with the screen.
    const engine::Vec2 corner = item->getParent()->convertToWorldSpace(box.origin);
    if (engine::Rect(corner, box.size).intersectsRect(screen)) inView.push_back(item.get());
  }
  return inView;
}

// Keeps the play-screen pictures of the visible levels decoded in advance. It works on the
// difference between the previous list, decodedAhead, and the new one: files that left the list
// may be dropped, files that joined it are loaded in the background.
void HelloWorld::decodeLevelsAhead() {
  std::vector<std::string> wanted;
  for (const CustomMenuItem* item : levelItemsInView()) {
    for (std::string& file : ScreenRegistry::pictureFiles(ScreenPlay, item->getSceneParams())) {
      // Levels may share pictures; each file is listed once, in the order of first use.
      if (!file.empty() && std::find(wanted.begin(), wanted.end(), file) == wanted.end())
        wanted.push_back(std::move(file));
    }
  }
  // The usual case while the carousel rests. The comparison includes the order, so the same files
  // in another order run through the loops below, which then find nothing to add or drop.
  if (wanted == decodedAhead) return;
  auto* textures = engine::TextureCache::getInstance();
  auto* files = engine::FileUtils::getInstance();
  auto isIn = [](const std::vector<std::string>& list, const std::string& file) {
    return std::find(list.begin(), list.end(), file) != list.end();
  };
  // Pictures of levels that scrolled out of view go, unless something on the screen holds them
  // (the cache's own reference is the only one of a picture nothing shows).
  for (const std::string& file : decodedAhead) {
    // A file that is still wanted gives nullptr and is left alone, as is one that has no texture
    // in the cache.
    engine::Texture2D* texture = isIn(wanted, file) ? nullptr : textures->getTextureForKey(file);
    if (texture && texture->getReferenceCount() == 1) textures->removeTextureForKey(file);
  }
  for (const std::string& file : wanted) {
    // A missing picture is the play screen's to report, if the child opens it. Not kept for the
    // menu: what the play screen does not take is dropped when the menu leaves the stage.
    if (!isIn(decodedAhead, file) && files->isFileExist(file))
      textures->addImageAsync(file, [](engine::Texture2D*) {});
  }
  // Replaced last, because both loops above compare against the previous list.
  decodedAhead = std::move(wanted);
}

void HelloWorld::onExit() {
  // With no key list, changeAd returns before it touches the carousel.
  validAdKeys.reset();
  decodedAhead.clear();
  unscheduleAllCallbacks();
  NativeInterface::HideAdvertisement();
  // Cleared before the children are removed, so that no pointer to the removed layer is left; the
  // methods that use it test for null.
  menuContentLayer = nullptr;
  removeAllChildren(true);
  // Has to follow removeAllChildren: until then the sprites hold their textures, and these would
  // not count as unused.
  engine::TextureCache::getInstance()->removeUnusedTextures();
  Layer::onExit();
}

// --- Overlays ---------------------------------------------------------------------------------

void HelloWorld::setChildPaused(int tag, bool paused) {
  // A missing child is normal here: the rating menu, for one, exists only when drawBoxes chose it.
  engine::Node* child = getChildByTag(tag);
  if (!child) return;
  if (paused) {
    child->pause();
  } else {
    child->resume();
  }
}

// Counterpart of pauseOff; a child paused here needs its line there too, or it stays paused after
// the overlay closes.
void HelloWorld::pauseOn() {
  NativeInterface::HideAdvertisement();
  setChildPaused(kTagSettingsMenu, true);
  if (menuContentLayer) menuContentLayer->pauseOn();
  setChildPaused(kTagEditionMenu, true);
  setChildPaused(kTagRatingMenu, true);
  pause();
}

void HelloWorld::pauseOff() {
  NativeInterface::ShowAdvertisement();
  setChildPaused(kTagSettingsMenu, false);
  if (menuContentLayer) menuContentLayer->pauseOff();
  setChildPaused(kTagEditionMenu, false);
  setChildPaused(kTagRatingMenu, false);
  resume();
}

// --- Extras -----------------------------------------------------------------------------------

void HelloWorld::addSettingsMenu() {
  CMenuButton* button =
      CMenuButton::getNewMenuButton(kTagSettingsButton, ButtonSettings, MusicPlistParser::getTrackName("btn"),
                                    this, &HelloWorld::menuSCallback, true);
  if (button) button->setTag(kTagSettingsButton);
  engine::Menu* settingsMenu = engine::Menu::createWithArray({button});
  // Disabled until onEntryFinished, so the button cannot be used while the screen is still coming
  // in.
  settingsMenu->setPosition(engine::Vec2(0, 0));
  settingsMenu->setEnabled(false);
  addChild(settingsMenu, 3, kTagSettingsMenu);
}

// --- The promotion --------------------------------------------------------------------------------

engine::ValueMap HelloWorld::storedPromotions() {
  auto* files = engine::FileUtils::getInstance();
  const std::string path = files->getWritablePath() + AdDownloader::kSelectionFile;
  if (!engine::Settings::getInstance()->getBoolForKey(AdDownloader::kShowLoadedKey, false)) return {};
  if (!files->isFileExist(path)) return {};
  return files->getValueMapFromFile(path);
}

// An entry is valid strictly between its bounds, and -1 leaves a side open. With from 100 and to
// 200 it is valid at 101 and 199, but not at 100 or 200. A missing bound reads as 0: a missing
// "from" then excludes nothing, while a missing "to" makes the entry out of date.
bool HelloWorld::outOfDate(const engine::ValueMap& entry) const {
  const long long now = engine::Clock::unixSeconds();
  auto bound = [&](const char* key) {
    const engine::Value* value = entry.find(key);
    return value ? value->asInt64() : 0;
  };
  const long long from = bound("from");
  const long long to = bound("to");
  if (from != -1 && now <= from) return true;
  if (to != -1 && to <= now) return true;
  // An entry whose picture file is not on the device counts as out of date as well, so it is not
  // offered.
  const engine::Value* picture = entry.find("pngPath");
  return !picture || !engine::FileUtils::getInstance()->isFileExist(picture->asString());
}

CustomMenuItem* HelloWorld::moreGamesCard() {
  // Dropping the key list marks that no promotion is shown. The card also gets no user object,
  // which makes a tap on it open the "more games" screen.
  validAdKeys.reset();
  engine::Sprite* card = engine::Sprite::create(kMoreGamesCard);
  if (!card) return nullptr;
  card->setScale(engine::Director::getInstance()->getContentScaleFactor());
  return CustomMenuItem::getNewItem(card, card, &HelloWorld::menuCallback, this,
                                    engine::Director::getInstance()->getWinSize().width);
}

// Picks one valid promotion at random, or falls back to the "more games" card when none is valid
// or its picture cannot be loaded. Key and address are stored together, as pickNextPromotion and
// the tap rely on them.
CustomMenuItem* HelloWorld::getCustomAdMenuItem() {
  validAdKeys.emplace();
  const engine::ValueMap promotions = storedPromotions();
  for (const auto& [key, entry] : promotions) {
    if (!outOfDate(entry.asValueMap())) validAdKeys->push_back(key);
  }
  if (validAdKeys->empty()) return moreGamesCard();

  currentAdKey = (*validAdKeys)[engine::randomIndex(validAdKeys->size())];
  // A reference into the local map, which must therefore outlive the uses of `entry` below.
  const engine::ValueMap& entry = promotions.at(currentAdKey).asValueMap();
  currentAdUrl = entry.at("actionUrl").asString();
  engine::Sprite* picture = engine::Sprite::create(entry.at("pngPath").asString());
  if (!picture) return moreGamesCard();

  picture->setScale(promotionScale(picture->getContentSize()));
  auto* director = engine::Director::getInstance();
  CustomMenuItem* item = CustomMenuItem::getNewItem(picture, picture, &HelloWorld::menuCallback, this,
                                                    director->getWinSize().width);
  if (!item) return nullptr;
  // extraItemTapped tests whether this object is present to recognise a downloaded promotion; the
  // address it opens comes from currentAdUrl.
  item->setUserObject(engine::RefValue::create(currentAdUrl));
  schedule([this](float dt) { changeAd(dt); }, "changeAd", kPromotionChangeSeconds);
  return item;
}

void HelloWorld::changeAd(float) {
  // Each run cancels itself and is scheduled again only at the very end. An early return, such as
  // for fewer than two keys, no other stored promotion or a missing picture, therefore ends the
  // rotation.
  unschedule("changeAd");
  if (!validAdKeys || validAdKeys->size() < 2) return;
  // Read again on every change, because the stored selection may differ from the one the menu was
  // built with.
  const engine::ValueMap promotions = storedPromotions();
  if (!pickNextPromotion(promotions)) return;
  const engine::ValueMap& entry = promotions.at(currentAdKey).asValueMap();
  engine::Sprite* normal = engine::Sprite::create(entry.at("pngPath").asString());
  engine::Sprite* selected = engine::Sprite::create(entry.at("pngPath").asString());
  if (!normal || !selected) return;
  CustomMenu* carousel = menuContentLayer ? menuContentLayer->getCarousel() : nullptr;
  auto* promotion =
      carousel ? dynamic_cast<CustomMenuItem*>(carousel->getChildByTag(kTagPromotionItem)) : nullptr;
  if (!promotion) return;
  promotion->setUserObject(engine::RefValue::create(currentAdUrl));
  promotion->setNormalImage(normal);
  promotion->setSelectedImage(selected);
  schedule([this](float dt) { changeAd(dt); }, "changeAd", kPromotionChangeSeconds);
}

bool HelloWorld::pickNextPromotion(const engine::ValueMap& promotions) {
  // A reply of the feed that came after this menu was built may have replaced the selection: only
  // keys it still holds can be shown.
  std::vector<std::string> candidates;
  for (const std::string& key : *validAdKeys) {
    if (key != currentAdKey && promotions.contains(key)) candidates.push_back(key);
  }
  // Also what lets the loop below end: at least one key must be both different from the current
  // one and still stored.
  if (candidates.empty()) return false;
  std::string picked = currentAdKey;
  // Draws from the full key list until a usable key comes up. With keys a, b, c, a current and b
  // no longer stored, it repeats until c is drawn. The address is written on each draw of a stored
  // key; the last draw is the accepted one, so key and address match on return.
  while (picked == currentAdKey || !promotions.contains(picked)) {
    picked = (*validAdKeys)[engine::randomIndex(validAdKeys->size())];
    if (promotions.contains(picked))
      currentAdUrl = promotions.at(picked).asValueMap().at("actionUrl").asString();
  }
  currentAdKey = picked;
  return true;
}

// --- The sibling game -----------------------------------------------------------------------------

CustomMenuItem* HelloWorld::getSiblingGameMenuItem() {
  // The tag set below must follow the same choice as the picture, or a tap would open the other
  // game.
  const bool second = engine::standardRandom() % 2 == 1;
  const std::string picture = second ? kSecondSiblingPicture : kFirstSiblingPicture;
  engine::Sprite* normal = engine::Sprite::create(picture);
  engine::Sprite* selected = engine::Sprite::create(picture);
  if (!normal || !selected) return nullptr;
  CustomMenuItem* item = CustomMenuItem::getNewItem(normal, selected, &HelloWorld::menuCallback, this,
                                                    engine::Director::getInstance()->getWinSize().width);
  if (item) item->setTag(second ? kTagSecondSiblingGame : kTagFirstSiblingGame);
  return item;
}

void HelloWorld::addEditionItem() {
  MenuExtras::addEditionItem(*this, [this](engine::Ref* sender) { menuCallback(sender); });
}

// After a failed edition update: Try again or Restore, over the paused menu.
void HelloWorld::checkUpdate() {
  if (!engine::Settings::getInstance()->getBoolForKey("UpdateBrandContentFailed", false)) return;
  pauseOn();
  if (UpdateBrandVersionDialog* dialog = UpdateBrandVersionDialog::create(this)) addChild(dialog, 100);
}

// --- Prize boxes and the rating button ------------------------------------------------------------

void HelloWorld::drawBoxes() {
  auto* settings = engine::Settings::getInstance();
  // Both sides of the comparison are in minutes. With a stored start of 1000 the rating button
  // appears from minute 1031 on; at 1030 the prize boxes are still drawn.
  const long long minutes = engine::Clock::unixSeconds() / 60;
  if (settings->getBoolForKey("IsRateGameBtnNeedToShow", false) &&
      settings->getIntegerForKey("firstAppStrart", 0) + 30 < minutes) {
    addRatingButton();
    return;
  }
  addPrizeBoxes();
}

void HelloWorld::addRatingButton() {
  auto* button = engine::MenuItemImage::create(kRatingButton, kRatingButtonPressed, kRatingButton,
                                               [this](engine::Ref* sender) { rateCallback(sender); });
  if (!button) return;
  button->setAnchorPoint(engine::Vec2(0.5f, 0));
  engine::Menu* menu = engine::Menu::createWithArray({button});
  menu->setNormalizedPosition(engine::Vec2(0.5f, 0.01f));
  addChild(menu, kZBoxes, kTagRatingMenu);
}

void HelloWorld::addPrizeBoxes() {
  addChild(MenuExtras::prizeBoxMenu([this](engine::Ref* sender) { boxCallback(sender); }), kZBoxes,
           kTagPrizeBoxMenu);
}

void HelloWorld::rateCallback(engine::Ref*) {
  showGate(kActionRateGame);
}

// Shows the gate in front of an action, and the action tag says which case of doAction is meant.
// An existing gate is reset, given the new tag and shown again, so there is never a second one
// under kTagGate.
void HelloWorld::showGate(int actionTag) {
  if (auto* gate = dynamic_cast<SolveEquationWindow*>(getChildByTag(kTagGate))) {
    gate->init();
    gate->setActionTag(actionTag);
    gate->setVisible(true);
    return;
  }
  SolveEquationWindow* gate = SolveEquationWindow::create(this, actionTag);
  if (!gate) return;
  gate->setTag(kTagGate);
  gate->init();
  addChild(gate, kZGate, kTagGate);
}

void HelloWorld::boxCallback(engine::Ref*) {
  ScreenRegistry::open(ScreenPrizeCollectionFromMenu);
}

void HelloWorld::doAction(bool verdict, int actionTag) {
  // Without a positive verdict nothing happens, whatever the action.
  if (!verdict) return;
  switch (actionTag) {
    case kActionRateGame: {
      auto* settings = engine::Settings::getInstance();
      // Must be cleared before drawBoxes below, which reads it: with false it draws the prize
      // boxes in place of the rating button. It is flushed before the store opens, as the game may
      // not come back from there.
      settings->setBoolForKey("IsRateGameBtnNeedToShow", false);
      settings->flush();
      // The menu is hidden, not removed, so its place is free for the prize boxes while its tag
      // can still be found.
      if (engine::Node* ratingMenu = getChildByTag(kTagRatingMenu)) ratingMenu->setVisible(false);
      MenuExtras::loadPrizeBoxes();
      drawBoxes();
      NativeInterface::openMoreGameInMarket(kThisGameStorePage);
      break;
    }
    case kActionOpenPromotion:
      // currentAdUrl is read when the gate has been passed, not when the item was tapped, so it is
      // the address of the promotion current at that moment.
      if (!currentAdUrl.empty()) NativeInterface::callBrowser(currentAdUrl);
      break;
    case 100:
      NativeInterface::openMoreGameInMarket(2);
      break;
    case 101:
      NativeInterface::openMoreGameInMarket(1);
      break;
    default:
      break;
  }
}

void HelloWorld::menuSCallback(engine::Ref* sender) {
  auto* button = dynamic_cast<CMenuButton*>(sender);
  if (!button) return;
  if (button->getMenuButtonTag() == kTagSettingsButton) {
    openSettings();
  } else if (button->getMenuButtonTag() == kTagEndButton) {
    engine::Director::getInstance()->end();
  }
}

void HelloWorld::openSettings() {
  // Carousel and layer stop taking touches before the settings open, so the menu does not react to
  // taps meant for them.
  if (menuContentLayer && menuContentLayer->getCarousel()) menuContentLayer->getCarousel()->setEnabled(false);
  setTouchEnabled(false);
  ScreenRegistry::open(ScreenSettings);
}

// --- Taps on the extra items ----------------------------------------------------------------------

void HelloWorld::extraItemTapped(engine::MenuItem* item) {
  // A null item is mapped to the invalid tag, so it reaches the default case and is not
  // dereferenced.
  switch (item ? item->getTag() : engine::Node::kInvalidTag) {
    case kTagPromotionItem:
      // A downloaded promotion links out of the game: only a grown-up passes the gate to it.
      if (item->getUserObject()) {
        if (!currentAdUrl.empty()) showGate(kActionOpenPromotion);
      } else {
        openMoreGames();
      }
      break;
    case kTagFirstSiblingGame:
      NativeInterface::openGameByPackage(kFirstSiblingPackage);
      break;
    case kTagSecondSiblingGame:
      NativeInterface::openGameByPackage(kSecondSiblingPackage);
      break;
    default:
      break;
  }
}

void HelloWorld::openMoreGames() {
  engine::Director::getInstance()->getEventDispatcher()->removeAllEventListeners();
  if (menuContentLayer && menuContentLayer->getCarousel()) menuContentLayer->getCarousel()->setEnabled(false);
  setTouchEnabled(false);
  ScreenRegistry::open(ScreenMoreGames);
}
