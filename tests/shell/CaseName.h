#pragma once

#include <ostream>
#include <string>

// Table-driven tests name each case; these make GoogleTest print and name the case by it.
// Bring PrintTo into the test file's own namespace with `using shelltest::PrintTo;`.
namespace shelltest {

template <typename Case>
requires requires(const Case& c) {
  c.name;
}
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

// The name generator of INSTANTIATE_TEST_SUITE_P.
struct CaseName {
  template <typename Info>
  std::string operator()(const Info& info) const {
    return info.param.name;
  }
};

}  // namespace shelltest
