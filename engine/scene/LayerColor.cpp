/*
 * Stores one RGBA colour in the node's existing colour and opacity, with the three-argument
 * initWithColor as the point where all creation paths meet.
 */
#include "engine/scene/LayerColor.h"

#include "engine/scene/Services.h"

namespace engine {

LayerColor* LayerColor::create() {
  auto* layer = new LayerColor();
  return finishCreate(layer, layer->init());
}

LayerColor* LayerColor::create(const Color4B& color) {
  auto* layer = new LayerColor();
  return finishCreate(layer, layer->initWithColor(color));
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
  auto* layer = new LayerColor();
  return finishCreate(layer, layer->initWithColor(color, width, height));
}

bool LayerColor::init() {
  return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color) {
  Size window = Services::winSize();
  return initWithColor(color, window.width, window.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
  // Layer::init explicitly: subclasses call this function from their own init.
  if (!Layer::init()) return false;
  // The colour splits in two: red, green and blue become the node's colour and alpha becomes its
  // opacity, so a later setOpacity replaces the alpha given here.
  setColor(Color3B(color.r, color.g, color.b));
  setOpacity(color.a);
  // Must follow Layer::init, which sets the window size and would overwrite this one.
  setContentSize(Size(width, height));
  return true;
}

void LayerColor::describe(ValueMap& fields) const {
  Layer::describe(fields);
  const Color3B& color = getColor();
  // These are the layer's own values, without tint or fading from ancestors; half-transparent
  // black gives "0,0,0,128".
  fields["color"] = std::to_string(color.r) + "," + std::to_string(color.g) + "," + std::to_string(color.b) +
                    "," + std::to_string(getOpacity());
}

}  // namespace engine
