#pragma once

#include <vector>

namespace engine {

class Ref;

// Holds the references handed over by `Ref::autorelease` and releases them all when drained.
// The Director drains the current pool at the end of every frame; tests drain it by hand.
// An object autoreleased twice is released twice, as it was retained for both.
class AutoreleasePool {
 public:
  static AutoreleasePool& current();

  void add(Ref* object);
  // Releases everything added so far, including objects autoreleased by the releases themselves.
  void drain();
  bool contains(const Ref* object) const;
  std::size_t size() const { return objects_.size(); }

 private:
  std::vector<Ref*> objects_;
};

}  // namespace engine
