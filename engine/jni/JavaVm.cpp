#include "engine/jni/JavaVm.h"

#include "engine/base/Log.h"
#include "engine/jni/JniLocalRef.h"

#include <dlfcn.h>
#include <jni.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>

namespace engine {

namespace {

using CreateJavaVm = jint (*)(JavaVM**, void**, void*);

struct VmState {
  std::mutex mutex;
  std::condition_variable startEnded;
  bool starting = false;  // a background start is under way
  JavaVM* vm = nullptr;
  bool creationFailed = false;  // a failed JNI_CreateJavaVM cannot be retried in the same process
  std::string classPath;
};

// Never destroyed: a background start may still be running while the process ends.
VmState& state() {
  static VmState& instance = *new VmState;
  return instance;
}

// The state once no background start is under way, locked.
std::unique_lock<std::mutex> settledState() {
  VmState& vmState = state();
  std::unique_lock lock(vmState.mutex);
  vmState.startEnded.wait(lock, [&] { return !vmState.starting; });
  return lock;
}

struct Creation {
  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;  // the creating thread's
  bool failed = false;    // JNI_CreateJavaVM itself failed
};

// Loads `library` and creates the VM on the calling thread; logs what went wrong.
Creation createVm(const std::string& library, const std::string& classPath,
                  const std::vector<std::string>& options) {
  Creation creation;
  // Never closed: a VM cannot be unloaded.
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!handle) {
    warnf("JavaVm", "cannot load %s: %s", library.c_str(), dlerror());
    return creation;
  }
  auto create = reinterpret_cast<CreateJavaVm>(dlsym(handle, "JNI_CreateJavaVM"));
  if (!create) {
    warnf("JavaVm", "%s has no JNI_CreateJavaVM", library.c_str());
    return creation;
  }

  // Without perf data the VM writes no /tmp/hsperfdata file and, above all, never sweeps that
  // folder: the sweep changes the process's working directory for a moment, which would send the
  // relative paths of other threads somewhere else while the VM starts in the background.
  std::vector<std::string> texts = {"-Djava.class.path=" + classPath, "-Xrs", "-XX:-UsePerfData"};
  texts.insert(texts.end(), options.begin(), options.end());
  std::vector<JavaVMOption> vmOptions(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) vmOptions[i].optionString = texts[i].data();
  JavaVMInitArgs arguments{};
  arguments.version = JNI_VERSION_1_8;
  arguments.nOptions = jint(vmOptions.size());
  arguments.options = vmOptions.data();
  arguments.ignoreUnrecognized = JNI_FALSE;

