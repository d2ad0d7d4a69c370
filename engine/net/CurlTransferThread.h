#pragma once

#include "engine/net/HttpTransfer.h"

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// The HTTP client's worker: one thread driving every transfer at once through a curl multi handle.
// `submit` may be called from any thread; `onDone` runs on the transfer thread for each finished
// transfer. Destruction aborts whatever is still running, without reporting it, and joins the thread.
class CurlTransferThread {
 public:
  using DoneHandler = std::function<void(HttpTransferResult)>;

  explicit CurlTransferThread(DoneHandler onDone);
  ~CurlTransferThread();
  CurlTransferThread(const CurlTransferThread&) = delete;
  CurlTransferThread& operator=(const CurlTransferThread&) = delete;

  void submit(HttpTransfer transfer);

 private:
  struct Active;

  void run();
  void startQueued(std::vector<HttpTransfer> queued);
  void finishCompleted();

  DoneHandler onDone_;
  void* multi_ = nullptr;  // CURLM*, kept opaque so the header does not pull in curl
  std::mutex mutex_;
  std::vector<HttpTransfer> queued_;
  bool stopping_ = false;
  std::vector<std::unique_ptr<Active>> active_;  // touched by the transfer thread only
  std::thread thread_;
};

}  // namespace engine
