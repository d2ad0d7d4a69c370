#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Picture.h"
#include "SpriteSheet.h"
#include "engine/base/Value.h"

namespace assets {

// The asset pack being written: every file goes below one root directory under the path the game
// names it by ("hd/buttons/Buttons.plist"). A path written twice is a mistake in the description
// and stops the generator. Parts of the pack may be written side by side from several threads.
class Pack {
 public:
  explicit Pack(std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }

  void bytes(const std::string& path, const std::vector<std::uint8_t>& data);
  void text(const std::string& path, const std::string& data);
  void png(const std::string& path, const Picture& picture);
  void jpeg(const std::string& path, const Picture& picture, int quality = 82);
  void plist(const std::string& path, const engine::ValueMap& map);
  void copy(const std::string& path, const std::filesystem::path& source);
  // A sprite sheet: the property list at `plistPath` and its texture beside it (".plist" -> ".png").
  void sheet(const std::string& plistPath, const SpriteSheet& sheet);

  const std::set<std::string>& written() const { return written_; }

 private:
  std::filesystem::path claim(const std::string& path);

  std::filesystem::path root_;
  std::mutex mutex_;  // guards written_ and the making of folders
  std::set<std::string> written_;
};

// Runs `jobs` side by side and returns their results in order; the first failure is rethrown once
// every job has ended. The pack's bytes never depend on which job ends first.
template <typename Result>
std::vector<Result> sideBySide(const std::vector<std::function<Result()>>& jobs) {
  std::vector<std::future<Result>> running;
  for (const auto& job : jobs) running.push_back(std::async(std::launch::async, job));
  for (auto& future : running) future.wait();
  std::vector<Result> results;
  for (auto& future : running) results.push_back(future.get());
  return results;
}

// The folder part of a pack path ("hd/cars/car1.plist" -> "hd/cars/") and the name part ("car1.plist").
std::string folderOf(const std::string& path);
std::string nameOf(const std::string& path);

}  // namespace assets
