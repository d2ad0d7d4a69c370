#pragma once

#include <functional>

#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FrameBuffer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Services.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"

namespace engine {

// A picture drawn at run time from nodes: begin (optionally clearing), draw nodes into it, end;
// then show it through its sprite or through a sprite made from its texture.
//
// The picture is width x height pixels; a drawn node is placed by its own position, rotation and
// scale as if its parent's lower-left corner were the picture's lower-left pixel (1 point = 1
// pixel), whatever parent it may have. Pixels are stored bottom row first (the first row is the
// bottom of the drawing), and the texture holds them in that order, so a sprite of the texture
// shows the drawing upside down unless flipped vertically; `getSprite()` is already flipped. The
// render texture is a node of the picture's size (anchor: the centre) with that sprite as its
// child, so it can be added to a scene directly.
//
//   auto* strip = RenderTexture::create(5 * w, h);
//   strip->beginWithClear(0, 0, 0, 0);
//   for (Sprite* box : boxes) strip->drawNode(box);
//   strip->end();
//   auto* picture = Sprite::createWithTexture(strip->getSprite()->getTexture());
//   picture->setFlippedY(true);
//
// Drawing is done by the drawer the render texture is handed when it is made: the program's
// renderer (Services::nodeDrawer; the desktop program and the test programs give the software
// renderer), or one of the caller's. Without one, drawNode leaves the pixels as they are. `end()`
// copies the pixels into the texture.
class RenderTexture : public Node {
 public:
  // Draws `node` and its children into `target` (rows bottom-up), placed as described above.
  using NodeDrawer = Services::NodeDrawer;

  // Null for a size that is not positive or too large (more than Image::kMaxPixels). The first draws
  // with the program's drawer, the second with `drawer`.
  static RenderTexture* create(int width, int height);
  static RenderTexture* create(int width, int height, NodeDrawer drawer);

  const char* kindName() const override { return "RenderTexture"; }

  // --- Drawing ----------------------------------------------------------------------------
  void begin();
  // Colour channels on 0..1 (clamped).
  void beginWithClear(float r, float g, float b, float a);
  void clear(float r, float g, float b, float a);
  // Outside begin / end a node is drawn all the same (and the texture is updated at once).
  void drawNode(Node* node);
  void end();
  bool isDrawing() const { return drawing_; }
  void setNodeDrawer(NodeDrawer drawer) { drawer_ = std::move(drawer); }
  bool hasNodeDrawer() const { return bool(drawer_); }

  // --- The picture ------------------------------------------------------------------------
  // The sprite child showing the picture upright.
  Sprite* getSprite() const { return sprite_.get(); }
  Texture2D* getTexture() const { return texture_.get(); }
  // The pixels being drawn (premultiplied, rows bottom-up).
  FrameBuffer& getPixels() { return pixels_; }
  const FrameBuffer& getPixels() const { return pixels_; }
  int getPixelsWide() const { return pixels_.width(); }
  int getPixelsHigh() const { return pixels_.height(); }

 protected:
  RenderTexture() = default;
  bool initWithSize(int width, int height, NodeDrawer drawer);

 private:
  void publish();

  NodeDrawer drawer_;
  FrameBuffer pixels_;
  RefPtr<Texture2D> texture_;
  RefPtr<Sprite> sprite_;
  bool drawing_ = false;
};

}  // namespace engine
