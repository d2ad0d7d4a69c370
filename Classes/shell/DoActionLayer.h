#pragma once

// What a screen offers to the modal child that drives it (the parents' gate, a details panel): the
// verdict with the action it was asked for, and pausing the screen while the child is shown.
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
