/*
 * Checks reference counting through Counted, which sets a flag on destruction, and through the
 * live object count. A new object starts with one reference; autorelease() leaves that one for the
 * pool to drop on drain(), while a RefPtr adds and drops its own.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <gtest/gtest.h>

namespace {

struct Counted : engine::Ref {
  explicit Counted(bool* destroyed = nullptr) : destroyed_(destroyed) {}
  ~Counted() override {
    if (destroyed_) *destroyed_ = true;
  }
  // Points at the caller's flag, which must outlive the object; null means nobody is told.
  bool* destroyed_;
};

}  // namespace

TEST(RefCounting, AutoreleasedObjectDiesWhenPoolDrains) {
  auto before = engine::Ref::liveObjectCount();
  bool destroyed = false;
  (new Counted(&destroyed))->autorelease();
  EXPECT_EQ(engine::Ref::liveObjectCount(), before + 1);
  engine::AutoreleasePool::current().drain();
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(engine::Ref::liveObjectCount(), before);
}

TEST(RefCounting, RefPtrKeepsAnAutoreleasedObjectAlive) {
  bool destroyed = false;
  engine::RefPtr<Counted> kept;
  {
    auto* object = new Counted(&destroyed);
    object->autorelease();
    kept = object;
  }
  engine::AutoreleasePool::current().drain();
  EXPECT_FALSE(destroyed);
  // The drain dropped the creation reference, so the one left is the RefPtr's, and clearing it
  // destroys the object.
  EXPECT_EQ(kept->getReferenceCount(), 1u);
  kept = nullptr;
  EXPECT_TRUE(destroyed);
}

TEST(RefCounting, CopiedAndMovedPointersBalance) {
  auto before = engine::Ref::liveObjectCount();
  {
    auto* object = new Counted();
    engine::RefPtr<Counted> a(object);
    object->release();  // a holds the only reference now
    engine::RefPtr<Counted> b = a;
    EXPECT_EQ(object->getReferenceCount(), 2u);
    engine::RefPtr<Counted> c = std::move(b);
    // The copy raised the count to 2; the move hands b's reference to c, so the count stays and b
    // is empty.
    EXPECT_EQ(object->getReferenceCount(), 2u);
    EXPECT_FALSE(b);
  }
  EXPECT_EQ(engine::Ref::liveObjectCount(), before);
}
