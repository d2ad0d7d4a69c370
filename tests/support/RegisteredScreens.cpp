// Linked into every test program that links the game: before any test runs, the screen registry is
// filled as the game's start fills it, so that a screen a test drives opens the next one by name.
// A test that empties the registry fills it again with GameScreens::registerAll().
#include "GameScreens.h"

namespace {

const bool kScreensRegistered = [] {
  GameScreens::registerAll();
  return true;
}();

}  // namespace
