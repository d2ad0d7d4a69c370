/*
 * Builds the settings screen, reacts to its buttons and stores the switches. init reads the stored
 * flags, lays out the menu and adds the question window hidden; taps then arrive in
 * settingsMenuCallBack, which chooses by the item's tag. A social or rating tap does not act at
 * once: askGate gives its tag to the window, which hands it back through doAction together with
 * the verdict. Meanwhile the window stops and restarts the menu through pauseOn and pauseOff.
 * onExit empties the screen, and only init fills it.
 */
#include "shell/SettingsLayer.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/stage/Director.h"
#include "shell/CMenuButton.h"
#include "shell/EffectSound.h"
#include "shell/MusicPlistParser.h"
#include "shell/NativeInterface.h"
#include "shell/ScreenRegistry.h"
#include "shell/SheetMenuItem.h"
#include "shell/SolveEquationWindow.h"

namespace {

constexpr const char* kBackground = "hd/bg_menu.jpg";
constexpr const char* kSoundKey = "soundOn";
constexpr const char* kMusicKey = "musicOn";
constexpr const char* kTiltKey = "accelerometerOn";
// Order inside the menu: the other items have 0, so the prize item is drawn over any it overlaps.
constexpr int kZPrizes = 8;

engine::Settings* settings() {
  return engine::Settings::getInstance();
}

// Places an item relative to the visible size with offsets of its own size.
void place(engine::Node* item, double x, double y) {
  item->setPosition(static_cast<float>(x), static_cast<float>(y));
}

}  // namespace

SettingsLayer* SettingsLayer::getSLayer() {
  auto* screen = new SettingsLayer();
  return finishCreate(screen, screen->init());
}

// --- Building ---------------------------------------------------------------------------------

bool SettingsLayer::init() {
  if (!initWithColor({71, 75, 73, 15})) return false;
  // A switch that has never been stored counts as on.
  isSoundOn = settings()->getBoolForKey(kSoundKey, true);
  isMusicOn = settings()->getBoolForKey(kMusicKey, true);
  isAccelerometerOn = settings()->getBoolForKey(kTiltKey, true);
  addBackground();
  engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(CMenuButton::kSheetPlist,
                                                                   CMenuButton::kSheetTexture);
  addMenu();
  setKeypadEnabled(true);
  // Tag 0 matches no case in doAction; askGate sets the real tag before each question.
  gate = SolveEquationWindow::create(this, 0);
  // Hiding has to happen before the screen is shown: a window still visible in its onEntryFinished
  // would pause the menu.
  gate->setVisible(false);  // resumes the menu built above
  addChild(gate, kTagGate, kTagGate);
  return true;
}

void SettingsLayer::addBackground() {
  auto* director = engine::Director::getInstance();
  engine::Sprite* background = engine::Sprite::create(kBackground);
  // Without the picture the screen still opens, with only the layer's own colour behind the menu.
  if (!background) return;  // the sprite factory has logged the missing picture
  const engine::Size visible = director->getVisibleSize();
  background->setPosition(director->getVisibleOrigin() + engine::Vec2(visible.width / 2, visible.height / 2));
  addChild(background, 0);
}

