#pragma once

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace engine {

class CurlTransferThread;
struct HttpTransferResult;

// The one shared HTTP client. Transfers run on a worker thread the game never sees; every
// completion runs on the main thread (through the MainThreadQueue the Director drains each frame),
// and the request, with its target, is released there right after its completion.
//
//   auto* client = HttpClient::getInstance();
//   client->setTimeoutForConnect(90);
//   client->send(request);            // later, on the main thread: request's callback(client, response)
//   HttpClient::destroyInstance();    // in-flight requests: no completion, targets released
//
// Success means transport OK and an HTTP 2xx status. Only http and https URLs are fetched (also
// across redirects, at most 5; see HttpRequest::isWebUrl), TLS peers are verified, and a response
// body larger than the size limit (the client's, or a request's own smaller one) fails the request:
// the transfer stops as soon as the body passes it. All members are for the main thread.
class HttpClient {
 public:
  static HttpClient* getInstance();
  // Ends the shared client: running transfers are aborted, their completions never run, and their
  // requests (and so their targets) are released now. The next getInstance makes a new client.
  static void destroyInstance();

  // Limits, applied to requests sent afterwards
  // Seconds to wait for the connection to be made; not a limit on the whole transfer.
  void setTimeoutForConnect(int seconds);
  int getTimeoutForConnect() const { return connectTimeoutSeconds_; }
  // A transfer that moves slower than one byte a second for this many seconds fails (a peer that
  // accepts and then goes silent cannot hold a request forever).
  void setTimeoutForStall(int seconds);
  int getTimeoutForStall() const { return stallTimeoutSeconds_; }
  // The largest body any request takes; a request may ask for less (HttpRequest::setMaxResponseSize).
  void setMaxResponseSize(std::size_t bytes) { maxResponseSize_ = bytes; }
  std::size_t getMaxResponseSize() const { return maxResponseSize_; }

  static constexpr int kDefaultConnectTimeoutSeconds = 30;
  static constexpr int kDefaultStallTimeoutSeconds = 60;
  static constexpr std::size_t kDefaultMaxResponseSize = 32u << 20;

  // Requests
  // Starts the request; the client holds a reference until the completion has run.
  void send(HttpRequest* request);
  // Requests sent whose completion has not run yet.
  std::size_t pendingRequestCount() const;
  // Blocks until every transfer sent so far has finished and posted its completion to the main
  // thread (the next drain runs them); true at once without a shared client. For the virtual clock,
  // which would otherwise outrun a real server. False after `timeout`.
  static bool waitForTransfers(std::chrono::milliseconds timeout);

  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

 private:
  struct Pending;
  struct Running;

  HttpClient();
  ~HttpClient();

  int connectTimeoutSeconds_ = kDefaultConnectTimeoutSeconds;
  int stallTimeoutSeconds_ = kDefaultStallTimeoutSeconds;
  std::size_t maxResponseSize_ = kDefaultMaxResponseSize;
  std::uint64_t nextId_ = 1;
  // Shared with the completions queued for the main thread, which hold it weakly: once the client
  // is gone they find nothing and are dropped.
  std::shared_ptr<Pending> pending_;
  // Transfers submitted whose result has not been posted yet; shared with the transfer thread.
  std::shared_ptr<Running> running_;
  std::unique_ptr<CurlTransferThread> transfers_;
};

}  // namespace engine
