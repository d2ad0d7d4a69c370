#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

// How a child's surroundings differ from the test's.
struct ChildOptions {
  // "NAME=VALUE" sets a variable, "NAME" removes it; everything else is the test's own.
  std::vector<std::string> environment = {};
  // A descriptor the child gets as its descriptor 3 (-1: none).
  int passAsFd3 = -1;
  // The child's working directory ("": the folder of its standard error file, the test's own).
  std::string workingDirectory = {};
};

// A program a test starts and waits for, its standard output discarded and its standard error in a
// file; it runs in that file's folder (the test's own), so that what it writes by a relative name
// stays there too. Waiting is bounded and sleeps not: it polls the process's descriptor. The program is
// killed when the test process ends, however it ends, so no window or X server outlives an interrupted run.
//
//   ChildProcess child({"/bin/true"}, folder / "stderr.txt", {.environment = {"DISPLAY"}});
//   std::optional<int> code = child.waitFor(std::chrono::seconds(30));
class ChildProcess {
 public:
  using Options = ChildOptions;

  ChildProcess(std::vector<std::string> arguments, const std::string& errorsFile,
               const Options& options = {}) {
    std::vector<std::string> environment = changedEnvironment(options.environment);
    std::vector<char*> argv = pointersTo(arguments);
    std::vector<char*> envp = pointersTo(environment);
    const std::string folder = options.workingDirectory.empty()
                                   ? std::filesystem::absolute(errorsFile).parent_path().string()
                                   : options.workingDirectory;
    pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0)
      runChild(parent, argv.data(), envp.data(), errorsFile.c_str(), options.passAsFd3, folder.c_str());
    if (pid_ < 0) {
      ADD_FAILURE() << "cannot start " << arguments[0] << ": " << std::strerror(errno);
      return;
    }
    pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    if (pidfd_ < 0)
      ADD_FAILURE() << "no process descriptor for " << arguments[0] << ": " << std::strerror(errno);
  }

  ~ChildProcess() {
    if (running()) {
      ::kill(pid_, SIGKILL);
      waitFor(std::chrono::seconds(10));
    }
    if (pidfd_ >= 0) close(pidfd_);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool running() const { return pid_ > 0 && !exitCode_; }
  pid_t pid() const { return pid_; }
  // A descriptor that turns readable when the child ends (for poll).
  int exitDescriptor() const { return pidfd_; }
  void signal(int number) {
    if (running()) ::kill(pid_, number);
  }

  // The exit code (128 + the signal when a signal ended it), or nullopt while it still runs after
  // `timeout`.
  std::optional<int> waitFor(std::chrono::milliseconds timeout) {
    if (pid_ <= 0 || pidfd_ < 0 || exitCode_) return exitCode_;
    pollfd ended{pidfd_, POLLIN, 0};
    if (poll(&ended, 1, static_cast<int>(timeout.count())) <= 0) return std::nullopt;
    int status = 0;
    if (waitpid(pid_, &status, 0) != pid_) return std::nullopt;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return exitCode_;
  }

 private:
  // In the forked child: only async-signal-safe calls until the program replaces it.
  [[noreturn]] static void runChild(pid_t parent, char** argv, char** envp, const char* errorsFile, int fd3,
                                    const char* workingDirectory) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);  // the test ended before the line above
    int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
    int errors = open(errorsFile, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (quiet < 0 || errors < 0 || dup2(quiet, 1) < 0 || dup2(errors, 2) < 0) _exit(127);
    if (fd3 >= 0 && (fd3 == 3 ? fcntl(3, F_SETFD, 0) : dup2(fd3, 3)) < 0) _exit(127);
    if (chdir(workingDirectory) != 0) _exit(127);
    execve(argv[0], argv, envp);
    _exit(127);
  }

  static std::vector<std::string> changedEnvironment(const std::vector<std::string>& changes) {
    std::vector<std::string> result;
    auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    for (char** entry = environ; *entry; ++entry) {
      std::string current = *entry;
      bool changed = false;
      for (const std::string& change : changes) changed = changed || nameOf(change) == nameOf(current);
      if (!changed) result.push_back(current);
    }
    for (const std::string& change : changes) {
      if (change.find('=') != std::string::npos) result.push_back(change);
    }
    return result;
  }

  static std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
  }

  pid_t pid_ = -1;
  int pidfd_ = -1;
  std::optional<int> exitCode_;
};
