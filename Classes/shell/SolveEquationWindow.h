#pragma once

#include <string>

#include "engine/scene/Layer.h"

class DoActionLayer;

namespace engine {
class Ref;
}

// The parents' gate: a panel asking an addition question whose sum lies between 11 and 18, with
// the nine digit keys 1 to 9 and an exit key. The screen that owns it (a child of that screen)
// asks for a verdict like this:
//
//   gate = SolveEquationWindow::create(this, 0);      // once; hidden at once by most screens
//   addChild(gate, 500, 500);
//   gate->setVisible(false);                           // reaches this->pauseOff()
//   ...
//   gate->setActionTag(kTagRate);                      // for every request
//   gate->init();                                      // a new question, an empty answer
//   gate->setVisible(true);                            // this->pauseOn()
//
// Two typed digits are compared with the sum and 0.3 s later the owner gets doAction(verdict,
// tag), after which the gate hides itself (pauseOff). The exit key gives the false verdict at
// once. Every question gets exactly one verdict: exiting, hiding or re-initialising drops a
// verdict that is still waiting out its 0.3 s.
class SolveEquationWindow : public engine::Layer {
 public:
  // Tags of the children and keys.
  static constexpr int kTagPanel = 101;
  static constexpr int kTagAnswerLabel = 11033;
  static constexpr int kTagKeyMenu = 6;
  static constexpr int kTagExitKey = 2;
  static constexpr int kTagFirstDigitKey = 800;  // digit d has 800 + d
  static constexpr int kZPanel = 2;
  static constexpr int kZText = 3;
  static constexpr int kZKeys = 5;
  static constexpr float kVerdictDelay = 0.3f;
  static constexpr const char* kName = "_SolveEquationWindow";

  // One addition question.
  struct Equation {
    int sum = 0;
    int first = 0;
    int second = 0;
  };
  // The question two draws of the random sequence (0 .. 2^31 - 1) give: the sum 11 .. 18, the
  // first addend 1 .. sum - 1, computed in single precision.
  static Equation equationFor(long firstDraw, long secondDraw);
  // "7 + 6 = ".
  static std::string questionText(const Equation& equation);

  // The gate of `owner` (not owned: the gate is the owner's child), visible, with a first question.
  static SolveEquationWindow* create(DoActionLayer* owner, int actionTag);
  ~SolveEquationWindow() override;

  const char* kindName() const override { return "SolveEquationWindow"; }

  // --- Asking -----------------------------------------------------------------------------
  // The rebuild: a new question, an empty answer, the children made anew.
  bool init() override;
  void setActionTag(int tag) { actionTag = tag; }
  int getActionTag() const { return actionTag; }
  // Showing pauses the owner (pauseOn), hiding resumes it (pauseOff).
  void setVisible(bool visible) override;
  void pauseOnParent();
  void pauseOffParent();
  void setCustomKeyboardEnable(bool enabled);

  // --- Keys -------------------------------------------------------------------------------
  void numClick(engine::Ref* sender);
  // The false verdict, then hiding.
  virtual void backClick(engine::Ref* sender);
  // The true verdict, then hiding.
  virtual void approoveClick(engine::Ref* sender);
  void generateEquation();

  int getSum() const { return sum; }
  const std::string& getQuestion() const { return question; }
  const std::string& getTypedAnswer() const { return typedAnswer; }
  bool isVerdictPending() const;

  // --- Stage ------------------------------------------------------------------------------
  void onEntryFinished() override;
  void onExit() override;

 private:
  static constexpr int kVerdictActionTag = 0x5e7d;

  SolveEquationWindow(DoActionLayer* owner, int actionTag);
  void buildChildren();
  void addDigitKeys(engine::Node* keyMenu, engine::Vec2 panelPosition);
  void cancelPendingVerdict();
  void deliverVerdict(bool verdict);

  int sum = 0;
  std::string question;
  std::string typedAnswer;
  int actionTag = 0;
  DoActionLayer* owner = nullptr;
};
