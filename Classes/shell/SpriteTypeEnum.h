#pragma once

// Which edition picture a screen asks for.
enum SpriteTypeEnum {
  SpriteTypeLogo = 0,
  SpriteTypeCorpPhoto = 1,
  SpriteTypeChild = 2,
};