  const jint result = create(&creation.vm, reinterpret_cast<void**>(&creation.env), &arguments);
  if (result != JNI_OK || !creation.vm) {
    creation = {.failed = true};
    warnf("JavaVm", "creating the Java VM from %s failed (%d)", library.c_str(), int(result));
    return creation;
  }
  logf("JavaVm", "started %s with class path %s", library.c_str(), classPath.c_str());
  return creation;
}

// Records the outcome of a creation; the lock is held.
bool record(const Creation& creation, const std::string& classPath) {
  VmState& vmState = state();
  vmState.creationFailed = creation.failed;
  vmState.vm = creation.vm;
  if (creation.vm) vmState.classPath = classPath;
  return creation.vm != nullptr;
}

// Whether a VM runs or can no longer be made: `start` then has nothing to do. The lock is held.
bool startIsDecided(const std::string& classPath) {
  VmState& vmState = state();
  if (vmState.vm && classPath != vmState.classPath)
    warn("JavaVm", "already running; the new class path is ignored");
  return vmState.vm || vmState.creationFailed;
}

std::string locateOrSay() {
  std::string library = JavaVm::locateLibJvm();
  if (library.empty())
    log("JavaVm",
        "no Java VM found (looked in JAVA_HOME, /usr/lib/jvm/default-java, javac and java on PATH)");
  return library;
}

// Class.forName(name, true, the system class loader) for each class, on a thread attached as `env`.
void prepareClasses(JNIEnv* env, const std::vector<std::string>& classes) {
  if (classes.empty()) return;
  JniLocalRef<jclass> classClass(env, env->FindClass("java/lang/Class"));
  JniLocalRef<jclass> loaderClass(env, env->FindClass("java/lang/ClassLoader"));
  jmethodID forName =
      classClass ? env->GetStaticMethodID(classClass.get(), "forName",
                                          "(Ljava/lang/String;ZLjava/lang/ClassLoader;)Ljava/lang/Class;")
                 : nullptr;
  jmethodID systemLoader = loaderClass ? env->GetStaticMethodID(loaderClass.get(), "getSystemClassLoader",
                                                                "()Ljava/lang/ClassLoader;")
                                       : nullptr;
  JniLocalRef<jobject> loader(
      env, systemLoader ? env->CallStaticObjectMethod(loaderClass.get(), systemLoader) : nullptr);
  if (!forName || !loader) {
    env->ExceptionClear();
    warn("JavaVm", "the class loader cannot be reached: no class prepared");
    return;
  }
  for (std::string name : classes) {
    std::replace(name.begin(), name.end(), '/', '.');
    JniLocalRef<jstring> text(env, env->NewStringUTF(name.c_str()));
    JniLocalRef<jobject> prepared(
        env, env->CallStaticObjectMethod(classClass.get(), forName, text.get(), JNI_TRUE, loader.get()));
    if (env->ExceptionCheck() || !prepared) {
      env->ExceptionClear();
      logf("JavaVm", "class %s could not be prepared", name.c_str());
    }
  }
}

namespace fs = std::filesystem;

// The libjvm of a JDK or JRE home, "" when it has none.
std::string libJvmIn(const fs::path& home) {
  std::error_code error;
  const fs::path library = home / "lib" / "server" / "libjvm.so";
  return fs::is_regular_file(library, error) ? library.string() : std::string();
}

// The real home of the JDK a launcher (javac, java) found on PATH belongs to: <home>/bin/<tool>.
std::string homeOfToolOnPath(std::string_view tool) {
  const char* path = std::getenv("PATH");
  if (!path) return {};
  std::string_view rest(path);
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    if (dir.empty()) continue;
    std::error_code error;
    const fs::path candidate = fs::path(dir) / tool;
    if (!fs::is_regular_file(candidate, error)) continue;
    const fs::path real = fs::canonical(candidate, error);
    if (!error) return real.parent_path().parent_path().string();
  }
  return {};
}

}  // namespace

std::string JavaVm::locateLibJvm() {
  if (const char* javaHome = std::getenv("JAVA_HOME"); javaHome && *javaHome) {
    if (std::string library = libJvmIn(javaHome); !library.empty()) return library;
  }
  std::error_code error;
  const fs::path defaultJava = fs::canonical("/usr/lib/jvm/default-java", error);
  if (!error) {
    if (std::string library = libJvmIn(defaultJava); !library.empty()) return library;
  }
  for (std::string_view tool : {"javac", "java"}) {
    const std::string home = homeOfToolOnPath(tool);
    if (home.empty()) continue;
    if (std::string library = libJvmIn(home); !library.empty()) return library;
  }
  return {};
}

bool JavaVm::start(const std::string& classPath, const std::vector<std::string>& options) {
  auto lock = settledState();
  if (startIsDecided(classPath)) return state().vm != nullptr;
  const std::string library = locateOrSay();
  return !library.empty() && record(createVm(library, classPath, options), classPath);
}

void JavaVm::startInBackground(const std::string& classPath, const std::vector<std::string>& options,
                               const std::vector<std::string>& preparedClasses,
                               std::function<void(bool running)> ended) {
  auto lock = settledState();
  // Looked for here, while the caller's environment is sure to be the one it means.
  std::string library = startIsDecided(classPath) ? std::string() : locateOrSay();
  if (library.empty()) {
    const bool running = state().vm != nullptr;
    lock.unlock();
    if (ended) ended(running);
    return;
  }
  state().starting = true;
  std::thread([library, classPath, options, preparedClasses, ended = std::move(ended)] {
    Creation creation = createVm(library, classPath, options);
    if (creation.vm) {
      prepareClasses(creation.env, preparedClasses);
      // Later calls attach their own threads; this one ends here.
      creation.vm->DetachCurrentThread();
    }
    if (ended) ended(creation.vm != nullptr);
    VmState& vmState = state();
    {
      std::lock_guard lock(vmState.mutex);
      record(creation, classPath);
      vmState.starting = false;
    }
    vmState.startEnded.notify_all();
  }).detach();
}

bool JavaVm::isRunning() {
  return handle() != nullptr;
}

JavaVM_* JavaVm::handle() {
  auto lock = settledState();
  return state().vm;
}

}  // namespace engine
