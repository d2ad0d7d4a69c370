// Reads arbitrary bytes as an edition server reply and as a "PhotosData" text: a reply that is
// accepted carries a brand key and every content key, and the photo records match the "@" count.
#include <algorithm>
#include <span>
#include <string_view>

#include "FuzzTargets.h"
#include "edition/EditionContentKeys.h"
#include "edition/EditionProtocol.h"
#include "engine/base/Log.h"

namespace {

// Holds the parser to one record per '@': "a@b@" must give a count of 2 and a map of 2, and a text
// without '@' must give 0 for both.
void checkPhotos(std::string_view text) {
  // Starts at a value no '@' count can equal, so a parser that leaves it unset traps.
  int count = -1;
  engine::ValueMap photos = EditionProtocol::parsePhotosData(
      text, [] { return 60; }, count);
  const auto records = static_cast<int>(std::count(text.begin(), text.end(), '@'));
  if (count != records || static_cast<int>(photos.size()) != records) __builtin_trap();
}

}  // namespace

int fuzzEdition(const std::uint8_t* data, std::size_t size) {
  engine::LogCapture::setEcho(false);
  std::span<const char> body(reinterpret_cast<const char*>(data), size);
  checkPhotos(std::string_view(body.data(), body.size()));
  if (auto edition = EditionProtocol::parseEdition(body, [] { return -3600; })) {
    const engine::ValueMap& content = edition->content;
    if (content.size() != std::size(editiontest::kEditionContentKeys)) __builtin_trap();
    for (const char* key : editiontest::kEditionContentKeys) {
      if (!content.contains(key)) __builtin_trap();
    }
    if (content.at("ResponseBrandKey").asString().empty() ||
        content.at("ResponseBrandType").asString() == "0") {
      __builtin_trap();
    }
    if (static_cast<int>(content.at("Photos").asValueMap().size()) != edition->photoCount) __builtin_trap();
  }
  engine::LogCapture::clear();
  return 0;
}

MOSSBERRY_FUZZ_TARGET(fuzzEdition)
