#include "engine/base/Ref.h"

#include <atomic>
#include <cassert>

#include "engine/base/AutoreleasePool.h"

namespace engine {

namespace {
// Atomic only because worker threads may create or free decoded objects; the count itself is a debug aid.
std::atomic<std::int64_t> liveObjects{0};
}  // namespace

Ref::Ref() {
  ++liveObjects;
}

Ref::~Ref() {
  --liveObjects;
}

void Ref::retain() {
  assert(referenceCount_ > 0);
  ++referenceCount_;
}

void Ref::release() {
  assert(referenceCount_ > 0);
  if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
  AutoreleasePool::current().add(this);
  return this;
}

std::int64_t Ref::liveObjectCount() {
  return liveObjects.load();
}

}  // namespace engine
