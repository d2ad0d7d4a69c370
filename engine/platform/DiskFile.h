#pragma once

#include <sys/types.h>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Whole-file operations on real paths, shared by the property-list reader/writer, FileUtils and the
// settings store. They never log: each returns false and puts the reason (path and system error) into
// `error`, so the caller can write the one log line that says what it was doing.
//
// Writes are atomic: the data goes to a temporary file in the target's directory (a hidden name that
// keeps within the file system's limit on one name, so any name that fits can be written), is
// flushed to the disk, and is then renamed over the target. A crash or a failed write leaves the old
// file as it was.
//
//   std::string error;
//   if (!DiskFile::writeAtomically(path, text, error)) engine::log("Prizes", error);
class DiskFile {
 public:
  // Reading: regular files only (a directory or a FIFO is an error, not an endless read).
  static bool readText(const std::string& path, std::string& out, std::string& error);
  static bool readBytes(const std::string& path, std::vector<unsigned char>& out, std::string& error);

  // Writing: `mode` is the permission of a newly written file (the umask is not applied).
  static bool writeAtomically(const std::string& path, std::string_view data, std::string& error,
                              mode_t mode = 0644);

  // Removes the temporary files that interrupted writes (a crash, a kill) left in `dir`: those of
  // `fileName` only, or of any file when it is "". Returns how many were removed.
  static int removeAbandonedTemporaries(const std::string& dir, const std::string& fileName = "");
  // Renames `path` to the first free name of `path` + `suffix`, `path` + `suffix` + "-2", ... (never
  // replacing a file); the name used goes to `keptAs`.
  static bool moveAside(const std::string& path, const std::string& suffix, std::string& keptAs,
                        std::string& error);

  // Removes a file (not a directory).
  static bool remove(const std::string& path, std::string& error);
  // Renames `from` to `to`, replacing `to` when it exists (both on one file system).
  static bool rename(const std::string& from, const std::string& to, std::string& error);
  // Creates `dir` and any missing parents; true when it exists as a directory afterwards.
  static bool makeDirectories(const std::string& dir, std::string& error);

  static bool isRegularFile(const std::string& path);
  static bool isDirectory(const std::string& path);
  // The part after the last "/" ("a/b/c" -> "c").
  static std::string fileName(const std::string& path);
  // The directory part of a path ("a/b/c" -> "a/b", "c" -> ".", "/c" -> "/").
  static std::string parentDirectory(const std::string& path);
};

}  // namespace engine
