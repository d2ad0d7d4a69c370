// Decodes arbitrary bytes as text the way the JNI boundary and the labels do: the results are
// always well-formed, and well-formed input survives the trip to modified UTF-8 and back.
#include <string>
#include <string_view>

#include "FuzzTargets.h"
#include "engine/jni/ModifiedUtf8.h"
#include "engine/scene/TextLayout.h"

namespace {

// The code points of well-formed UTF-8, or false.
bool decodeStrictly(std::string_view text, std::u32string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size();) {
    auto lead = static_cast<unsigned char>(text[i]);
    int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
    out.push_back(code);
    i += static_cast<std::size_t>(length);
  }
  return true;
}

bool isWellFormed(std::string_view text) {
  std::u32string ignored;
  return decodeStrictly(text, ignored);
}

}  // namespace

int fuzzText(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::u32string strict;
  bool wellFormed = decodeStrictly(input, strict);

  // Modified UTF-8 never holds a zero byte and always decodes to well-formed UTF-8.
  std::string modified = engine::ModifiedUtf8::fromUtf8(input);
  if (modified.find('\0') != std::string::npos) __builtin_trap();
  std::string back = engine::ModifiedUtf8::toUtf8(modified);
  if (!isWellFormed(back)) __builtin_trap();
  if (wellFormed && back != input) __builtin_trap();
  // Bytes from Java (any bytes at all) come out well-formed too.
  if (!isWellFormed(engine::ModifiedUtf8::toUtf8(input))) __builtin_trap();

  // Label text: only real characters, no carriage return, never more characters than bytes.
  std::u32string label = engine::TextLayout::decodeUtf8(input);
  if (label.size() > input.size()) __builtin_trap();
  for (char32_t code : label) {
    if (code == U'\r' || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) __builtin_trap();
  }
  if (wellFormed) {
    std::erase(strict, U'\r');
    if (label != strict) __builtin_trap();
  }
  return 0;
}

MOSSBERRY_FUZZ_TARGET(fuzzText)
