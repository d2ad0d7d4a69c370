#include "engine/jni/JavaVm.h"

#include "engine/base/Log.h"

#include <dlfcn.h>
#include <jni.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace engine {

namespace {

using CreateJavaVm = jint (*)(JavaVM**, void**, void*);

struct VmState {
  JavaVM* vm = nullptr;
  bool creationFailed = false;  // a failed JNI_CreateJavaVM cannot be retried in the same process
  std::string classPath;
};

VmState& state() {
  static VmState instance;
  return instance;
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
  VmState& vmState = state();
  if (vmState.vm) {
    if (classPath != vmState.classPath) warn("JavaVm", "already running; the new class path is ignored");
    return true;
  }
  if (vmState.creationFailed) return false;

  const std::string library = locateLibJvm();
  if (library.empty()) {
    log("JavaVm",
        "no Java VM found (looked in JAVA_HOME, /usr/lib/jvm/default-java, javac and java on PATH)");
    return false;
  }
  // Never closed: a VM cannot be unloaded.
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!handle) {
    warnf("JavaVm", "cannot load %s: %s", library.c_str(), dlerror());
    return false;
  }
  auto create = reinterpret_cast<CreateJavaVm>(dlsym(handle, "JNI_CreateJavaVM"));
  if (!create) {
    warnf("JavaVm", "%s has no JNI_CreateJavaVM", library.c_str());
    return false;
  }

  std::vector<std::string> texts = {"-Djava.class.path=" + classPath, "-Xrs"};
  texts.insert(texts.end(), options.begin(), options.end());
  std::vector<JavaVMOption> vmOptions(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) vmOptions[i].optionString = texts[i].data();
  JavaVMInitArgs arguments{};
  arguments.version = JNI_VERSION_1_8;
  arguments.nOptions = jint(vmOptions.size());
  arguments.options = vmOptions.data();
  arguments.ignoreUnrecognized = JNI_FALSE;

  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  const jint result = create(&vm, reinterpret_cast<void**>(&env), &arguments);
  if (result != JNI_OK || !vm) {
    vmState.creationFailed = true;
    warnf("JavaVm", "creating the Java VM from %s failed (%d)", library.c_str(), int(result));
    return false;
  }
  vmState.vm = vm;
  vmState.classPath = classPath;
  logf("JavaVm", "started %s with class path %s", library.c_str(), classPath.c_str());
  return true;
}

bool JavaVm::isRunning() {
  return state().vm != nullptr;
}

JavaVM_* JavaVm::handle() {
  return state().vm;
}

}  // namespace engine
