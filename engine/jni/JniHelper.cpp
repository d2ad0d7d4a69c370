/*
 * Finds static Java methods, converts strings and clears exceptions for native code that calls
 * into the VM. getEnv supplies the calling thread's environment, waiting in JavaVm::handle while a
 * background start runs and attaching the thread when needed. Failed lookups and calls go through
 * takeException, which leaves no exception pending, since most JNI functions may not be called
 * while one is.
 */
#include "engine/jni/JniHelper.h"

#include "engine/base/Log.h"
#include "engine/jni/JavaVm.h"
#include "engine/jni/ModifiedUtf8.h"

namespace engine {

namespace {

// Detaches a thread the helper attached, when that thread ends.
struct ThreadAttachment {
  // Stays null on a thread that was already attached, so the helper never detaches one it did not
  // attach itself.
  JavaVM* vm = nullptr;
  ~ThreadAttachment() {
    if (vm) vm->DetachCurrentThread();
  }
};

thread_local ThreadAttachment attachment;

// Clears a pending exception and returns its description ("" when none was pending).
std::string takeException(JNIEnv* env) {
  if (!env->ExceptionCheck()) return {};
  // The throwable is fetched before the clear, which would lose it, and FindClass comes after, as
  // it may not run with an exception pending.
  JniLocalRef<jthrowable> thrown(env, env->ExceptionOccurred());
  env->ExceptionClear();
  std::string description = "(unknown exception)";
  JniLocalRef<jclass> objectClass(env, env->FindClass("java/lang/Object"));
  jmethodID toString =
      objectClass ? env->GetMethodID(objectClass.get(), "toString", "()Ljava/lang/String;") : nullptr;
  if (toString && thrown) {
    JniLocalRef<jstring> text(env, static_cast<jstring>(env->CallObjectMethod(thrown.get(), toString)));
    if (!env->ExceptionCheck() && text) description = JniHelper::jstring2string(env, text.get());
  }
  env->ExceptionClear();  // toString itself may have thrown
  return description;
}

}  // namespace

JNIEnv* JniHelper::getEnv() {
  JavaVM* vm = JavaVm::handle();
  if (!vm) return nullptr;
  JNIEnv* env = nullptr;
  const jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
  if (status == JNI_OK) return env;
  if (status != JNI_EDETACHED || vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
    warn("JniHelper", "cannot attach this thread to the Java VM");
    return nullptr;
  }
  // Arms the thread-local destructor: an attached native thread has to detach before it exits.
  attachment.vm = vm;
  return env;
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* classPath, const char* methodName,
                                    const char* signature) {
  // Reset first, so a failed lookup never leaves the handles of an earlier one in info.
  info = {};
  if (!classPath || !methodName || !signature) {
    warn("JniHelper", "getStaticMethodInfo: missing class path, name or signature");
    return false;
  }
  JNIEnv* env = getEnv();
  if (!env) {
    logf("JniHelper", "no Java VM: %s.%s%s not called", classPath, methodName, signature);
    return false;
  }
  jclass classID = env->FindClass(classPath);
  if (!classID) {
    const std::string why = takeException(env);
    warnf("JniHelper", "class %s not found: %s", classPath, why.c_str());
    return false;
  }
  jmethodID methodID = env->GetStaticMethodID(classID, methodName, signature);
  if (!methodID) {
    const std::string why = takeException(env);
    // On failure nobody else holds this reference; on success it passes to the caller through
    // info.
    env->DeleteLocalRef(classID);
    warnf("JniHelper", "static method %s%s not found in %s: %s", methodName, signature, classPath,
          why.c_str());
    return false;
  }
  info = {env, classID, methodID};
  return true;
}

std::string JniHelper::jstring2string(jstring text) {
  return jstring2string(getEnv(), text);
}

std::string JniHelper::jstring2string(JNIEnv* env, jstring text) {
  if (!env || !text) return {};
  const jsize length = env->GetStringUTFLength(text);
  const char* chars = env->GetStringUTFChars(text, nullptr);
  if (!chars) {
    clearException(env, "jstring2string");
    return {};
  }
  // Copied with its byte length and then released, so the conversion works on memory of its own.
  std::string modified(chars, std::size_t(length));
  env->ReleaseStringUTFChars(text, chars);
  return ModifiedUtf8::toUtf8(modified);
}

jstring JniHelper::newStringUTF(const std::string& text) {
  return newStringUTF(getEnv(), text);
}

jstring JniHelper::newStringUTF(JNIEnv* env, const std::string& text) {
  if (!env) return nullptr;
  // c_str() ends at the first zero byte; fromUtf8 writes NUL as C0 80, so the text is not cut
  // short.
  jstring result = env->NewStringUTF(ModifiedUtf8::fromUtf8(text).c_str());
  if (!result) clearException(env, "newStringUTF");
  return result;
}

bool JniHelper::clearException(JNIEnv* env, const char* context) {
  if (!env || !env->ExceptionCheck()) return false;
  const std::string description = takeException(env);
  warnf("JniHelper", "%s threw %s", context ? context : "Java call", description.c_str());
  return true;
}

}  // namespace engine
