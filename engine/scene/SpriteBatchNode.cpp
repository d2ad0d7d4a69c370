/*
 * Binds a node to one texture and decides which children may join it. Both create calls end in
 * initWithTexture, which refuses a null texture; describe and addChild dereference texture_
 * unchecked and rely on that refusal.
 */
#include "engine/scene/SpriteBatchNode.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& file, unsigned capacity) {
  Texture2D* texture = TextureCache::getInstance()->addImage(file);
  if (!texture) warnf("SpriteBatchNode", "no picture '%s'", file.c_str());
  return createWithTexture(texture, capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, unsigned capacity) {
  auto* batch = new SpriteBatchNode();
  return finishCreate(batch, batch->initWithTexture(texture, capacity));
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, unsigned capacity) {
  if (!texture) return false;
  texture_ = texture;
  capacity_ = capacity;
  return true;
}

void SpriteBatchNode::describe(ValueMap& fields) const {
  Node::describe(fields);
  fields["texture"] = texture_->getPath();
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, int tag) {
  auto* sprite = dynamic_cast<Sprite*>(child);
  // Textures are compared by pointer, so a sprite showing the same picture through a different
  // texture object is refused too. A null child skips this test and is left to Node::addChild.
  if (child && (!sprite || sprite->getTexture() != texture_.get())) {
    warnf("SpriteBatchNode", "refused a child that is not a sprite of '%s'", texture_->getPath().c_str());
    return;
  }
  Node::addChild(child, localZOrder, tag);
}

}  // namespace engine
