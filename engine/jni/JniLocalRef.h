#pragma once

#include <jni.h>

#include <utility>

namespace engine {

// Deletes a JNI local reference when it goes out of scope, so a native function that runs for
// long (or in a loop) does not fill the VM's local reference table.
//
//   JniLocalRef<jstring> url(env, JniHelper::newStringUTF(env, text));
//   env->CallStaticVoidMethod(info.classID, info.methodID, url.get());
template <typename T>
class JniLocalRef {
 public:
  JniLocalRef() = default;
  JniLocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
  ~JniLocalRef() { reset(); }
  JniLocalRef(JniLocalRef&& other) noexcept : env_(other.env_), ref_(std::exchange(other.ref_, nullptr)) {}
  JniLocalRef& operator=(JniLocalRef&& other) noexcept {
    if (this != &other) {
      reset();
      env_ = other.env_;
      ref_ = std::exchange(other.ref_, nullptr);
    }
    return *this;
  }
  JniLocalRef(const JniLocalRef&) = delete;
  JniLocalRef& operator=(const JniLocalRef&) = delete;

  T get() const { return ref_; }
  explicit operator bool() const { return ref_ != nullptr; }
  void reset() {
    if (env_ && ref_) env_->DeleteLocalRef(ref_);
    ref_ = nullptr;
  }

 private:
  JNIEnv* env_ = nullptr;
  T ref_ = nullptr;
};

}  // namespace engine