// Makes the items, scales and tags them, and only then places them, because the positions are
// worked out from the scaled sizes. Apart from the back button in the top right corner, the items
// form two rows, at height / 1.5 and height / 3.5.
void SettingsLayer::addMenu() {
  auto* director = engine::Director::getInstance();
  const engine::Size visible = director->getVisibleSize();
  const double width = visible.width;
  const double height = visible.height;
  const float contentScale = director->getContentScaleFactor();
  auto onTap = [this](engine::Ref* sender) { settingsMenuCallBack(sender); };
  auto scaled = [contentScale](engine::MenuItem* item, int tag) {
    item->setScale(contentScale);
    item->setTag(tag);
    return item;
  };
  // The stem "hd/socialButtons/vk" gives vk_0.png as the normal and vk_1.png as the pressed
  // picture.
  auto files = [&](const std::string& stem, int tag) {
    return scaled(engine::MenuItemImage::create(stem + "_0.png", stem + "_1.png", onTap), tag);
  };
  // These names are looked up among the loaded frames, so init has to load the sheet before it
  // calls addMenu.
  auto frames = [&](const std::string& stem, int tag) {
    return scaled(SheetMenuItem::create(stem + "_0.png", stem + "_1.png", onTap), tag);
  };

  // A toggle shows the pictures of its current state first.
  engine::MenuItem* soundOn = SheetMenuItem::create("Unmute_0.png", "Unmute_1.png", {});
  // The two faces get no handler of their own: the toggle around them carries both the tag and the
  // callback.
  engine::MenuItem* soundOff = SheetMenuItem::create("Mute_0.png", "Mute_1.png", {});
  // The picture shown and the flag move separately, each changing once per tap. They agree only
  // because both start from the same state, which is why the order of the faces depends on the
  // flag.
  engine::MenuItem* sound =
      scaled(isSoundOn ? engine::MenuItemToggle::createWithCallback(onTap, soundOn, soundOff)
                       : engine::MenuItemToggle::createWithCallback(onTap, soundOff, soundOn),
             kTagSound);
  engine::MenuItem* tiltOn =
      engine::MenuItemImage::create("hd/buttons/Accelerometer_On_0.png", "hd/buttons/Accelerometer_On_1.png");
  engine::MenuItem* tiltOff = engine::MenuItemImage::create("hd/buttons/Accelerometer_Off_0.png",
                                                            "hd/buttons/Accelerometer_Off_1.png");
  engine::MenuItem* tilt =
      scaled(isAccelerometerOn ? engine::MenuItemToggle::createWithCallback(onTap, tiltOn, tiltOff)
                               : engine::MenuItemToggle::createWithCallback(onTap, tiltOff, tiltOn),
             kTagTilt);
  engine::MenuItem* back = frames("Exit2", kTagBack);
  engine::MenuItem* prizes = frames("Cup", kTagPrizes);
  engine::MenuItem* facebook = files("hd/socialButtons/facebook", kTagFacebook);
  engine::MenuItem* twitter = files("hd/socialButtons/twitter", kTagTwitter);
  engine::MenuItem* vk = files("hd/socialButtons/vk", kTagVk);
  engine::MenuItem* rate = files("hd/socialButtons/rating", kTagRate);

  auto w = [](engine::Node* item) { return static_cast<double>(item->getBoundingBox().size.width); };
  auto h = [](engine::Node* item) { return static_cast<double>(item->getBoundingBox().size.height); };
  place(sound, width / 2, height / 1.5);
  place(tilt, width / 2 + 2.25 * w(tilt), height / 1.5);
  // The centre lies two thirds of the button's size in from the corner: a button 120 wide has its
  // centre 80 from the edge and so keeps a margin of 20.
  place(back, width - w(back) / 1.5, height - h(back) / 1.5);
  place(prizes, width / 2 - 2.25 * w(prizes), height / 1.5);
  // The lower row is symmetric about the middle with steps of 1.5 widths: in a width of 1000,
  // buttons 100 wide are centred at 275, 425, 575 and 725.
  place(facebook, width / 2 - 2.25 * w(facebook), height / 3.5);
  place(twitter, width / 2 - 0.75 * w(twitter), height / 3.5);
  place(vk, width / 2 + 0.75 * w(vk), height / 3.5);
  place(rate, width / 2 + 2.25 * w(rate), height / 3.5);

  engine::Menu* menu = engine::Menu::create();
  menu->setPosition(engine::Vec2(0, 0));
  for (engine::MenuItem* item : {sound, tilt, back, prizes, facebook, twitter, vk, rate}) {
    menu->addChild(item, item == prizes ? kZPrizes : 0, item->getTag());
  }
  // The menu and the prize item both have tag 5. They do not clash, as the menu is a child of the
  // layer and the item a child of the menu.
  addChild(menu, 1, kTagMenu);
}

// --- Buttons ----------------------------------------------------------------------------------

void SettingsLayer::settingsMenuCallBack(engine::Ref* sender) {
  auto* item = dynamic_cast<engine::MenuItem*>(sender);
  // A sender that is no menu item gets the invalid tag, so it ends in the default case and only
  // the click sound is left.
  const int tag = item ? item->getTag() : engine::Node::kInvalidTag;
  switch (tag) {
    case kTagBack:
      goBack(sender);
      break;
    case kTagSound:
      toggleSound();
      break;
    case kTagTilt:
      toggleTilt();
      break;
    case kTagPrizes:
      openPrizes();
      break;
    case kTagFacebook:
    case kTagTwitter:
    case kTagVk:
    case kTagRate:
      askGate(tag);
      break;
    default:
      break;
  }
  // Read anew: switching sound on clicks, switching it off does not.
  EffectSound::play("btn");
}

