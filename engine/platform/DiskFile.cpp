/*
 * Reads, replaces, renames and removes whole files through POSIX calls, and turns errno into a
 * message for the caller. A write fills a mkstemp file beside the target, sets its mode, flushes
 * and closes it, and only then renames it over the target. The same helpers build and recognise
 * the names of these temporaries, so a later sweep can find what an interrupted write left behind.
 * No state is kept between calls.
 */
#include "engine/platform/DiskFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>

namespace engine {

namespace {

std::string failure(const char* what, const std::string& path, int code) {
  return std::string(what) + " " + path + ": " + std::strerror(code);
}

// Closes a descriptor on every path out of a function.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now and reports the result (a failed close can mean lost data on some file systems).
  int closeNow() {
    int result = ::close(fd_);
    // Marks the descriptor as closed even when close failed. Otherwise the destructor would close
    // the number again, and by then another thread may have been given it for a different file.
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

// Shared by the text and the byte reader. `out` is emptied first and again after a read error, so
// a failed call never leaves part of a file in it.
template <typename Buffer>
bool readWhole(const std::string& path, Buffer& out, std::string& error) {
  out.clear();
  // Without O_NONBLOCK, opening a FIFO that has no writer would hang here, before the type check
  // below could refuse it.
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.get() < 0) {
    error = failure("cannot open", path, errno);
    return false;
  }
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) {
    error = failure("cannot inspect", path, errno);
    return false;
  }
  // The type is taken from the open descriptor, not from the path, so it belongs to the very file
  // that is read.
  if (!S_ISREG(info.st_mode)) {
    error = "cannot read " + path + ": not a regular file";
    return false;
  }
  // The size is only a hint that saves reallocations. The loop reads until end of file, so a file
  // that grew since, or reports size 0, is still read to its end.
  out.reserve(static_cast<std::size_t>(info.st_size));
  char chunk[64 * 1024];
  for (;;) {
    ssize_t got = ::read(file.get(), chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = failure("cannot read", path, errno);
      out.clear();
      return false;
    }
    if (got == 0) return true;
    out.insert(out.end(), chunk, chunk + got);
  }
}

// One write may take only part of the data: if 4 of 10 bytes are accepted, the loop goes on with
// the other 6. On failure errno is left for the caller's message.
bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0 && errno == EINTR) continue;
    // Zero counts as a failure too, since retrying without progress could loop forever.
    if (written <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Makes the rename itself durable; a failure here does not undo a completed write.
void syncDirectory(const std::string& dir) {
  Descriptor handle(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (handle.get() >= 0) ::fsync(handle.get());
}

// The temporary file of a write to `name` is ".NAME.tmp." followed by mkstemp's six characters, NAME
// cut short where the whole would pass the file system's limit on one name.
constexpr std::string_view kTemporaryMarker = ".tmp.";
constexpr std::size_t kTemporaryUniquePart = 6;
// Comes to 1 + 5 + 6 = 12 bytes. Where NAME_MAX is 255, that leaves 243 bytes for the stem.
constexpr std::size_t kTemporaryExtra = 1 + kTemporaryMarker.size() + kTemporaryUniquePart;

std::string_view temporaryStem(std::string_view name) {
  return name.substr(0, NAME_MAX - kTemporaryExtra);
}

std::string temporaryPattern(const std::string& name) {
  std::string pattern = ".";
  pattern += temporaryStem(name);
  pattern += kTemporaryMarker;
  pattern.append(kTemporaryUniquePart, 'X');
  return pattern;
}

// Whether `entry` is the temporary file of a write to `name` (to any file when `name` is "").
bool isTemporaryOf(std::string_view entry, std::string_view name) {
  std::size_t tail = kTemporaryMarker.size() + kTemporaryUniquePart;
  std::string_view stem = temporaryStem(name);
  // For the name "a.txt", ".a.txt.tmp.Ab12Cd" has 17 bytes: the dot, 5 of stem and a tail of 11.
  // Checking the length first keeps the subtractions below from wrapping around. With no name
  // given, at least one byte of stem is still required.
  if (entry.size() < 1 + tail + (stem.empty() ? 1 : stem.size()) || entry.front() != '.') return false;
  std::string_view middle = entry.substr(1, entry.size() - 1 - tail);
  std::string_view ending = entry.substr(entry.size() - tail);
  if (!ending.starts_with(kTemporaryMarker)) return false;
  for (char c : ending.substr(kTemporaryMarker.size()))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return stem.empty() || middle == stem;
}

}  // namespace

bool DiskFile::readText(const std::string& path, std::string& out, std::string& error) {
  return readWhole(path, out, error);
}

bool DiskFile::readBytes(const std::string& path, std::vector<unsigned char>& out, std::string& error) {
  return readWhole(path, out, error);
}

bool DiskFile::writeAtomically(const std::string& path, std::string_view data, std::string& error,
                               mode_t mode) {
  if (path.empty() || path.back() == '/') {
    error = "cannot write \"" + path + "\": not a file path";
    return false;
  }
  std::string dir = parentDirectory(path);
  // A hidden name next to the target, so the rename never crosses file systems.
  std::string temp = (dir == "/" ? "" : dir) + "/" + temporaryPattern(DiskFile::fileName(path));
  // mkstemp replaces the X characters inside `temp` itself, so from here on `temp` holds the real
  // name that unlink and rename need.
  Descriptor file(::mkstemp(temp.data()));
  if (file.get() < 0) {
    error = failure("cannot create a temporary file for", path, errno);
    return false;
  }
  auto abandon = [&](const char* what) {
    // The message is built before the unlink, which could overwrite errno.
    error = failure(what, path, errno);
    ::unlink(temp.c_str());
    return false;
  };
  if (!writeAll(file.get(), data)) return abandon("cannot write");
  // mkstemp creates the file readable and writable by its owner alone, so the requested mode has
  // to be set explicitly, and before the rename makes the file visible under its final name.
  if (::fchmod(file.get(), mode) != 0) return abandon("cannot set the permissions of");
  // The data must reach the disk before the rename. In the other order, a crash could leave the
  // target name pointing at incomplete contents.
  if (::fsync(file.get()) != 0) return abandon("cannot flush");
  if (file.closeNow() != 0) return abandon("cannot close");
  if (::rename(temp.c_str(), path.c_str()) != 0) return abandon("cannot replace");
  syncDirectory(dir);
  return true;
}

// A directory that cannot be opened counts as having nothing to remove. A temporary still being
// written looks just like an abandoned one, so the sweep belongs before writes to that directory
// begin.
int DiskFile::removeAbandonedTemporaries(const std::string& dir, const std::string& name) {
  std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(dir.c_str()), ::closedir);
  if (!listing) return 0;
  std::string prefix = dir.empty() || dir.back() == '/' ? dir : dir + "/";
  int removed = 0;
  while (const dirent* entry = ::readdir(listing.get())) {
    if (!isTemporaryOf(entry->d_name, name)) continue;
    std::string path = prefix + entry->d_name;
    if (isRegularFile(path) && ::unlink(path.c_str()) == 0) ++removed;
  }
  return removed;
}

