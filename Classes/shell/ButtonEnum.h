#pragma once

// The kinds of small picture button; back buttons are `ButtonExit2`.
enum ButtonEnum {
  ButtonRight = 0,
  ButtonLeft = 1,
  ButtonExit = 2,
  ButtonExit2 = 3,
  ButtonSettings = 4,
  ButtonReplay = 5,
  ButtonCup = 6,
  ButtonPause = 7,
  ButtonPlay = 8,
  ButtonPlay2 = 9,
  ButtonPause2 = 10,
};