void SettingsLayer::goBack(engine::Ref* sender) {
  // A second tap before the scene changes must not replace it again.
  if (auto* back = dynamic_cast<engine::MenuItem*>(sender)) back->setEnabled(false);
  ScreenRegistry::open(ScreenMainMenu);
}

// Music follows sound whatever was stored for it: starting from sound on and music off, the first
// tap turns both off and the second turns both on.
void SettingsLayer::toggleSound() {
  auto* audio = engine::AudioEngine::getInstance();
  isSoundOn = !isSoundOn;
  isMusicOn = isSoundOn;
  settings()->setBoolForKey(kSoundKey, isSoundOn);
  if (isSoundOn) {
    // Music that is already playing is not started over; it only gets its volume set below.
    if (!audio->isBackgroundMusicPlaying()) {
      audio->playBackgroundMusic(MusicPlistParser::getTrackName("backgroundmusic"), true);
    }
    audio->setBackgroundMusicVolume(kMusicVolume);
  } else if (audio->isBackgroundMusicPlaying()) {
    audio->stopBackgroundMusic();
  }
  settings()->setBoolForKey(kMusicKey, isMusicOn);
  // Flushed once after both keys are set, so that sound and music are saved in step.
  settings()->flush();
}

// Changes only the flag and its stored copy; nothing else on this screen has to be updated.
void SettingsLayer::toggleTilt() {
  isAccelerometerOn = !isAccelerometerOn;
  settings()->setBoolForKey(kTiltKey, isAccelerometerOn);
  settings()->flush();
}

void SettingsLayer::openPrizes() {
  ScreenRegistry::open(ScreenPrizeCollection);
}

// The order matters: init drops the last question and its answer and builds new children, and only
// then does showing the window pause the menu behind it. The tag stays with the window until the
// verdict comes back.
void SettingsLayer::askGate(int actionTag) {
  gate->setActionTag(actionTag);
  gate->init();
  gate->setVisible(true);
}

// --- The gate ---------------------------------------------------------------------------------

void SettingsLayer::doAction(bool verdict, int actionTag) {
  // A wrong answer and the exit key both arrive as false and end here; the window hides itself
  // after this call.
  if (!verdict) return;
  switch (actionTag) {
    case kTagFacebook:
      NativeInterface::callBrowser(kFacebookPage);
      break;
    case kTagTwitter:
      NativeInterface::callBrowser(kTwitterPage);
      break;
    case kTagVk:
      NativeInterface::callBrowser(kVkPage);
      break;
    case kTagRate:
      NativeInterface::openMoreGameInMarket(kRateStorePage);
      break;
    default:
      break;
  }
}

void SettingsLayer::pauseOn() {
  setMenuPaused(true);
}

void SettingsLayer::pauseOff() {
  setMenuPaused(false);
}

// The menu is looked up on each call, so a call made before addMenu or after onExit finds nothing
// and has no effect.
void SettingsLayer::setMenuPaused(bool paused) {
  engine::Node* menu = getChildByTag(kTagMenu);
  if (!menu) return;
  if (paused) {
    menu->pause();
  } else {
    menu->resume();
  }
}

// --- Stage ------------------------------------------------------------------------------------

void SettingsLayer::onEntryFinished() {
  // onExit takes back the banner ad and the "+1" button; the full-screen banner has no counterpart
  // there.
  NativeInterface::ShowAdvertisement();
  NativeInterface::ShowFullScreenBanner();
  LayerColor::onEntryFinished();
  NativeInterface::showPlusOne();
}

void SettingsLayer::onExit() {
  NativeInterface::HideAdvertisement();
  LayerColor::onExit();
  setTouchEnabled(false);
  // The window belongs to the layer's children, so the pointer is cleared before they are removed
  // and cannot be left dangling.
  gate = nullptr;
  removeAllChildren(true);
  NativeInterface::hidePlusOne();
}
