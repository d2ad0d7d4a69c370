#pragma once

#include <string>
#include <string_view>

namespace engine {

// Java's "modified UTF-8", the byte form of strings at the JNI boundary, and the standard UTF-8 the
// engine uses everywhere else. They differ in two ways: NUL is the two bytes C0 80 (so a Java
// string never holds a zero byte), and a character outside the BMP is its UTF-16 surrogate pair,
// each half written as three bytes (six in all) instead of one four-byte sequence.
//
// Both directions accept any bytes: what cannot be decoded (a stray continuation byte, an overlong
// form, a surrogate half without its partner) becomes U+FFFD.
class ModifiedUtf8 {
 public:
  static std::string fromUtf8(std::string_view utf8);
  static std::string toUtf8(std::string_view modified);
};

}  // namespace engine
