#pragma once

namespace engine {
class Layer;
class Scene;
}  // namespace engine

class LevelConcatenator;
class PuzzleStartLayer;

// Where the play screen hands over to the rest of the game: the picture animation and the balloon
// reward at completion, the edition details panel, and the main menu. Each hand-over is one call
// here, so the play screen does not depend on how those screens are built; a screen the game does
// not have yet is left out (null, nothing run).
//
//   engine::Director::getInstance()->replaceScene(PlayScreenLinks::createMainMenuScene(category, level));
class PlayScreenLinks {
 public:
  // Adds the animation of the finished picture to `screen` (z 0) and starts it.
  static void runPictureAnimation(PuzzleStartLayer* screen, LevelConcatenator* levelFiles);
  // The balloon reward, already given the star count; the caller adds it.
  static engine::Layer* createBalloonLayer(int starsCount);
  // The edition details panel over the play screen; the caller adds it.
  static engine::Layer* createEditionDetailsPanel(PuzzleStartLayer* screen);
  // A new scene holding the main menu placed after level `level` (from 1) of category `category` (from 0).
  static engine::Scene* createMainMenuScene(int category, int level);
};
