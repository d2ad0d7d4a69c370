#pragma once

#include <cstddef>
#include <cstdint>

// Entry points of the fuzz targets. Each fuzz program calls one from LLVMFuzzerTestOneInput; the
// seed test calls them all on the inputs kept in tests/fuzz/seeds/.
int fuzzImage(const std::uint8_t* data, std::size_t size);
int fuzzSheet(const std::uint8_t* data, std::size_t size);
int fuzzPlist(const std::uint8_t* data, std::size_t size);
int fuzzText(const std::uint8_t* data, std::size_t size);
int fuzzLevel(const std::uint8_t* data, std::size_t size);
int fuzzEdition(const std::uint8_t* data, std::size_t size);
int fuzzAdList(const std::uint8_t* data, std::size_t size);

#ifdef MOSSBERRY_FUZZ_ENTRY
#define MOSSBERRY_FUZZ_TARGET(function)                                               \
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
    return function(data, size);                                                      \
  }
#else
#define MOSSBERRY_FUZZ_TARGET(function)
#endif
