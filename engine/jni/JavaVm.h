#pragma once

#include <string>
#include <vector>

struct JavaVM_;  // jni.h's JavaVM, declared here so that callers need no JNI headers

namespace engine {

// The Java VM the host class runs in. On the desktop it is embedded: libjvm is found and loaded at
// run time (never linked), and the VM is created once per process with the class path the program
// gives. Until then, or when no JVM is installed, every JNI lookup fails cleanly.
//
//   JavaVm::start("/opt/mossberry/host.jar");   // false (and one log line) when there is no JVM
//
// The VM runs with -Xrs (it leaves the process's signal handlers alone). It uses SIGSEGV internally,
// so a process that embeds it under AddressSanitizer needs
// ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0.
class JavaVm {
 public:
  // Creates the VM on the first call; later calls return whether it runs and leave it unchanged
  // (a VM cannot be made twice in one process). `options` are extra JVM options ("-Xmx64m").
  static bool start(const std::string& classPath, const std::vector<std::string>& options = {});
  static bool isRunning();
  // The VM, null until `start` succeeded. For the JNI helper.
  static JavaVM_* handle();

  // Where libjvm.so is looked for, first hit wins: $JAVA_HOME, then the system default JVM
  // (/usr/lib/jvm/default-java, then the JDK that `javac` or `java` on PATH belongs to).
  // "" when none exists.
  static std::string locateLibJvm();
};

}  // namespace engine
