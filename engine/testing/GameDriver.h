#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

class Node;
class Scene;

// Plays the game the way a child would, on the virtual clock: frames of 1/60 s, fingers and tilt
// in design points (origin bottom-left, as the game sees them). Used by tests and by the scripted
// driver.
//
//   GameDriver driver;
//   driver.runFor(3);                      // the title screen's intro
//   ASSERT_TRUE(driver.tapNode(kPlayTag));  // taps the middle of the node's world box
//   driver.drag({100, 100}, {400, 300}, 0.5f);
class GameDriver {
 public:
  static constexpr float kFrame = 1.0f / 60;
  // How long a frame waits for the loader thread at most.
  static constexpr std::chrono::seconds kAsyncLoadTimeout{30};

  // --- Time -------------------------------------------------------------------------------
  // Before each frame, waits for the asynchronous texture loads requested so far, so that every
  // answer comes in the frame right after its request, whatever the machine's speed.
  void runFrames(int frames);
  // Whole frames: `seconds` x 60, rounded; nothing for a negative or non-numeric time.
  void runFor(float seconds);
  // The virtual time run by this driver so far (seconds).
  double elapsed() const { return elapsed_; }

  // --- Fingers ----------------------------------------------------------------------------
  // Down and up at one point, without a frame in between.
  void tap(Vec2 point, int finger = 0);
  // Taps the middle of the world box of the first node with `tag` in the running scene; false
  // (with a log line) when there is none.
  bool tapNode(int tag);
  // Taps the middle of the first node (see findVisibleNodeByTagPath) that `tags` lead to; false
  // (with a log line) when there is none.
  bool tapNodePath(const std::vector<int>& tags);
  // Down at `from`, one move per frame for `seconds` (at least one frame), up at `to`.
  void drag(Vec2 from, Vec2 to, float seconds, int finger = 0);
  void touchDown(int finger, Vec2 point);
  void touchMove(int finger, Vec2 point);
  void touchUp(int finger, Vec2 point);
  void touchCancel(int finger, Vec2 point);

  // --- Sensors ----------------------------------------------------------------------------
  // One accelerometer sample, stamped with the virtual time; dropped with a log line while the
  // accelerometer is off.
  void tilt(double x, double y, double z);

  // --- Looking -----------------------------------------------------------------------------
  static Scene* scene();
  // Depth first, the node itself first, children in drawing order; null when none.
  static Node* findNode(Node* root, const std::function<bool(const Node&)>& matches);
  static Node* findNodeByTag(Node* root, int tag);
  static Node* findNodeByName(Node* root, const std::string& name);
  // The first node shown on screen (visible, and every ancestor too) with the last of `tags`,
  // lying under a node with the tag before it, and so on up to the first (each under the one
  // before it at any depth, as in {gate, keypad, 801}); null for an empty path or none.
  static Node* findVisibleNodeByTagPath(Node* root, const std::vector<int>& tags);
  // The middle of a node's content in world (design) points.
  static Vec2 worldCentre(const Node* node);
  // A design point (y up) as the frame pixel (y down) the platform would report.
  static Vec2 designToFrame(Vec2 point);

 private:
  double elapsed_ = 0;
};

}  // namespace engine
