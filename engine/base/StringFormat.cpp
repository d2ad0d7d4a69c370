/*
 * Measures the printf-style text first, then writes it into a string of that length.
 */
#include "engine/base/StringFormat.h"

#include <cstdio>

namespace engine {

std::string formatStringV(const char* format, va_list args) {
  // Measuring uses up its va_list, so args stays fresh for writing.
  va_list copy;
  va_copy(copy, args);
  int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (length <= 0) return {};
  std::string text(static_cast<std::size_t>(length), '\0');
  // The size includes the terminator: 5 characters need 6, or the last is cut.
  std::vsnprintf(text.data(), text.size() + 1, format, args);
  return text;
}

std::string formatString(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = formatStringV(format, args);
  va_end(args);
  return text;
}

}  // namespace engine
