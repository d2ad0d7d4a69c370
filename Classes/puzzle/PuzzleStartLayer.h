#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/LayerColor.h"
#include "puzzle/LevelConcatenator.h"
#include "puzzle/PuzzlePart.h"
#include "puzzle/PuzzlePartsTable.h"
#include "shell/DoActionLayer.h"
#include "shell/SceneParametrs.h"

namespace engine {
class Layer;
class MenuItemSprite;
class Node;
class Sprite;
}  // namespace engine

// The play screen of one level picture: two background tiles, the silhouette of the finished
// picture in the middle, and the cut-out parts around it. The child drags each part onto its
// place (or, after a grab, taps a place to send the part there); a hint hand shows a resting part
// its place after a while; when every part is placed the finished picture comes to life, the
// star count goes up and the balloon reward follows. The parts report to the screen as its
// listener; an overlay (the edition details panel) pauses it through its DoActionLayer operations.
//
//   auto* scene = engine::Scene::create();
//   scene->addChild(PuzzleStartLayer::PuzzleCreator(&record));
//   engine::Director::getInstance()->replaceScene(scene);
class PuzzleStartLayer : public engine::LayerColor, public PuzzlePartListener, public DoActionLayer {
 public:
  // Tags of the screen's children.
  static constexpr int kTagPart = 50;
  static constexpr int kTagSilhouette = 100;
  static constexpr int kTagFinishedPicture = 101;
  static constexpr int kTagFirstTile = 111;
  static constexpr int kTagSecondTile = 222;
  static constexpr int kTagBackMenu = 160;
  static constexpr int kTagBackButton = 6;
  static constexpr int kTagEditionMenu = 12;
  static constexpr int kTagEditionItem = 999;
  static constexpr int kTagHintHand = 200;
  static constexpr int kTagDetailsPanel = 1250;
  // Idle ticks of 0.5 s before the hint hand shows.
  static constexpr int kHintTicks = 5;
  // Finished pictures that win a prize.
  static constexpr int kStarsForPrize = 5;

  // The play screen of the record's level, with its own copy of the record; null for no record.
  static PuzzleStartLayer* PuzzleCreator(const SceneParametrs* record);
  // The pictures the play screen of the record's level decodes as it is built: the level's sheet
  // and its two background tiles, as the record names them.
  static std::vector<std::string> pictureFiles(const SceneParametrs& record);
  ~PuzzleStartLayer() override;

  const char* kindName() const override { return "PuzzleStartLayer"; }

  // --- Building ---------------------------------------------------------------------------
  bool init() override;
  // Tiles, silhouette and parts from the level files.
  void addParts();

  // The edition item showing `photo` (and a copy of it when pressed), scaled and placed; null
  // when the picture cannot be shown.
  engine::MenuItemSprite* createEditionItem(engine::Sprite* photo);

  // --- Stage --------------------------------------------------------------------------------
  // Starts the hint timer and switches the buttons and touches on.
  void onEntryFinished() override;
  // Hides the banner, removes every child and stops the timers.
  void onExit() override;

  // --- Touches on the screen itself: tap-to-place -------------------------------------------
  bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

  // --- Placing parts ------------------------------------------------------------------------
  // Snap test of a part under the finger.
  void onPartReleasedMoved(PuzzlePart* part) override;
  // A part let go: placed when a place catches it, else it flies back.
  void onPartReleased(PuzzlePart* part) override;
  // Star burst and "detailPut" where the node stands.
  void spriteMoveFinished(engine::Node* node);
  // End of a fly-back.
  void partMoveFinished(engine::Node* node);
  // End of a tap-to-place flight.
  void putPartOnPlace(engine::Node* node);
  // Whether every part is placed.
  bool checkIsPuzzleDone() const;

  // --- Hint hand ------------------------------------------------------------------------------
  void drawHelpingHads();
  void helpingHandTimer(float dt);
  void showHelp(PuzzlePart* part);
  void hideHelp(int tag);

  // --- Completion -----------------------------------------------------------------------------
  void onPuzzleDone();
  // Second stage, 0.5 s after completion: animation, balloons, prize boxes.
  void ticktock(float dt);
  // The row of five prize boxes, the first "StarsCount" of them coloured.
  void drawBoxes();

  // --- Buttons and pausing ------------------------------------------------------------------
  // Back button (tag 6) and edition item (tag 999).
  void menuCallback(engine::Ref* sender);
  void pauseOn() override;
  void pauseOff() override;

  // --- State shared with the parts ----------------------------------------------------------
  void resetIdleTicks() override { idleTicks = 0; }
  void setTapAllowed(bool allowed) override { tapAllowed = allowed; }
  // A part grabbed from rest becomes the current part and may be sent by a tap.
  void onPartGrabbed(PuzzlePart* part) override;

  // --- Inspection -----------------------------------------------------------------------------
  int getIdleTicks() const { return idleTicks; }
  bool isTapAllowed() const { return tapAllowed; }
  bool isPartGrabbed() const { return partGrabbed; }
  int getPartCount() const { return partCount; }
  const std::vector<engine::RefPtr<PuzzlePart>>& getParts() const { return parts; }
  PuzzlePart* getCurrentPart() const { return currentPart.get(); }
  const SceneParametrs& getParams() const { return *params; }
  LevelConcatenator* getLevelFiles() const { return levelFiles.get(); }
  engine::Layer* getBalloonLayer() const { return balloonLayer.get(); }

 protected:
  PuzzleStartLayer() = default;

 private:
  void copyRecord(const SceneParametrs& record);
  void addTiles();
  engine::Vec2 addSilhouette();
  void addPart(const PuzzlePartsTable::Entry& entry, const engine::Vec2& silhouetteCorner, float widthFactor);
  void addBackButton();
  void addEditionItem();
  // Puts a part onto q's place at once: the jump, the burst, the locks.
  void placeAt(PuzzlePart* part, PuzzlePart* owner);
  void flyBack(PuzzlePart* part);
  void sendByTap(PuzzlePart* part, PuzzlePart* owner);
  void completeIfDone();
  void leaveToMainMenu();
  // Adds the animation of the finished picture (z 0) and starts it.
  void runPictureAnimation();
  // The balloon reward over everything, already given the star count and this screen.
  void addBalloonLayer(int starsCount);
  void setMenuPaused(int tag, bool paused);

  int idleTicks = 0;
  bool tapAllowed = false;
  std::string levelsPlist;
  std::string levelName;
  std::string bgPuzzle1;
  std::string bgPuzzle2;
  int partCount = 0;
  std::vector<engine::RefPtr<PuzzlePart>> parts;  // in the order the parts table yields them
  bool partGrabbed = false;
  engine::RefPtr<engine::Layer> balloonLayer;
  std::unique_ptr<LevelConcatenator> levelFiles;
  std::unique_ptr<SceneParametrs> params;
  engine::RefPtr<PuzzlePart> currentPart;
};
