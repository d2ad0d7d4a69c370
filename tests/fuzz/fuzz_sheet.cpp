// Reads arbitrary bytes as a sprite-sheet property list into the frame cache: every frame that is
// accepted must lie inside its texture.
#include <string_view>

#include "FuzzTargets.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/Plist.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/SpriteSheet.h"

int fuzzSheet(const std::uint8_t* data, std::size_t size) {
  using namespace engine;
  LogCapture::setEcho(false);
  ValueMap sheet = Plist::parseMap(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
  constexpr int kSide = 64;
  RefPtr<Texture2D> texture = Texture2D::createWithPixels({}, kSide, kSide, "fuzz");
  auto* cache = SpriteFrameCache::getInstance();
  cache->addSpriteFramesWithDictionary(sheet, texture, "fuzz.plist");
  // The sheet is parsed a second time only to learn the frame names; the region checked is the one
  // the cache holds.
  for (const SpriteSheet::Frame& parsed : SpriteSheet::parseFrames(sheet, "fuzz.plist")) {
    SpriteFrame* frame = cache->getSpriteFrameByName(parsed.name);
    // A parsed frame may be missing from the cache, which counts as refused.
    if (!frame) continue;
    Rect region = frame->getTextureRegion();
    // Touching the far edge is allowed: a frame at x 32 and 32 wide ends at 64 and passes, one at
    // x 33 traps.
    if (region.getMinX() < 0 || region.getMinY() < 0 || region.getMaxX() > kSide ||
        region.getMaxY() > kSide) {
      __builtin_trap();
    }
  }
  // The cache is shared between runs, so frames left in it could answer for the next input's
  // names.
  cache->removeSpriteFrames();
  AutoreleasePool::current().drain();
  LogCapture::clear();
  return 0;
}

MOSSBERRY_FUZZ_TARGET(fuzzSheet)
