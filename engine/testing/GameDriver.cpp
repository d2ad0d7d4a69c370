/*
 * Plays the game from a test: it steps the Director in fixed virtual frames and feeds touches and
 * tilts straight to the event dispatcher. Touch points are given in design coordinates and
 * converted to frame pixels on the way in. Nodes are found by walking the running scene, and a tap
 * on a node becomes a tap at the centre of its content. Only runFrames, and drag and runFor
 * through it, advance time; the other inputs are delivered between frames.
 */
#include "engine/testing/GameDriver.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Device.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/GLView.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"

namespace engine {

namespace {
EventDispatcher& dispatcher() {
  return *Director::getInstance()->getEventDispatcher();
}

std::vector<TouchInput> fingerAt(int finger, Vec2 point) {
  Vec2 frame = GameDriver::designToFrame(point);
  return {TouchInput{finger, frame.x, frame.y}};
}

// The first node below `root` (not `root` itself) that ends the path `tags[from..]`, every step
// under the one before it; hidden branches are skipped whole.
Node* findVisiblePathBelow(const Node* root, const std::vector<int>& tags, std::size_t from) {
  for (Node* child : root->getChildren()) {
    if (!child->isVisible()) continue;
    if (child->getTag() == tags[from]) {
      if (from + 1 == tags.size()) return child;
      if (Node* found = findVisiblePathBelow(child, tags, from + 1)) return found;
    }
    // Searched even when the child matched but the rest of the path was not below it. For the path
    // 1 2, a node tagged 1 without a 2 may still contain another 1 that has one.
    if (Node* found = findVisiblePathBelow(child, tags, from)) return found;
  }
  return nullptr;
}

std::string describePath(const std::vector<int>& tags) {
  std::string text;
  for (int tag : tags) {
    if (!text.empty()) text += ' ';
    text += std::to_string(tag);
  }
  return text;
}
}  // namespace

void GameDriver::runFrames(int frames) {
  for (int i = 0; i < frames; ++i) {
    // Virtual time outruns the loader thread: let every load requested so far finish first, so
    // that its answer arrives in the next frame on every run.
    if (!TextureCache::getInstance()->waitForAsyncLoads(kAsyncLoadTimeout)) {
      log("GameDriver", "asynchronous texture loads still running after the time-out");
    }
    // The same for HTTP transfers: a loopback server answers in real time, between frames.
    if (!HttpClient::waitForTransfers(kAsyncLoadTimeout)) {
      log("GameDriver", "HTTP transfers still running after the time-out");
    }
    Director::getInstance()->mainLoop(kFrame);
    elapsed_ += kFrame;
  }
}

void GameDriver::runFor(float seconds) {
  if (!(seconds >= 0) || !std::isfinite(seconds)) {
    logf("GameDriver", "cannot run for %g s", seconds);
    return;
  }
  // Rounds to the nearest frame: 0.5 s gives 30 frames, while 0.004 s is 0.24 of a frame and runs
  // none.
  runFrames(static_cast<int>(std::lround(seconds * 60)));
}

// Both events are sent with no frame between them, so timers and actions do not advance during the
// tap.
void GameDriver::tap(Vec2 point, int finger) {
  touchDown(finger, point);
  touchUp(finger, point);
}

bool GameDriver::tapNode(int tag) {
  // Takes the first match even if it is hidden, unlike tapNodePath. A true result means that the
  // tap was sent, not that a listener took it.
  Node* node = findNodeByTag(scene(), tag);
  if (!node) {
    logf("GameDriver", "no node with tag %d to tap", tag);
    return false;
  }
  tap(worldCentre(node));
  return true;
}

bool GameDriver::tapNodePath(const std::vector<int>& tags) {
  Node* node = findVisibleNodeByTagPath(scene(), tags);
  if (!node) {
    logf("GameDriver", "no visible node with the tag path %s to tap", describePath(tags).c_str());
    return false;
  }
  tap(worldCentre(node));
  return true;
}

void GameDriver::drag(Vec2 from, Vec2 to, float seconds, int finger) {
  // At least one frame is run, also for zero, negative or non-finite times.
  int frames = std::isfinite(seconds) ? std::max(1, static_cast<int>(std::lround(seconds * 60))) : 1;
  touchDown(finger, from);
  for (int i = 1; i <= frames; ++i) {
    // Starts at 1 so that the last move lands on `to`. Over 0.5 s from x = 0 to x = 300 there are
    // 30 moves, the first to x = 10. The finger lifts after the last frame.
    float t = static_cast<float>(i) / frames;
    touchMove(finger, from + (to - from) * t);
    runFrames(1);
  }
  touchUp(finger, to);
}

void GameDriver::touchDown(int finger, Vec2 point) {
  dispatcher().handleTouchesBegin(fingerAt(finger, point));
}

void GameDriver::touchMove(int finger, Vec2 point) {
  dispatcher().handleTouchesMove(fingerAt(finger, point));
}

void GameDriver::touchUp(int finger, Vec2 point) {
  dispatcher().handleTouchesEnd(fingerAt(finger, point));
}

void GameDriver::touchCancel(int finger, Vec2 point) {
  dispatcher().handleTouchesCancel(fingerAt(finger, point));
}

void GameDriver::tilt(double x, double y, double z) {
  if (!Device::isAccelerometerEnabled()) {
    log("GameDriver", "tilt dropped: the accelerometer is off");
    return;
  }
  // Stamped with the virtual time run so far, which keeps the timestamps in step with the frames
  // rather than the wall clock.
  dispatcher().dispatchAcceleration({x, y, z, elapsed_});
}

Scene* GameDriver::scene() {
  return Director::getInstance()->getRunningScene();
}

// Tests a node before its children, so an outer match wins over one nested in it. A null root, as
// when no scene runs, finds nothing.
Node* GameDriver::findNode(Node* root, const std::function<bool(const Node&)>& matches) {
  if (!root) return nullptr;
  if (matches(*root)) return root;
  for (Node* child : root->getChildren()) {
    if (Node* found = findNode(child, matches)) return found;
  }
  return nullptr;
}

Node* GameDriver::findNodeByTag(Node* root, int tag) {
  return findNode(root, [tag](const Node& node) { return node.getTag() == tag; });
}

Node* GameDriver::findNodeByName(Node* root, const std::string& name) {
  return findNode(root, [&name](const Node& node) { return node.getName() == name; });
}

Node* GameDriver::findVisibleNodeByTagPath(Node* root, const std::vector<int>& tags) {
  // Checked once for the root; below it, testing each child's own flag is enough because hidden
  // branches are not entered.
  if (!root || tags.empty() || !root->isVisibleInTree()) return nullptr;
  if (root->getTag() == tags[0]) {
    if (tags.size() == 1) return root;
    if (Node* found = findVisiblePathBelow(root, tags, 1)) return found;
  }
  // The root may serve as the first step, but if that fails the whole path is looked for again
  // beneath it.
  return findVisiblePathBelow(root, tags, 0);
}

Vec2 GameDriver::worldCentre(const Node* node) {
  const Size& size = node->getContentSize();
  return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
}

Vec2 GameDriver::designToFrame(Vec2 point) {
  GLView* view = Director::getInstance()->getOpenGLView();
  float height = view->getVisibleSize().height;
  // Design points have y up and frame pixels have y down, hence the flip. With a visible height of
  // 320 and both scales 2, (10, 20) becomes (20, 600).
  return Vec2(point.x * view->getScaleX(), (height - point.y) * view->getScaleY());
}

}  // namespace engine
