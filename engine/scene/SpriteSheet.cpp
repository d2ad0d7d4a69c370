/*
 * Turns a parsed property list into frame records, independent of textures and of the cache.
 * parseFrames checks the format number, then gives each entry to an EntryReader, which fills a
 * Frame in place and answers with null or the name of the key that failed. A bad entry costs only
 * itself, while a missing frame dictionary or unknown format yields an empty list. The parse
 * helpers report failure through optional, so a half-read rectangle never reaches a Frame.
 * fitsTexture is a separate step, because the texture size is not known while parsing.
 */
#include "engine/scene/SpriteSheet.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>

#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr const char* kLogTag = "SpriteSheet";
// Coordinates beyond this are no sheet a packer writes; refusing them keeps later float-to-int
// conversions in the renderer defined.
constexpr float kMaxCoordinate = 65536;

// The isfinite test matters for text input, since from_chars accepts "inf" and "nan". Negative
// values pass because offsets need them; sizes are checked later by sizeIsValid.
bool inRange(float value) {
  return std::isfinite(value) && std::fabs(value) <= kMaxCoordinate;
}

// "{{1,2},{3,4}}" -> 1 2 3 4: braces and spaces are separators' decoration, commas separate.
template <std::size_t N>
std::optional<std::array<float, N>> parseNumberList(const Value& value) {
  if (value.getType() != Value::Type::String) return std::nullopt;
  std::string text;
  for (char c : value.asString()) {
    // "{{1, 2},{3,4}}" becomes "1,2,3,4", so nesting is not checked, only the count and the
    // commas.
    if (c != '{' && c != '}' && c != ' ' && c != '\t') text += c;
  }
  std::array<float, N> numbers{};
  const char* cursor = text.data();
  const char* end = text.data() + text.size();
  for (std::size_t i = 0; i < N; ++i) {
    if (i > 0) {
      if (cursor == end || *cursor != ',') return std::nullopt;
      ++cursor;
    }
    // from_chars ignores the locale, so a point is the decimal mark on every device. It fails on
    // an empty range, which catches empty text and "1,,2".
    auto [next, error] = std::from_chars(cursor, end, numbers[i]);
    if (error != std::errc() || !inRange(numbers[i])) return std::nullopt;
    cursor = next;
  }
  // Text left over means too many numbers or trailing junk: "{1,2,3}" is no point.
  if (cursor != end) return std::nullopt;
  return numbers;
}

std::optional<Rect> parseRect(const Value& value) {
  auto n = parseNumberList<4>(value);
  if (!n) return std::nullopt;
  return Rect((*n)[0], (*n)[1], (*n)[2], (*n)[3]);
}

std::optional<Vec2> parsePoint(const Value& value) {
  auto n = parseNumberList<2>(value);
  if (!n) return std::nullopt;
  return Vec2((*n)[0], (*n)[1]);
}

std::optional<Size> parseSize(const Value& value) {
  auto n = parseNumberList<2>(value);
  if (!n) return std::nullopt;
  return Size((*n)[0], (*n)[1]);
}

// Reads one entry; returns the name of the offending key when the entry is unusable.
class EntryReader {
 public:
  EntryReader(const ValueMap& entry, SpriteSheet::Frame& frame) : entry_(entry), frame_(frame) {}

  // Returns null on success. The returned keys are string literals, so they stay valid after the
  // local array is gone.
  const char* readFormat0() {
    const char* keys[] = {"x", "y", "width", "height"};
    float numbers[4];
    for (int i = 0; i < 4; ++i) {
      if (!number(keys[i], numbers[i], true)) return keys[i];
    }
    frame_.rect = Rect(numbers[0], numbers[1], numbers[2], numbers[3]);
    if (!number("offsetX", frame_.offset.x, false)) return "offsetX";
    if (!number("offsetY", frame_.offset.y, false)) return "offsetY";
    if (!number("originalWidth", frame_.originalSize.width, false)) return "originalWidth";
    if (!number("originalHeight", frame_.originalSize.height, false)) return "originalHeight";
    // Old exporters wrote negative original sizes.
    frame_.originalSize = Size(std::fabs(frame_.originalSize.width), std::fabs(frame_.originalSize.height));
    return nullptr;
  }

  const char* readFormat1Or2(int format) {
    if (!rect("frame", frame_.rect)) return "frame";
    if (!point("offset", frame_.offset)) return "offset";
    if (!size("sourceSize", frame_.originalSize)) return "sourceSize";
    if (format == 2) frame_.rotated = entry_.at("rotated").asBool();
    return nullptr;
  }

