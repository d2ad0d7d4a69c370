#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/HostJvm.h"
#include "support/TemporaryFolder.h"

// The desktop host of a test program writes every call it receives to one file, a line each
// ("method<TAB>argument"). Register the VM once per program with `startHostWithJournal()`.
namespace shelltest {

// The journal lives in the program's own folder, removed when the program ends.
inline const std::string& hostJournalPath() {
  static const testsupport::TemporaryFolder folder;
  static const std::string path = folder / "host-journal.txt";
  return path;
}

// The VM with the desktop host jar, its journal, and links opened by /bin/true.
inline ::testing::Environment* startHostWithJournal() {
  return ::testing::AddGlobalTestEnvironment(new HostJvmEnvironment(
      MOSSBERRY_HOST_JAR,
      {"-Dmossberry.host.journal=" + hostJournalPath(), "-Dmossberry.host.opener=/bin/true"}));
}

inline std::vector<std::string> hostJournal() {
  std::vector<std::string> lines;
  std::ifstream in(hostJournalPath());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline void clearHostJournal() {
  std::filesystem::remove(hostJournalPath());
}

// The journal lines of one host method.
inline std::vector<std::string> hostCallsOf(const std::string& method) {
  std::vector<std::string> calls;
  for (const std::string& line : hostJournal()) {
    if (line == method || line.rfind(method + "\t", 0) == 0) calls.push_back(line);
  }
  return calls;
}

}  // namespace shelltest
