#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace testsupport {

// Runs a program with `arguments` to its end, its standard output dropped and its standard error
// written to `errorsFile`; the exit code, 128 + the signal when it was killed, or -1 when it could
// not be started. It runs in `workingDirectory`, by default the folder of `errorsFile` (the test's
// own), so that a file it writes by a relative name stays there too.
inline int runProgram(const std::string& program, std::vector<std::string> arguments,
                      const std::string& errorsFile, const std::string& workingDirectory = "") {
  arguments.insert(arguments.begin(), program);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const std::string folder = workingDirectory.empty()
                                 ? std::filesystem::absolute(errorsFile).parent_path().string()
                                 : workingDirectory;
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t child = 0;
  int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace testsupport