  const char* readFormat3() {
    if (!rect("textureRect", frame_.rect)) return "textureRect";
    // Has to follow textureRect, because it overwrites just the size and keeps the origin:
    // textureRect {{10,20},{50,30}} with spriteSize {30,50} gives a 30x50 picture at (10,20).
    // Without the key, the rectangle's own size stands.
    if (!size("spriteSize", frame_.rect.size)) return "spriteSize";
    if (!point("spriteOffset", frame_.offset)) return "spriteOffset";
    if (!size("spriteSourceSize", frame_.originalSize)) return "spriteSourceSize";
    frame_.rotated = entry_.at("textureRotated").asBool();
    return nullptr;
  }

 private:
  // Each reader leaves the target untouched when an optional key is absent.
  bool number(const char* key, float& out, bool required) {
    const Value* value = entry_.find(key);
    if (!value) return !required;
    if (!value->isNumber() && value->getType() != Value::Type::String) return false;
    // The target is written before the range check. That does no harm because a false result makes
    // parseFrames drop the whole Frame.
    out = value->asFloat();
    return inRange(out);
  }
  template <typename T, std::optional<T> (*parse)(const Value&)>
  bool geometry(const char* key, T& out, bool required) {
    const Value* value = entry_.find(key);
    if (!value) return !required;
    // A key that is present but malformed fails the entry even when the key is optional; only
    // absence is forgiven.
    std::optional<T> parsed = parse(*value);
    if (parsed) out = *parsed;
    return parsed.has_value();
  }
  bool rect(const char* key, Rect& out) { return geometry<Rect, parseRect>(key, out, true); }
  bool point(const char* key, Vec2& out) { return geometry<Vec2, parsePoint>(key, out, false); }
  bool size(const char* key, Size& out) { return geometry<Size, parseSize>(key, out, false); }

  const ValueMap& entry_;
  SpriteSheet::Frame& frame_;
};

bool sizeIsValid(const Size& size) {
  return size.width >= 0 && size.height >= 0;
}

}  // namespace

std::vector<SpriteSheet::Frame> SpriteSheet::parseFrames(const ValueMap& sheet, const std::string& source) {
  const Value* frames = sheet.find("frames");
  if (!frames || frames->getType() != Value::Type::Map) {
    warnf(kLogTag, "'%s' has no \"frames\" dictionary", source.c_str());
    return {};
  }
  const ValueMap& metadata = sheet.at("metadata").asValueMap();
  int format = metadata.at("format").asInt();
  if (format < 0 || format > 3) {
    warnf(kLogTag, "'%s' has the unknown format %d", source.c_str(), format);
    return {};
  }
  std::vector<Frame> result;
  for (const auto& [name, value] : frames->asValueMap()) {
    Frame frame;
    frame.name = name;
    // Stays in place, and so ends up in the log line, when the entry is not a dictionary at all.
    const char* badKey = "entry";
    if (value.getType() == Value::Type::Map) {
      EntryReader reader(value.asValueMap(), frame);
      badKey = format == 0   ? reader.readFormat0()
               : format == 3 ? reader.readFormat3()
                             : reader.readFormat1Or2(format);
      // Runs only after a successful read, so it cannot hide the name of a key that failed
      // earlier.
      if (!badKey && !(sizeIsValid(frame.rect.size) && sizeIsValid(frame.originalSize))) badKey = "size";
    }
    if (badKey) {
      warnf(kLogTag, "'%s': frame '%s' skipped: missing or malformed \"%s\"", source.c_str(), name.c_str(),
            badKey);
      continue;
    }
    // Both sides must be zero to count as missing; an original size of 0x50 is kept as written.
    if (frame.originalSize.width == 0 && frame.originalSize.height == 0) frame.originalSize = frame.rect.size;
    result.push_back(frame);
    if (format == 3) {
      for (const Value& alias : value.asValueMap().at("aliases").asValueVector()) {
        if (alias.getType() != Value::Type::String || alias.asString().empty()) continue;
        // An alias is a full copy that differs in its name alone, so the cache later makes a
        // separate SpriteFrame for each.
        result.push_back(frame);
        result.back().name = alias.asString();
      }
    }
  }
  return result;
}

std::string SpriteSheet::textureFileName(const ValueMap& sheet) {
  return sheet.at("metadata").asValueMap().at("textureFileName").asString();
}

// Expects sizes that are not negative, as parseFrames ensures. A rotated 30x50 frame at (10,20)
// covers 50x30 texels, so it needs a texture of at least 60x50; touching the edge is allowed.
bool SpriteSheet::fitsTexture(const Frame& frame, int width, int height) {
  float regionWidth = frame.rotated ? frame.rect.size.height : frame.rect.size.width;
  float regionHeight = frame.rotated ? frame.rect.size.width : frame.rect.size.height;
  return frame.rect.origin.x >= 0 && frame.rect.origin.y >= 0 && frame.rect.origin.x + regionWidth <= width &&
         frame.rect.origin.y + regionHeight <= height;
}

}  // namespace engine
