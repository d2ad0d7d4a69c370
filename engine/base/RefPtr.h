#pragma once

#include <cstddef>
#include <utility>

namespace engine {

// Owning smart pointer for Ref objects kept as members: holds one reference for as long as it points.
//
//   RefPtr<Sprite> hand_ = Sprite::create("hand.png");   // retained here
//   hand_ = nullptr;                                      // released
template <typename T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(std::nullptr_t) {}
  RefPtr(T* object) : object_(object) {
    if (object_) object_->retain();
  }
  RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
  RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  template <typename U>
  RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
  ~RefPtr() { reset(); }

  RefPtr& operator=(const RefPtr& other) {
    RefPtr copy(other);
    swap(copy);
    return *this;
  }
  RefPtr& operator=(RefPtr&& other) noexcept {
    RefPtr moved(std::move(other));
    swap(moved);
    return *this;
  }
  RefPtr& operator=(T* object) {
    RefPtr copy(object);
    swap(copy);
    return *this;
  }

  void reset() {
    // Clear first: the release may destroy objects that look at this pointer.
    if (T* old = std::exchange(object_, nullptr)) old->release();
  }
  void swap(RefPtr& other) noexcept { std::swap(object_, other.object_); }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }
  operator T*() const { return object_; }

 private:
  T* object_ = nullptr;
};

}  // namespace engine
