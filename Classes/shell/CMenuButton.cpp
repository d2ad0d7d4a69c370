/*
 * Makes picture buttons from frames of one shared sheet and gives each a click sound and a
 * handler. Both placing factories go through build, which checks the arguments, loads the sheet
 * and initialises the button; they differ only in where they put the result. Placing comes last
 * because a corner position depends on the button's content size, which is known once its images
 * are set. getBackMenu wraps one such button in a menu that starts out disabled. A null from build
 * is passed on to the caller.
 */
#include "shell/CMenuButton.h"

#include <array>
#include <optional>

#include "engine/base/Log.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/stage/Director.h"
#include "shell/EffectSound.h"
#include "shell/MusicPlistParser.h"

namespace {

constexpr const char* kTag = "CMenuButton";

// Indexed by ButtonEnum; ButtonPause2 looks exactly like ButtonPause.
constexpr std::array<CMenuButton::ButtonFrames, 11> kFrames = {{
    {"Right_0.png", "Right_1.png"},
    {"Left_0.png", "Left_1.png"},
    {"btnExit.png", "btnExitPressed.png"},
    {"Exit2_0.png", "Exit2_1.png"},
    {"Settings_0.png", "Settings_1.png"},
    {"Replay_0.png", "Replay_1.png"},
    {"Cup_0.png", "Cup_1.png"},
    {"Pause_0.png", "Pause_1.png"},
    {"Play_0.png", "Play_1.png"},
    {"Play2_0.png", "Play2_1.png"},
    {"Pause_0.png", "Pause_1.png"},
}};

// An enum variable can hold a value without a table entry, so the index is checked at both ends:
// 10 gives the last pair, while 11 and -1 give nullopt.
std::optional<CMenuButton::ButtonFrames> framesOf(ButtonEnum kind) {
  int index = static_cast<int>(kind);
  if (index < 0 || index >= static_cast<int>(kFrames.size())) return std::nullopt;
  return kFrames[static_cast<std::size_t>(index)];
}

// Each call makes a new sprite, so the normal and disabled pictures can use the same frame and
// still be separate nodes. Null when the cache has no such frame.
engine::Sprite* scaledSprite(const std::string& frameName) {
  engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
  engine::Sprite* sprite = frame ? engine::Sprite::createWithSpriteFrame(frame) : nullptr;
  if (sprite) sprite->setScale(engine::Director::getInstance()->getContentScaleFactor());
  return sprite;
}

// The centre of a button stands w / 1.5 from the side and h / 1.5 below the top of the visible area.
engine::Vec2 cornerPosition(const engine::Size& button, bool rightCorner) {
  auto* director = engine::Director::getInstance();
  engine::Vec2 origin = director->getVisibleOrigin();
  engine::Size visible = director->getVisibleSize();
  // A 60 x 60 button in a 480 x 320 visible area with its origin at (0, 0) is centred 40 points in
  // from each edge: (440, 280) on the right, (40, 280) on the left. That leaves a gap of 10
  // points, a sixth of the button's size.
  float x = rightCorner ? origin.x + visible.width - button.width / 1.5f : origin.x + button.width / 1.5f;
  return {x, origin.y + visible.height - button.height / 1.5f};
}

}  // namespace

CMenuButton* CMenuButton::getNewMenuButton(int tag, ButtonEnum kind, const std::string& soundFile,
                                           engine::Ref* target, Handler handler,
                                           const engine::Vec2& position) {
  CMenuButton* button = build(tag, kind, soundFile, target, std::move(handler));
  if (button) button->setPosition(position);
  return button;
}

CMenuButton* CMenuButton::getNewMenuButton(int tag, ButtonEnum kind, const std::string& soundFile,
                                           engine::Ref* target, Handler handler, bool rightCorner) {
  CMenuButton* button = build(tag, kind, soundFile, target, std::move(handler));
  if (button) button->setPosition(cornerPosition(button->getContentSize(), rightCorner));
  return button;
}

// Everything that can fail is checked before the button is made, so a refused button leaves no trace.
CMenuButton* CMenuButton::build(int tag, ButtonEnum kind, const std::string& soundFile, engine::Ref* target,
                                Handler handler) {
  std::optional<ButtonFrames> frames = framesOf(kind);
  // The target is only tested here and not passed on; the call itself travels in the handler. The
  // member-function templates leave the handler empty for a null target, and this test turns that
  // case away.
  if (!target || !frames) return nullptr;
  // The cache ignores a sheet it already holds.
  auto* cache = engine::SpriteFrameCache::getInstance();
  cache->addSpriteFramesWithFile(kSheetPlist, kSheetTexture);
  // Looking up both frames also covers a sheet that failed to load, so the load itself needs no
  // check of its own.
  if (!cache->getSpriteFrameByName(frames->normal) || !cache->getSpriteFrameByName(frames->selected))
    return nullptr;
  auto* button = new CMenuButton();
  // The new button starts with one reference. A failed one gives it back at once; a finished one
  // leaves it to the autorelease pool, so the caller must add the button to a parent or retain it.
  if (!button->initWithFrames(tag, *frames, soundFile, std::move(handler))) {
    button->release();
    return nullptr;
  }
  button->autorelease();
  return button;
}

bool CMenuButton::initWithFrames(int tag, const ButtonFrames& frames, const std::string& soundFile,
                                 Handler handler) {
  normalFrameName = frames.normal;
  selectedFrameName = frames.selected;
  disabledFrameName = frames.normal;
  menuButtonTag = tag;
  soundFileName = soundFile;
  engine::Sprite* normal = scaledSprite(normalFrameName);
  engine::Sprite* selected = scaledSprite(selectedFrameName);
  engine::Sprite* disabled = scaledSprite(disabledFrameName);
  return normal && selected && disabled && initWithImages(normal, selected, disabled, std::move(handler));
}

CMenuButton::~CMenuButton() {
  engine::log("CMenuButton", "~CMenuButton()");
}

void CMenuButton::activate() {
  EffectSound::playFile(soundFileName);
  // The base class runs the handler; without this call the button would click and do nothing.
  engine::MenuItemSprite::activate();
}

engine::Menu* CMenuButton::getBackMenu(engine::Ref* target, Handler handler) {
  CMenuButton* back = getNewMenuButton(kBackButtonTag, ButtonExit2, MusicPlistParser::getTrackName("btn"),
                                       target, std::move(handler), true);
  if (!back) {
    engine::warn(kTag, "no back button");
    return nullptr;
  }
  // The number passed to the factory only fills menuButtonTag. The node tag is set separately so
  // that the button can also be found by tag in its menu.
  back->setTag(kBackButtonTag);
  engine::Menu* menu = engine::Menu::create(back);
  // The button was placed in coordinates of the visible area, so any offset of the menu would move
  // it out of its corner.
  menu->setPosition(0, 0);
  menu->setEnabled(false);
  return menu;
}
