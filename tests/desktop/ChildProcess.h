#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

// A program a test starts and waits for, with its standard error in a file. Waiting is bounded and
// sleeps not: it polls the process's descriptor.
//
//   ChildProcess child({"/bin/true"}, folder / "stderr.txt", {"DISPLAY"});   // DISPLAY removed
//   std::optional<int> code = child.waitFor(std::chrono::seconds(30));
// How a child's surroundings differ from the test's.
struct ChildOptions {
  // "NAME=VALUE" sets a variable, "NAME" removes it; everything else is the test's own.
  std::vector<std::string> environment = {};
  // A descriptor the child gets as its descriptor 3 (-1: none).
  int passAsFd3 = -1;
};

class ChildProcess {
 public:
  using Options = ChildOptions;

  ChildProcess(std::vector<std::string> arguments, const std::string& errorsFile,
               const Options& options = {}) {
    std::vector<std::string> environment = changedEnvironment(options.environment);
    std::vector<char*> argv = pointersTo(arguments);
    std::vector<char*> envp = pointersTo(environment);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (options.passAsFd3 >= 0) posix_spawn_file_actions_adddup2(&actions, options.passAsFd3, 3);
    int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
      ADD_FAILURE() << "cannot start " << arguments[0] << ": " << std::strerror(spawned);
      pid_ = -1;
      return;
    }
    pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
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
  // A descriptor that turns readable when the child ends (for poll).
  int exitDescriptor() const { return pidfd_; }
  void signal(int number) {
    if (running()) ::kill(pid_, number);
  }

  // The exit code (128 + the signal when a signal ended it), or nullopt while it still runs after
  // `timeout`.
  std::optional<int> waitFor(std::chrono::milliseconds timeout) {
    if (pid_ <= 0 || exitCode_) return exitCode_;
    pollfd ended{pidfd_, POLLIN, 0};
    if (pidfd_ >= 0 && poll(&ended, 1, static_cast<int>(timeout.count())) <= 0) return std::nullopt;
    int status = 0;
    if (waitpid(pid_, &status, 0) != pid_) return std::nullopt;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return exitCode_;
  }

 private:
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
