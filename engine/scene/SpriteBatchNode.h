#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Texture2D.h"

namespace engine {

// A parent for sprites that all show one texture, such as the frames of one sheet. It draws like
// any node (its children in order); it exists so that scenes built around one sheet keep that
// sheet's sprites together. A child that is not a sprite of its texture is refused with a log line.
//
//   auto* batch = SpriteBatchNode::create("hd/Prize/New/Piece1.png", 29);
//   batch->addChild(Sprite::createWithSpriteFrameName("piece1_1.png"));
class SpriteBatchNode : public Node {
 public:
  // The picture file through TextureCache; null and a log line when it cannot be loaded.
  // `capacity` is the number of children expected; more still fit.
  static SpriteBatchNode* create(const std::string& file, unsigned capacity = kDefaultCapacity);
  static SpriteBatchNode* createWithTexture(Texture2D* texture, unsigned capacity = kDefaultCapacity);
  static constexpr unsigned kDefaultCapacity = 16;

  const char* kindName() const override { return "SpriteBatchNode"; }
  void describe(ValueMap& fields) const override;

  Texture2D* getTexture() const { return texture_.get(); }
  unsigned getCapacity() const { return capacity_; }

  using Node::addChild;
  void addChild(Node* child, int localZOrder, int tag) override;

 protected:
  SpriteBatchNode() = default;
  bool initWithTexture(Texture2D* texture, unsigned capacity);

 private:
  RefPtr<Texture2D> texture_;
  unsigned capacity_ = 0;
};

}  // namespace engine
