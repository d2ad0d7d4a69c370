/*
 * Makes autoreleased RefValue objects: a caller that keeps one must retain it.
 */
#include "engine/base/RefValue.h"

#include <utility>

namespace engine {

RefValue* RefValue::create(Value value) {
  auto* object = new RefValue(std::move(value));
  object->autorelease();
  return object;
}

}  // namespace engine
