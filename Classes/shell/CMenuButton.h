#pragma once

#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/MenuItemSprite.h"
#include "shell/ButtonEnum.h"

namespace engine {
class Menu;
}

// The game's one small picture button (arrows, back, settings, replay, cup, play, pause). The kind
// picks its normal and pressed pictures from the shared sheet "hd/buttons/Buttons.plist" (the
// disabled picture is the normal one); the button stands at a given point or in a top corner of
// the visible area, keeps a caller-chosen number, and clicks before it runs its handler. Callers
// put it into a menu of their own.
//
//   auto* back = CMenuButton::getNewMenuButton(6, ButtonExit2, MusicPlistParser::getTrackName("btn"),
//                                              this, &PlayLayer::menuCallback, true);
//   addChild(engine::Menu::create(back));
class CMenuButton : public engine::MenuItemSprite {
 public:
  // The normal and pressed frames of a kind; the disabled frame is the normal one.
  struct ButtonFrames {
    const char* normal;
    const char* selected;
  };

  using Handler = std::function<void(engine::Ref* sender)>;

  static constexpr const char* kSheetPlist = "hd/buttons/Buttons.plist";
  static constexpr const char* kSheetTexture = "hd/buttons/Buttons.png";

  // --- Factories: null for a missing target, a kind outside ButtonEnum or a frame missing from the sheet.
  // Centred on `position` (design points).
  static CMenuButton* getNewMenuButton(int tag, ButtonEnum kind, const std::string& soundFile,
                                       engine::Ref* target, Handler handler, const engine::Vec2& position);
  // In the top-right corner of the visible area when `rightCorner`, else in the top-left corner.
  static CMenuButton* getNewMenuButton(int tag, ButtonEnum kind, const std::string& soundFile,
                                       engine::Ref* target, Handler handler, bool rightCorner);
  // The same with a member function of the target as handler.
  template <typename T, typename Where>
  static CMenuButton* getNewMenuButton(int tag, ButtonEnum kind, const std::string& soundFile, T* target,
                                       void (T::*handler)(engine::Ref*), Where where) {
    Handler bound;
    if (target) bound = [target, handler](engine::Ref* sender) { (target->*handler)(sender); };
    return getNewMenuButton(tag, kind, soundFile, static_cast<engine::Ref*>(target), std::move(bound), where);
  }

  // The back button of a screen (number and node tag 6, kind ButtonExit2, the "btn" click, top-right
  // corner) alone in a menu at (0, 0), disabled until the screen enables it once on stage; null,
  // with a log line, when the button cannot be made.
  static constexpr int kBackButtonTag = 6;
  static engine::Menu* getBackMenu(engine::Ref* target, Handler handler);
  template <typename T>
  static engine::Menu* getBackMenu(T* target, void (T::*handler)(engine::Ref*)) {
    Handler bound;
    if (target) bound = [target, handler](engine::Ref* sender) { (target->*handler)(sender); };
    return getBackMenu(static_cast<engine::Ref*>(target), std::move(bound));
  }

  ~CMenuButton() override;

  const char* kindName() const override { return "CMenuButton"; }

  // The number given at creation (not the node tag): handlers serving several buttons tell them apart by it.
  int getMenuButtonTag() const { return menuButtonTag; }
  const std::string& getSoundFileName() const { return soundFileName; }
  const std::string& getNormalFrameName() const { return normalFrameName; }
  const std::string& getSelectedFrameName() const { return selectedFrameName; }
  const std::string& getDisabledFrameName() const { return disabledFrameName; }

  // Clicks (when "soundOn" is set), then runs the handler with this button as sender.
  void activate() override;

 protected:
  CMenuButton() = default;

 private:
  static CMenuButton* build(int tag, ButtonEnum kind, const std::string& soundFile, engine::Ref* target,
                            Handler handler);
  bool initWithFrames(int tag, const ButtonFrames& frames, const std::string& soundFile, Handler handler);

  int menuButtonTag = 0;
  std::string soundFileName;
  std::string normalFrameName;
  std::string selectedFrameName;
  std::string disabledFrameName;
};
