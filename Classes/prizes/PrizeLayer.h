#pragma once

#include <optional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "prizes/CarModelClass.h"
#include "shell/SceneParametrs.h"

class LevelConcatenator;

namespace engine {
class Sprite;
}

// The screen of a won prize, opened by the balloon reward after every fifth finished picture.
// While it is built the prize car is drawn and stored (`generateRandomCar`), so the prize stays in
// the collection whatever the child does next. A gift box appears; nine taps open it (six tear
// the paper, two make the box jump, the ninth opens it with a glow); the background slides away,
// the car grows and its wheels spin, and 3 s later the prize loading screen takes over. A hand
// shows where to tap after 3 s without a touch; the back button leaves at once.
//
//   PrizeLayer* prize = PrizeLayer::PrizeCreator("", &params);
//   prize->levelsPlist = params.levelsPlist;
//   scene->addChild(prize);
class PrizeLayer : public engine::Layer {
 public:
  // Children, by tag.
  enum ChildTag {
    kBackgroundTag = 0,
    kGiftBoxTag = 1,  // the box of the appearance; 2 .. 7 the box after tear 1 .. 6
    kJumpingBoxTag = 8,
    kGlowingBoxTag = 9,
    kPieceBatchTag = 30,  // + n: the paper piece of tear n
    kPrizeCarTag = 101,
    kBackMenuTag = 123,
    kHelpingHandTag = 200,
    kPromotionalCardTag = 732,
  };
  static constexpr int kBackButtonTag = 1;
  static constexpr int kTears = 6;
  static constexpr int kOpenedStep = 10;
  static constexpr float kHandTick = 0.5f;
  static constexpr int kHandShowTicks = 6;
  static constexpr float kExitDelay = 3;

  // The text is not used. The layer keeps its own copy of the record.
  static PrizeLayer* PrizeCreator(const char* text, const SceneParametrs* params);
  ~PrizeLayer() override;

  const char* kindName() const override { return "PrizeLayer"; }
  // Adds "unwrapStep".
  void describe(engine::ValueMap& fields) const override;

  // --- The prize ------------------------------------------------------------------------------
  // Draws a model and a variant not stored yet, stores it with the time of winning and adds the
  // car, not yet to be seen, as child 101.
  void generateRandomCar();
  // Has no caller: would decorate the car from a level's animation list.
  void runPrizeAnimation();

  // --- Leaving --------------------------------------------------------------------------------
  void menuCallback(engine::Ref* sender);
  // Opens the prize loading screen.
  void replaceScene(float dt);

  // --- The helping hand -----------------------------------------------------------------------
  void drawHelpingHads();
  void helpingHandTimer(float dt);
  void showHelp();
  void hideHelp();

  // --- Life cycle and touches -----------------------------------------------------------------
  void onEntryFinished() override;
  void onExit() override;
  void update(float dt) override;
  bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

  // How many prize screens have entered the stage since the process started.
  static int openedCount() { return openings; }
  // The record given at creation; null when none was given.
  const SceneParametrs* getParams() const { return params ? &*params : nullptr; }

  // --- State ----------------------------------------------------------------------------------
  LevelConcatenator* levelFiles = nullptr;  // never set
  // Of the finished level, kept unread.
  std::string levelsPlist;
  std::string levelName;
  int unwrapStep = 1;
  engine::Sprite* giftSprite = nullptr;  // child 1 while it lasts
  engine::Sprite* jumpSprite = nullptr;  // child 8 while it lasts
  bool boxOpened = false;
  bool carRevealed = false;
  int idleTicks = 0;
  engine::RefPtr<CarModelClass> prizeCar;
  bool prizeCarCreated = false;
  // Whether the drawn car was stored as a new prize (false when every variant was owned).
  bool prizeStored = false;

 protected:
  PrizeLayer() = default;
  bool initWithParams(const SceneParametrs* record);

 private:
  void addBackground();
  void addBackButton();
  void addGiftBox();
  void addPromotionalCard();
  void showPromotionalCard();
  // One tap's step; false when it was refused.
  bool performStep(int step);
  void tear(int n);
  void addJumpingBox();
  void openBox();
  void startReveal();
  void startExitTimer();
  engine::Sprite* addCentred(engine::Sprite* sprite, int tag);
  void animate(engine::Sprite* sprite, const std::string& sheet, const char* pattern, float seconds);
  bool hasRunningAction(int tag) const;

  std::optional<SceneParametrs> params;
  bool leaving = false;
  static int openings;
};
