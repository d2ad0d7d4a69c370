#pragma once

#include <cstdarg>
#include <string>

namespace engine {

// printf-style formatting into a std::string of whatever length the text needs.
//
//   std::string frame = formatString("%spart_%02d.png", level.c_str(), number);
std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatStringV(const char* format, va_list args);

}  // namespace engine
