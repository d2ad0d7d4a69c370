#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Plain copies of a request and of its outcome, the only things that cross between the main thread
// and the transfer thread (reference-counted objects never leave the main thread).
struct HttpTransfer {
  std::uint64_t id = 0;
  std::string url;
  bool post = false;
  std::vector<std::string> headers;
  std::vector<char> body;
  long connectTimeoutSeconds = 0;
  long stallTimeoutSeconds = 0;
  std::size_t maxResponseSize = 0;
};

struct HttpTransferResult {
  std::uint64_t id = 0;
  bool transportOk = false;
  int status = 0;
  std::vector<char> body;
  std::string error;
};

}  // namespace engine
