#pragma once

class PuzzlePart;

// What a part tells the screen it lies on as the child handles it: the play screen listens, so
// that a part knows nothing of the screen beyond these calls.
class PuzzlePartListener {
 public:
  // A part was grabbed from rest.
  virtual void onPartGrabbed(PuzzlePart* part) = 0;
  // A part moved under the finger (or was grabbed where a place may take it).
  virtual void onPartReleasedMoved(PuzzlePart* part) = 0;
  // A part was let go.
  virtual void onPartReleased(PuzzlePart* part) = 0;
  // A first finger touched down: the child is busy, the hint waits anew.
  virtual void resetIdleTicks() = 0;
  // Whether a tap on a place may send the current part there (not while a second finger is down).
  virtual void setTapAllowed(bool allowed) = 0;

 protected:
  // Listeners are owned as nodes, never through this interface.
  ~PuzzlePartListener() = default;
};
