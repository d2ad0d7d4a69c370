#pragma once

namespace engine {
class Label;
}

// The blinking "Loading..." of the black loading screens: yellow, a tenth of the window high, in
// the middle of the window, fading in over a second and out again, forever.
//
//   addChild(LoadingLabel::create(), 1);
class LoadingLabel {
 public:
  static constexpr const char* kText = "Loading...";
  static constexpr const char* kFont = "fonts/Teslic Document Cyr Normal.ttf";
  static constexpr float kFadeSeconds = 1;

  static engine::Label* create();
};
