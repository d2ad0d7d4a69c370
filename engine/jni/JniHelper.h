#pragma once

#include "engine/jni/JniLocalRef.h"

#include <jni.h>

#include <optional>
#include <string>

namespace engine {

// A static Java method found by JniHelper::getStaticMethodInfo. `classID` is a local reference
// the caller releases (env->DeleteLocalRef, or hand it to a JniLocalRef) once done with the call.
struct JniMethodInfo {
  JNIEnv* env = nullptr;
  jclass classID = nullptr;
  jmethodID methodID = nullptr;
};

// The native side of calls into the Java host: method lookup, calls, string conversion and
// exception hygiene. Everything fails cleanly (false, nullopt, "" or null, with one log line) when
// no VM runs (see JavaVm), the class or the method is missing, or the method throws; a pending Java
// exception is always cleared before returning. Main thread (or any thread the VM may attach).
//
//   JniMethodInfo info;
//   if (JniHelper::getStaticMethodInfo(info, "org/example/Host", "isOnline", "()Z")) {
//     JniLocalRef<jclass> hostClass(info.env, info.classID);
//     online = JniHelper::callStaticBooleanMethod(info).value_or(false);
//   }
class JniHelper {
 public:
  // The calling thread's environment, attaching the thread on first use; null without a VM.
  static JNIEnv* getEnv();

  // Lookup and calls
  // classPath is slash-separated ("a/b/C"), signature in JNI form ("(Ljava/lang/String;)V").
  static bool getStaticMethodInfo(JniMethodInfo& info, const char* classPath, const char* methodName,
                                  const char* signature);
  // Each call clears and logs an exception the method throws: false / nullopt then.
  template <typename... Args>
  static bool callStaticVoidMethod(const JniMethodInfo& info, Args... args);
  template <typename... Args>
  static std::optional<bool> callStaticBooleanMethod(const JniMethodInfo& info, Args... args);
  template <typename... Args>
  static std::optional<int> callStaticIntMethod(const JniMethodInfo& info, Args... args);
  // A returned null reads as "".
  template <typename... Args>
  static std::optional<std::string> callStaticStringMethod(const JniMethodInfo& info, Args... args);

  // Strings: UTF-8 here, Java's modified UTF-8 across the boundary (NUL and non-BMP characters kept)
  // A Java string's text; "" for null.
  static std::string jstring2string(jstring text);
  static std::string jstring2string(JNIEnv* env, jstring text);
  // A new local reference (the caller deletes it); null without a VM.
  static jstring newStringUTF(const std::string& text);
  static jstring newStringUTF(JNIEnv* env, const std::string& text);

  // Exceptions
  // Clears a pending Java exception and logs it with `context`; true when there was one.
  static bool clearException(JNIEnv* env, const char* context);
};

template <typename... Args>
bool JniHelper::callStaticVoidMethod(const JniMethodInfo& info, Args... args) {
  info.env->CallStaticVoidMethod(info.classID, info.methodID, args...);
  return !clearException(info.env, "void method");
}

template <typename... Args>
std::optional<bool> JniHelper::callStaticBooleanMethod(const JniMethodInfo& info, Args... args) {
  const jboolean result = info.env->CallStaticBooleanMethod(info.classID, info.methodID, args...);
  if (clearException(info.env, "boolean method")) return std::nullopt;
  return result == JNI_TRUE;
}

template <typename... Args>
std::optional<int> JniHelper::callStaticIntMethod(const JniMethodInfo& info, Args... args) {
  const jint result = info.env->CallStaticIntMethod(info.classID, info.methodID, args...);
  if (clearException(info.env, "int method")) return std::nullopt;
  return int(result);
}

template <typename... Args>
std::optional<std::string> JniHelper::callStaticStringMethod(const JniMethodInfo& info, Args... args) {
  JniLocalRef<jstring> result(
      info.env, static_cast<jstring>(info.env->CallStaticObjectMethod(info.classID, info.methodID, args...)));
  if (clearException(info.env, "string method")) return std::nullopt;
  return jstring2string(info.env, result.get());
}

}  // namespace engine
