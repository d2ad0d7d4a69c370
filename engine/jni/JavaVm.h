#pragma once

#include <functional>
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
// The VM runs with -Xrs (it leaves the process's signal handlers alone) and -XX:-UsePerfData (it
// never touches the working directory and leaves no perf-data file). It uses SIGSEGV internally,
// so a process that embeds it under AddressSanitizer needs
// ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0.
class JavaVm {
 public:
  // Creates the VM on the first call; later calls return whether it runs and leave it unchanged
  // (a VM cannot be made twice in one process). `options` are extra JVM options ("-Xmx64m").
  static bool start(const std::string& classPath, const std::vector<std::string>& options = {});
  // The same on a thread of its own, so that the caller can go on while the VM starts (it takes tens
  // of milliseconds): returns at once. Every later call of this class waits until the start has
  // ended, so a JNI call made meanwhile waits for the VM instead of failing. `preparedClasses`
  // (slash-separated, "a/b/C") are loaded and initialised on that thread once the VM runs, so that
  // the first call into them does not pay for it; one that cannot be loaded gets a log line.
  // `ended` (optional) learns once whether the VM runs, before the calls waiting for the start
  // return: on that thread, or on the caller's when nothing is started (no JVM found, an earlier
  // start decided it). It must not call this class.
  static void startInBackground(const std::string& classPath, const std::vector<std::string>& options = {},
                                const std::vector<std::string>& preparedClasses = {},
                                std::function<void(bool running)> ended = {});
  static bool isRunning();
  // The VM, null unless a start succeeded. For the JNI helper.
  static JavaVM_* handle();

  // Where libjvm.so is looked for, first hit wins: $JAVA_HOME, then the system default JVM
  // (/usr/lib/jvm/default-java, then the JDK that `javac` or `java` on PATH belongs to).
  // "" when none exists.
  static std::string locateLibJvm();
};

}  // namespace engine
