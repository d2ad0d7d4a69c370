#pragma once

#include <cstdint>

namespace engine {

// Intrusive reference count shared by every engine object that lives in the node tree.
//
// A new object starts with a count of 1 (its creator's reference). `retain` adds one,
// `release` drops one and deletes the object at 0, `autorelease` hands the creator's
// reference to the current autorelease pool, which releases it when the frame ends.
// Factories follow one pattern:
//
//   auto* sprite = new Sprite();
//   if (!sprite->init(...)) { delete sprite; return nullptr; }
//   sprite->autorelease();          // caller must retain (or add to a parent) to keep it
//   return sprite;
//
// `liveObjectCount` counts every Ref alive in the process, so a test can check that
// leaving a screen and draining the pool frees everything it made.
class Ref {
 public:
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  virtual ~Ref();

  void retain();
  void release();
  Ref* autorelease();
  unsigned getReferenceCount() const { return referenceCount_; }

  static std::int64_t liveObjectCount();

 protected:
  Ref();

 private:
  unsigned referenceCount_ = 1;
};

}  // namespace engine
