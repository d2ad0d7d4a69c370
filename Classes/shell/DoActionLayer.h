#pragma once

// What a screen offers to the modal child that drives it (the parents' gate, the edition details
// panel, the sibling-game banner, the update recovery dialog): the verdict with the action it was
// asked for, and pausing the screen while the child is shown. Every screen such a child can lie on
// implements it, so that the child reaches the screen under it through this interface alone.
class DoActionLayer {
 public:
  // The verdict of the child and the action tag it was opened with; by default nothing happens.
  virtual void doAction(bool verdict, int actionTag) {
    (void)verdict;
    (void)actionTag;
  }
  virtual void pauseOn() = 0;
  virtual void pauseOff() = 0;

 protected:
  // Screens are owned and destroyed as nodes, never through this interface.
  ~DoActionLayer() = default;
};
