/*
 * Converts strings between standard UTF-8 and Java's modified form by decoding one sequence at a
 * time and writing it out in the other encoding. Both directions share readSequence, which
 * advances its position by at least one byte whatever it finds, so the loops end on any input.
 * Surrogates pass through it as ordinary three-byte values; fromUtf8 then rejects them, while
 * toUtf8 joins a high and a low half into one code point.
 */
#include "engine/jni/ModifiedUtf8.h"

#include <cstdint>

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}
bool isHighSurrogate(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// One- to three-byte form of a value up to 0xFFFF, written the same way in both encodings.
void appendShortForm(std::string& out, char32_t value) {
  if (value < 0x80) {
    out.push_back(char(value));
  } else if (value < 0x800) {
    out.push_back(char(0xC0 | (value >> 6)));
    out.push_back(char(0x80 | (value & 0x3F)));
  } else {
    out.push_back(char(0xE0 | (value >> 12)));
    out.push_back(char(0x80 | ((value >> 6) & 0x3F)));
    out.push_back(char(0x80 | (value & 0x3F)));
  }
}

void appendUtf8(std::string& out, char32_t codePoint) {
  if (codePoint < 0x10000) {
    appendShortForm(out, codePoint);
    return;
  }
  out.push_back(char(0xF0 | (codePoint >> 18)));
  out.push_back(char(0x80 | ((codePoint >> 12) & 0x3F)));
  out.push_back(char(0x80 | ((codePoint >> 6) & 0x3F)));
  out.push_back(char(0x80 | (codePoint & 0x3F)));
}

// Decodes the sequence of `length` bytes starting with `lead` (continuations checked by the caller).
char32_t combine(std::string_view bytes, std::size_t at, std::size_t length) {
  // Indexed by length; strips the length marker from the lead. E2 82 AC gives 2, then 0x82, then
  // 0x20AC.
  static constexpr unsigned char kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t value = static_cast<unsigned char>(bytes[at]) & kLeadMask[length];
  for (std::size_t i = 1; i < length; ++i)
    value = (value << 6) | (static_cast<unsigned char>(bytes[at + i]) & 0x3F);
  return value;
}

std::size_t sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  // A continuation byte or F8 to FF cannot start a sequence.
  return 0;
}

// Reads one sequence at `at`: its value, or U+FFFD for bytes that do not form one, and how many
// bytes it took. `maxLength` 3 reads modified UTF-8 units, 4 standard code points.
char32_t readSequence(std::string_view bytes, std::size_t& at, std::size_t maxLength) {
  const std::size_t length = sequenceLength(static_cast<unsigned char>(bytes[at]));
  if (length == 0 || length > maxLength || at + length > bytes.size()) {
    ++at;
    return kReplacement;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (!isContinuation(static_cast<unsigned char>(bytes[at + i]))) {
      // Skips the lead alone, so the bytes after it are read again: C3 41 gives U+FFFD and then A.
      ++at;
      return kReplacement;
    }
  }
  const char32_t value = combine(bytes, at, length);
  at += length;
  // Smallest value that needs each length; less is an overlong form. The whole sequence is already
  // consumed, so C0 AF gives one U+FFFD, not two.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kSmallest[length] || value > 0x10FFFF) return kReplacement;
  return value;
}

}  // namespace

std::string ModifiedUtf8::fromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    char32_t codePoint = readSequence(utf8, at, 4);
    if (isHighSurrogate(codePoint) || isLowSurrogate(codePoint)) codePoint = kReplacement;
    if (codePoint == 0) {
      out.push_back(char(0xC0));
      out.push_back(char(0x80));
    } else if (codePoint < 0x10000) {
      appendShortForm(out, codePoint);
    } else {
      const char32_t offset = codePoint - 0x10000;
      // U+1F600 has offset 0xF600, which gives D83D and DE00, written as ED A0 BD ED B8 80.
      appendShortForm(out, 0xD800 + (offset >> 10));
      appendShortForm(out, 0xDC00 + (offset & 0x3FF));
    }
  }
  return out;
}

std::string ModifiedUtf8::toUtf8(std::string_view modified) {
  std::string out;
  out.reserve(modified.size());
  for (std::size_t at = 0; at < modified.size();) {
    // C0 80 is the one overlong form modified UTF-8 uses: NUL.
    if (at + 1 < modified.size() && static_cast<unsigned char>(modified[at]) == 0xC0 &&
        static_cast<unsigned char>(modified[at + 1]) == 0x80) {
      out.push_back('\0');
      at += 2;
      continue;
    }
    char32_t unit = readSequence(modified, at, 3);
    if (isHighSurrogate(unit)) {
      // Looks ahead on a copy of the position. If no low half follows, the position stays put and
      // that sequence is decoded again in the next round, so only the lone half is replaced.
      std::size_t next = at;
      const char32_t low = next < modified.size() ? readSequence(modified, next, 3) : 0;
      if (isLowSurrogate(low)) {
        // D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        at = next;
      } else {
        unit = kReplacement;
      }
    } else if (isLowSurrogate(unit)) {
      unit = kReplacement;
    }
    appendUtf8(out, unit);
  }
  return out;
}

}  // namespace engine
