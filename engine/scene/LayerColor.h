#pragma once

#include "engine/base/Color.h"
#include "engine/scene/BlendFunc.h"
#include "engine/scene/Layer.h"
#include "engine/scene/NodeVisitor.h"

namespace engine {

// A layer filled with one colour: the node's colour and opacity over its whole content box, which
// is the window by default. Screens use it as their plain background (opaque black or white) or,
// transparent, as a touch-catching layer that draws nothing.
//
//   auto* dim = LayerColor::create(Color4B(0, 0, 0, 128));   // half-dark, window-sized
//   auto* bar = LayerColor::create(Color4B(71, 75, 73, 15), 852, 60);
class LayerColor : public Layer {
 public:
  // Transparent black, window-sized.
  static LayerColor* create();
  static LayerColor* create(const Color4B& color);
  static LayerColor* create(const Color4B& color, float width, float height);

  const char* kindName() const override { return "LayerColor"; }
  void accept(NodeVisitor& visitor) const override { visitor.visit(*this); }
  // Adds "color" as "r,g,b,a".
  void describe(ValueMap& fields) const override;

  // Subclasses call one of these from their own init.
  bool initWithColor(const Color4B& color);
  bool initWithColor(const Color4B& color, float width, float height);

  void setBlendFunc(const BlendFunc& blend) { blendFunc_ = blend; }
  const BlendFunc& getBlendFunc() const { return blendFunc_; }

 protected:
  LayerColor() = default;
  bool init() override;

 private:
  BlendFunc blendFunc_;
};

}  // namespace engine
