/*
 * Writes the files of a pack below its root. The text, picture, property list and copy methods
 * turn their input into bytes and end in bytes(), which claims the path before opening the file.
 * That single route is what makes the check for duplicate paths cover every kind of file.
 */
#include "Pack.h"

#include <fstream>
#include <stdexcept>

#include "ImageFile.h"
#include "engine/platform/Plist.h"

namespace assets {

Pack::Pack(std::filesystem::path root) : root_(std::move(root)) {}

// The lock is held only while the name is recorded and folders are made, so threads write their
// data in parallel. A path stays claimed even if writing it fails afterwards.
std::filesystem::path Pack::claim(const std::string& path) {
  std::lock_guard lock(mutex_);
  if (!written_.insert(path).second) throw std::logic_error("pack file written twice: " + path);
  std::filesystem::path full = root_ / path;
  std::filesystem::create_directories(full.parent_path());
  return full;
}

void Pack::bytes(const std::string& path, const std::vector<std::uint8_t>& data) {
  std::ofstream out(claim(path), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

void Pack::text(const std::string& path, const std::string& data) {
  bytes(path, std::vector<std::uint8_t>(data.begin(), data.end()));
}

void Pack::png(const std::string& path, const Picture& picture) {
  bytes(path, encodePng(picture));
}

void Pack::jpeg(const std::string& path, const Picture& picture, int quality) {
  bytes(path, encodeJpeg(picture, quality));
}

void Pack::plist(const std::string& path, const engine::ValueMap& map) {
  text(path, engine::Plist::serialize(engine::Value(map)));
}

void Pack::copy(const std::string& path, const std::filesystem::path& source) {
  std::ifstream in(source, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + source.string());
  bytes(path, std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
}

void Pack::sheet(const std::string& plistPath, const SpriteSheet& sheet) {
  // Cuts the six characters of ".plist": "hd/cars/car1.plist" becomes "hd/cars/car1.png". The path
  // must therefore end in that extension.
  std::string texturePath = plistPath.substr(0, plistPath.size() - 6) + ".png";
  SpriteSheet::Packed packed = sheet.pack(nameOf(texturePath));
  png(texturePath, packed.texture);
  plist(plistPath, packed.plist);
}

// The slash stays with the folder, so folderOf(path) + nameOf(path) gives the path back; without a
// slash the folder is empty.
std::string folderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string nameOf(const std::string& path) {
  return path.substr(folderOf(path).size());
}

}  // namespace assets
