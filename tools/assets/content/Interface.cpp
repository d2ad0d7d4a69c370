// The screens' own pictures: the button sheet, the parents' gate, the settings screen, the logo,
// the More Games screen, the promotional card and banner, and the edition screens.
#include <algorithm>
#include <functional>
#include <string>

#include "content/Art.h"
#include "content/Content.h"
#include "content/Icons.h"
#include "content/Screens.h"

namespace assets {

namespace {

using namespace art;
using Symbol = std::function<void(Painter&, Vec2 centre, float size)>;

// A round glossy button with a symbol, `size` wide; the picture leaves room for its raised edge.
Picture roundButton(float size, Color4F colour, bool pressed, const Symbol& symbol) {
  // The extra 8 percent of height is for the raised edge below the face. A size of 84 gives a
  // picture of 88 x 94 with the face's centre at (44, 44) and a radius of 39.
  Picture picture(static_cast<int>(size) + 4, static_cast<int>(size * 1.08f) + 4);
  Painter p(picture);
  Vec2 centre(picture.width() / 2.f, size / 2 + 2);
  buttonFace(p, Path::circle(centre, size / 2 - 3), colour, pressed);
  // The symbol goes on after the face, or the face would cover it. When pressed it moves down by 4
  // percent of the size, about 3.4 pixels at 84.
  symbol(p, centre + Vec2(0, pressed ? size * 0.04f : 0), size * 0.62f);
  return picture;
}

// A rounded-rectangle button with a caption, made smaller when it would not fit across the face.
Picture captionButton(int width, int height, Color4F colour, bool pressed, const std::string& caption) {
  Picture picture(width, height + height / 10 + 2);
  Painter p(picture);
  buttonFace(p, Path::roundedRect(3, 3, width - 6, height - 6, height * 0.35f), colour, pressed);
  float size = height * 0.42f, room = width - 2 * (6 + height * 0.12f);
  size = std::min(size, size * room / captionFont().measure(caption, size).width);
  p.text(caption, size, {width / 2.f, height / 2.f + (pressed ? 2.f : 0.f)}, kWhite, 3);
  return picture;
}

// Both states of a button: `_0` normal, `_1` pressed (or the names given).
void buttonPair(SpriteSheet& sheet, const std::string& normal, const std::string& pressed, float size,
                Color4F colour, const Symbol& symbol) {
  // The picture's size depends on `size` alone, so both states have equal frames and can be
  // swapped without the button jumping.
  sheet.add(normal, roundButton(size, colour, false, symbol));
  sheet.add(pressed, roundButton(size, colour, true, symbol));
}

void writeButtonSheet(Pack& pack) {
  SpriteSheet sheet;
  constexpr float kSize = 84;
  // A Symbol takes only painter, centre and size. Icons with a further flag are wrapped in a
  // lambda that fixes it, while the others are passed directly.
  auto arrowRight = [](Painter& p, Vec2 c, float s) { icons::arrow(p, c, s, true); };
  auto arrowLeft = [](Painter& p, Vec2 c, float s) { icons::arrow(p, c, s, false); };
  buttonPair(sheet, "Right_0.png", "Right_1.png", kSize, kOrange, arrowRight);
  buttonPair(sheet, "Left_0.png", "Left_1.png", kSize, kOrange, arrowLeft);
  buttonPair(sheet, "btnExit.png", "btnExitPressed.png", kSize, kRed, icons::cross);
  buttonPair(sheet, "Exit2_0.png", "Exit2_1.png", kSize, kBlue, icons::home);
  buttonPair(sheet, "Settings_0.png", "Settings_1.png", kSize, kPurple, icons::gear);
  buttonPair(sheet, "Replay_0.png", "Replay_1.png", kSize, kGreen, icons::replay);
  buttonPair(sheet, "Cup_0.png", "Cup_1.png", kSize, kBlue, icons::cup);
  buttonPair(sheet, "Pause_0.png", "Pause_1.png", kSize, kOrange, icons::pause);
  buttonPair(sheet, "Play_0.png", "Play_1.png", kSize, kGreen, icons::play);
  buttonPair(sheet, "Play2_0.png", "Play2_1.png", kSize, kPink, icons::play);
  auto loud = [](Painter& p, Vec2 c, float s) { icons::speaker(p, c, s, true); };
  auto quiet = [](Painter& p, Vec2 c, float s) { icons::speaker(p, c, s, false); };
  // The Unmute frames show the sounding speaker in green and the Mute frames the crossed one in
  // grey. Both are 110 wide, like the tilt buttons, and not kSize.
  buttonPair(sheet, "Unmute_0.png", "Unmute_1.png", 110, kGreen, loud);
  buttonPair(sheet, "Mute_0.png", "Mute_1.png", 110, kGrey, quiet);
  pack.sheet("hd/buttons/Buttons.plist", sheet);
}

void writeGate(Pack& pack) {
  // The gate ends its question at the panel's middle, so the question runs leftwards from there
  // by its own width: "10 + 8 = " at a twelfth of the screen height is about 260 points wide, and
  // the panel is wide enough to hold that inside its inner frame.
  constexpr int kWidth = 600, kHeight = 380;
  Picture panel(kWidth, kHeight);
  {
    Painter p(panel);
    Path plate = Path::roundedRect(6, 6, kWidth - 12, kHeight - 12, 40);
    // Dark, so that the white question and digits read well.
    p.fill(plate, Paint::linear({0, 0}, kNavy, {0, kHeight}, rgb(0x172a52)));
    p.stroke(plate, 8, kInk);
    p.stroke(Path::roundedRect(18, 18, kWidth - 36, kHeight - 36, 30), 3, withAlpha(kOrange, 0.6f));
  }
  pack.png("hd/substrate/substrate.png", panel);

  Picture line(80, 64);
  Painter(line).shape(Path::roundedRect(4, 54, 72, 8, 4), kWhite, 3);
  pack.png("hd/substrate/line.png", line);

  pack.png("hd/substrate/Exit_01.png", roundButton(60, kRed, false, icons::cross));
  pack.png("hd/substrate/Exit_02.png", roundButton(60, kRed, true, icons::cross));
  for (bool pressed : {false, true}) {
    Picture key(72, 78);
    Painter p(key);
    buttonFace(p, Path::roundedRect(3, 3, 66, 66, 16), kBlue, pressed);
    pack.png(pressed ? "hd/substrate/0_1.png" : "hd/substrate/0_0.png", key);
  }
}

void writeSettingsButtons(Pack& pack) {
  auto tiltOn = [](Painter& p, Vec2 c, float s) { icons::tiltPhone(p, c, s, true); };
  auto tiltOff = [](Painter& p, Vec2 c, float s) { icons::tiltPhone(p, c, s, false); };
  pack.png("hd/buttons/Accelerometer_On_0.png", roundButton(110, kGreen, false, tiltOn));
  pack.png("hd/buttons/Accelerometer_On_1.png", roundButton(110, kGreen, true, tiltOn));
  pack.png("hd/buttons/Accelerometer_Off_0.png", roundButton(110, kGrey, false, tiltOff));
  pack.png("hd/buttons/Accelerometer_Off_1.png", roundButton(110, kGrey, true, tiltOff));

  struct Social {
    const char* name;
    Color4F colour;
    Symbol symbol;
  };
  const Social socials[] = {
      {"facebook", rgb(0x3b5bb5), [](Painter& p, Vec2 c, float s) { icons::letters(p, c, s * 1.3f, "f"); }},
      {"twitter", rgb(0x3fb0f0), [](Painter& p, Vec2 c, float s) { icons::letters(p, c, s * 1.3f, "t"); }},
      {"vk", rgb(0x4d76a8), [](Painter& p, Vec2 c, float s) { icons::letters(p, c, s, "vk"); }},
      {"rating", kOrange, [](Painter& p, Vec2 c, float s) { starShape(p, c, s * 0.45f, kYellow); }},
  };
  for (const Social& social : socials) {
    std::string stem = std::string("hd/socialButtons/") + social.name;
    pack.png(stem + "_0.png", roundButton(96, social.colour, false, social.symbol));
    pack.png(stem + "_1.png", roundButton(96, social.colour, true, social.symbol));
  }
  // The update dialog stands its buttons two button widths either side of its middle: 128 points
  // wide, they keep inside the dialog's 720-point panel.
  pack.png("hd/buttons/Tryagain_0.png", captionButton(128, 56, kGreen, false, "Try again"));
  pack.png("hd/buttons/Tryagain_1.png", captionButton(128, 56, kGreen, true, "Try again"));
  pack.png("hd/buttons/Restore_0.png", captionButton(128, 56, kOrange, false, "Restore"));
  pack.png("hd/buttons/Restore_1.png", captionButton(128, 56, kOrange, true, "Restore"));
  for (bool pressed : {false, true}) {
    Picture pedal(150, 100);
    Painter p(pedal);
    buttonFace(p, Path::roundedRect(4, 4, 142, 84, 30), kGreen, pressed);
    icons::play(p, {75, 46.f + (pressed ? 3.f : 0.f)}, 70);
    pack.png(pressed ? "hd/buttons/acceleration_02.png" : "hd/buttons/acceleration_01.png", pedal);
  }
  for (bool pressed : {false, true}) {
    Picture rate(230, 84);
    Painter p(rate);
    buttonFace(p, Path::roundedRect(3, 3, 224, 72, 30), kOrange, pressed);
    float dy = pressed ? 3.f : 0.f;
    for (int i = 0; i < 3; ++i) starShape(p, {30.f + 22 * i, 38 + dy}, 11, kYellow, 2);
    p.text("Rate us!", 24, {152, 38 + dy}, kWhite, 3);
    pack.png(pressed ? "hd/RatingButton_1.png" : "hd/RatingButton_0.png", rate);
  }
}

}  // namespace

// Runs at the same time as the other parts of the pack, so everything called here must write only
// files that no other part writes. The calls do not pass anything to one another; they share only
// the pack.
void writeInterface(Pack& pack) {
  writeButtonSheet(pack);
  writeGate(pack);
  writeSettingsButtons(pack);
  writeScreenPictures(pack);
  writePromotions(pack);
}

}  // namespace assets
