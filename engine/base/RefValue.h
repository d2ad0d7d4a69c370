#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"

namespace engine {

// A Value in the reference-counted world: what game code attaches to a node as its user object
// (a link, a part's group name) or hands to a handler that takes a Ref.
//
//   item->setUserObject(RefValue::create(adUrl));
//   if (const RefValue* url = RefValue::from(item->getUserObject())) open(url->asString());
class RefValue : public Ref {
 public:
  static RefValue* create(Value value = Value());

  const Value& getValue() const { return value_; }
  void setValue(Value value) { value_ = std::move(value); }
  std::string asString() const { return value_.asString(); }

  // The object as a RefValue; null when it is null or of another kind.
  static const RefValue* from(const Ref* object) { return dynamic_cast<const RefValue*>(object); }
  static RefValue* from(Ref* object) { return dynamic_cast<RefValue*>(object); }

 private:
  explicit RefValue(Value value) : value_(std::move(value)) {}

  Value value_;
};

}  // namespace engine