bool DiskFile::moveAside(const std::string& path, const std::string& suffix, std::string& keptAs,
                         std::string& error) {
  struct stat info {};
  keptAs = path + suffix;
  // With suffix ".bad", "a.plist" becomes "a.plist.bad", then "a.plist.bad-2" if that is taken.
  // lstat does not follow links, so a link whose target is gone still counts as a taken name.
  for (int number = 2; ::lstat(keptAs.c_str(), &info) == 0; ++number)
    keptAs = path + suffix + "-" + std::to_string(number);
  return rename(path, keptAs, error);
}

bool DiskFile::remove(const std::string& path, std::string& error) {
  if (isDirectory(path)) {
    error = "cannot remove " + path + ": it is a directory";
    return false;
  }
  if (::unlink(path.c_str()) != 0) {
    error = failure("cannot remove", path, errno);
    return false;
  }
  return true;
}

bool DiskFile::rename(const std::string& from, const std::string& to, std::string& error) {
  if (::rename(from.c_str(), to.c_str()) != 0) {
    error = failure("cannot rename", from + " to " + to, errno);
    return false;
  }
  return true;
}

bool DiskFile::makeDirectories(const std::string& dir, std::string& error) {
  if (dir.empty() || isDirectory(dir)) return true;
  std::string parent = parentDirectory(dir);
  // Parents come first: "a/b/c" recurses to "a/b", "a" and then ".", which exists. "/" and "." are
  // their own parents, and the comparison ends the recursion there.
  if (parent != dir && !makeDirectories(parent, error)) return false;
  // EEXIST is let through because another process may have made the directory since the check
  // above. The test below then tells a directory from a file of that name.
  if (::mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) {
    error = failure("cannot create the directory", dir, errno);
    return false;
  }
  if (!isDirectory(dir)) {
    error = "cannot create the directory " + dir + ": a file is in the way";
    return false;
  }
  return true;
}

bool DiskFile::isRegularFile(const std::string& path) {
  struct stat info {};
  // stat follows symbolic links, so a link to a regular file passes as one.
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool DiskFile::isDirectory(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string DiskFile::fileName(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string DiskFile::parentDirectory(const std::string& path) {
  // Trailing slashes are skipped and repeated ones collapse: "a/b/" and "a//b" both give "a". A
  // path of slashes alone gives "/", an empty one ".".
  std::size_t end = path.find_last_not_of('/');
  if (end == std::string::npos) return path.empty() ? "." : "/";
  std::size_t slash = path.find_last_of('/', end);
  if (slash == std::string::npos) return ".";
  std::size_t last = path.find_last_not_of('/', slash);
  return last == std::string::npos ? "/" : path.substr(0, last + 1);
}

}  // namespace engine
